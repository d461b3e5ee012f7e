/*
 * Joins the silent ReadConfigFile to the program's context: a failed read sounds the alarm chord
 * and gives false.
 */
#include "printer/hard_copy.h"
#include "printer/printer_config.h"
#include "storage/drive_selection.h"

namespace printer {

bool ReadPrinterConfig(ui::ProgramContext& ctx) {
  if (ReadConfigFile(ctx.pc.DosServices(), ctx.printerConfig)) return true;
  storage::AlarmChord(ctx);
  return false;
}

}  // namespace printer
