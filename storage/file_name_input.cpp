/*
 * Reads a file name letter by letter with its own echo and editing, and alters names that equal a
 * DOS device name. Callers read the name first, test it for the cancel marker, and then apply the
 * guard.
 */
#include "storage/file_name_input.h"

#include <array>

#include "storage/enter_key.h"
#include "ui/screen_helpers.h"

namespace storage {
namespace {

constexpr char kBackspace = 8;
constexpr char kEscape = 27;
constexpr char kDeviceGuard = '&';

constexpr std::array<std::string_view, 7> kDeviceNames = {"PRN", "NUL", "LST", "LPT",
                                                          "CON", "COM", "AUX"};

}  // namespace

std::string ReadFileName(ui::ProgramContext& ctx, std::uint8_t maxLength, std::uint8_t x,
                         std::uint8_t y) {
  auto& console = ctx.pc.Console();
  std::string name;
  console.GotoXY(x, y);
  ui::ShowCursor(ctx, 1);
  for (;;) {
    const char key = ReadUpperKey(ctx);
    if (key == kEscape) {
      ui::ShowCursor(ctx, 0);
      return std::string(kCancelMarker);
    }
    // Backspace on an empty name matches no branch and is ignored, as is Enter.
    if (key == kBackspace && !name.empty()) {
      name.pop_back();
      console.GotoXY(x, y);
      // The whole field is rewritten to wipe the removed letter: "ABC" with maxLength 7 becomes
      // "AB" and five blanks.
      console.Write(name + ui::Blanks(static_cast<std::uint8_t>(maxLength - name.size())));
      console.GotoXY(x + static_cast<int>(name.size()), y);
    } else if (key >= 'A' && key <= 'Z') {
      if (name.size() < maxLength) {
        console.GotoXY(x + static_cast<int>(name.size()), y);
        console.Write(key);
        name.push_back(key);
      } else {
        console.Write('\a');
      }
    } else if (key == kEnterKey && !name.empty()) {
      break;
    }
  }
  ui::ShowCursor(ctx, 0);
  return name;
}

void GuardDeviceName(std::string& name) {
  for (const auto device : kDeviceNames) {
    // Only an exact match counts: "CON" becomes "CON&", while "CONA" stays. Since "&" cannot be
    // typed, the result never equals another typed name.
    if (name == device) {
      name += kDeviceGuard;
      return;
    }
  }
}

}  // namespace storage
