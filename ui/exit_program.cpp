#include "ui/exit_program.h"

#include "storage/drive_selection.h"

namespace ui {

void ExitProgram(ProgramContext& ctx) {
  ctx.pc.DosServices().SetIntVec(5, ctx.savedVector5);
  ctx.pc.Gfx().CloseGraph();
  ctx.pc.Console().TextMode(3);
  storage::ChooseDrive(ctx, 0, 0, ctx.startDrive);
  ctx.pc.DosServices().Halt(0);
  // Halt ends the program; the compiler does not carry noreturn through a virtual call.
  __builtin_unreachable();
}

}  // namespace ui
