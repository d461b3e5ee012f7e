/*
 * Searches the current drive for files that match a mask and prints their names as a grid. The
 * arguments are checked first, then the first search result decides between an error message that
 * waits for Enter and the listing loop.
 */
#include "storage/directory_listing.h"

#include <string>

#include "storage/enter_key.h"
#include "ui/screen_helpers.h"

namespace storage {
namespace {

constexpr std::size_t kExtensionLength = 4;  // the dot and three letters

std::string_view SearchMessage(int status) {
  if ((status >= 1 && status <= 15) || status == platform::dos_error::kNoMoreFiles) {
    return "Keine Datei gefunden";
  }
  if (status == platform::dos_error::kDriveNotReady) return "Laufwerk nicht bereit";
  // The trailing blanks bring this text to 20 characters, the length of "Keine Datei gefunden".
  return "Fehler beim Lesen   ";
}

std::string NameWithoutExtension(std::string name) {
  const auto dot = name.find('.');
  // "TAG.KV2" becomes "TAG"; erase stops at the end of the name if fewer than four characters are
  // left.
  if (dot != std::string::npos) name.erase(dot, kExtensionLength);
  return name;
}

void ReportSearchFailure(ui::ProgramContext& ctx, std::uint8_t left, std::uint8_t top, int status) {
  auto& console = ctx.pc.Console();
  ui::WriteAt(ctx, left, top, SearchMessage(status));
  console.Write('\a');
  ui::WriteAt(ctx, left, top + 1, "<ENTER>");
  ui::FlushKeyboard(ctx);
  WaitForEnter(ctx);
}

}  // namespace

void ListDirectory(ui::ProgramContext& ctx, std::string_view mask, std::uint8_t rightEdge,
                   std::uint8_t cellWidth, std::uint8_t columns, std::uint8_t left,
                   std::uint8_t top, int& status) {
  auto& console = ctx.pc.Console();
  auto& dos = ctx.pc.DosServices();
  // No columns would leave no place for any name.
  if (columns == 0 || rightEdge - left - cellWidth * columns < 1) {
    console.WriteLine();
    console.Write('\a');
    console.Write(" Falsche Parameter in DIR");
    dos.Halt(0);
  }

  platform::SearchRec rec;
  status = dos.FindFirst(mask, platform::kArchiveAttribute, rec);
  if (status != platform::dos_error::kNone) {
    ReportSearchFailure(ctx, left, top, status);
    return;
  }
  // Rows beyond the screen cannot be shown; the counter never wraps onto the first rows.
  int found = 0;
  // The loop has its own variable, so the code that ends the search does not reach status, which
  // stays 0 after a listing.
  for (int search = status; search == platform::dos_error::kNone; search = dos.FindNext(rec)) {
    const int row = top + found / columns;
    if (row > platform::kTextRows) break;
    // With four columns of 9 from (3, 14), the name with found = 5 goes to row 15, column 3 + 9 *
    // 1 = 12.
    console.GotoXY(left + cellWidth * (found % columns), row);
    console.Write(NameWithoutExtension(rec.name));
    ++found;
  }
}

}  // namespace storage
