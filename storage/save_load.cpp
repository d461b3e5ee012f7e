#include "storage/save_load.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/day_state.h"
#include "storage/directory_listing.h"
#include "storage/drive_selection.h"
#include "storage/enter_key.h"
#include "storage/file_name_input.h"
#include "ui/screen_helpers.h"

namespace storage {
namespace {

constexpr std::uint8_t kDialoguePair = 14;
constexpr std::uint8_t kSelectedPair = 2;
constexpr int kFrameKind = 2;
constexpr std::uint8_t kNameLength = 7;
constexpr std::string_view kExtension = ".KV2";
constexpr std::int64_t kSpaceNeeded = 10000;

// The texts of the diskette prompt, which differ between the two dialogues.
struct DiskettePrompt {
  std::string_view title;
  std::string_view insert;
};

constexpr DiskettePrompt kSavePrompt = {"Speichern des Kalvanors auf Diskette",
                                        "Bitte Diskette einlegen   <ENTER>   "};
constexpr DiskettePrompt kLoadPrompt = {"Laden des Standes von Diskette:    ",
                                        "Bitte Diskette einlegen   <ENTER>  "};

void DrawDialogueFrame(ui::ProgramContext& ctx, std::uint8_t bottomRow, int titleColumn,
                       std::string_view title) {
  ui::SetColorPair(ctx, kDialoguePair);
  ui::DrawFrame(ctx, kFrameKind, 1, 40, 1, bottomRow);
  ui::WriteAt(ctx, titleColumn, 1, title);
  ui::NormalColors(ctx);
}

void OpenDialogue(ui::ProgramContext& ctx, int titleColumn, std::string_view title) {
  ui::NormalColors(ctx);
  ctx.pc.Console().ClearWindow();
  DrawDialogueFrame(ctx, 19, titleColumn, title);
}

// Started from a diskette drive, the player is asked to insert a diskette; otherwise the
// player chooses the drive. The drive that ends up current is shown. False when the player
// pressed ESC at the diskette prompt.
bool SelectDialogueDrive(ui::ProgramContext& ctx, const DiskettePrompt& prompt) {
  platform::DriveNumber drive = 0;
  ShowCurrentDrive(ctx, 3, 3, drive);
  if (ctx.startDrive <= 1) {
    ui::SetColorPair(ctx, kSelectedPair);
    ui::WriteAt(ctx, 3, 5, prompt.title);
    ui::NormalColors(ctx);
    ui::WriteAt(ctx, 3, 6, prompt.insert);
    if (!WaitForEnterOrEscape(ctx)) return false;
  } else {
    ChooseDrive(ctx, 3, 5, drive);
    ui::FlushKeyboard(ctx);
  }
  ShowCurrentDrive(ctx, 3, 3, drive);
  return true;
}

// How the check of the free space ended.
enum class SpaceCheck { kEnough, kTooLittle, kEscaped };

// The name field at (10, row): the typed letters appear in the field's colours from column 16.
std::string AskForFileName(ui::ProgramContext& ctx, std::uint8_t row) {
  auto& console = ctx.pc.Console();
  ui::WriteAt(ctx, 10, row, "Name:");
  ui::SetColorPair(ctx, kSelectedPair);
  console.Write("        ");
  ui::NormalColors(ctx);
  console.Write("+ ENTER ");
  ui::SetColorPair(ctx, kSelectedPair);
  std::string name = ReadFileName(ctx, kNameLength, 16, row);
  ui::NormalColors(ctx);
  return name;
}

bool Cancelled(std::string_view name) {
  return name.starts_with(kCancelMarker);
}

std::string DayFileName(std::string name) {
  GuardDeviceName(name);
  name += kExtension;
  return name;
}

// Shows the free space of the current drive. Too little is confirmed with Enter, which starts
// the dialogue again, or ESC, which leaves it: the dialogue says that ESC does not save.
SpaceCheck CheckSpace(ui::ProgramContext& ctx) {
  auto& console = ctx.pc.Console();
  // -1, a drive whose free space cannot be read, counts as too little.
  const std::int64_t free = ctx.pc.DosServices().DiskFree();
  ui::WriteAt(ctx, 3, 14, "Freier Platz zum Speichern: ");
  console.WriteInt(static_cast<long>(free));
  if (free >= kSpaceNeeded) return SpaceCheck::kEnough;
  ui::SetColorPair(ctx, kSelectedPair);
  console.GotoXY(3, 16);
  console.Write('\a');
  ui::WriteText(ctx, "Nicht genügend Speicherplatz !");
  ui::NormalColors(ctx);
  console.Write('\a');
  ui::WriteAt(ctx, 31, 18, "<ENTER>");
  ui::FlushKeyboard(ctx);
  return WaitForEnterOrEscape(ctx) ? SpaceCheck::kTooLittle : SpaceCheck::kEscaped;
}

// The dialogue up to the name; none when the player pressed ESC.
std::optional<std::string> AskForSaveName(ui::ProgramContext& ctx) {
  for (;;) {
    OpenDialogue(ctx, 11, " S P E I C H E R N ");
    if (!SelectDialogueDrive(ctx, kSavePrompt)) return std::nullopt;
    ui::ClearRows(ctx, 20, 25);
    ui::WriteAt(ctx, 3, 5, "Nun bitte einen Dateinamen (maximal ");
    ui::WriteAt(ctx, 3, 6, "7 Zeichen) eingeben.                ");
    ui::WriteAt(ctx, 3, 11, "[ Soll nicht gespeichert werden,");
    ui::WriteAt(ctx, 3, 12, "  bitte Taste ESC drücken ]");
    const SpaceCheck space = CheckSpace(ctx);
    if (space == SpaceCheck::kEscaped) return std::nullopt;
    if (space == SpaceCheck::kTooLittle) continue;
    std::string name = AskForFileName(ctx, 8);
    if (Cancelled(name)) return std::nullopt;
    return name;
  }
}

// Writes the day through a replacement file, so that the file of that name stays as it was
// unless the whole record was written and closed. Returns the I/O result.
int WriteDayFile(ui::ProgramContext& ctx, std::string_view fileName) {
  const core::DayImage image = core::EncodeDayState(ctx.day);
  std::unique_ptr<platform::RecordFile> file;
  int result =
      ctx.pc.DosServices().OpenFile(fileName, image.size(), platform::OpenMode::kReplace, file);
  if (result != platform::dos_error::kNone) return result;
  result = file->WriteRecord(image);
  // An unclosed replacement file is discarded with the file object.
  if (result != platform::dos_error::kNone) return result;
  return file->Close();
}

void ReportNotSaved(ui::ProgramContext& ctx) {
  ui::SetColorPair(ctx, kSelectedPair);
  ctx.pc.Console().GotoXY(3, 16);
  ctx.pc.Console().Write('\a');
  ui::WriteText(ctx, "Der Tag wurde nicht gespeichert !");
  ui::NormalColors(ctx);
  ctx.pc.Time().Delay(ctx.pauseMs);
}

// Reads the whole day file; only a file of exactly one record that could be read counts.
bool ReadDayFile(ui::ProgramContext& ctx, std::string_view fileName, core::DayImage& image) {
  std::unique_ptr<platform::RecordFile> file;
  if (ctx.pc.DosServices().OpenFile(fileName, image.size(), platform::OpenMode::kRead, file) !=
      platform::dos_error::kNone) {
    return false;
  }
  if (file->SizeInBytes() != static_cast<std::int64_t>(image.size())) return false;
  if (file->ReadRecord(image) != platform::dos_error::kNone) return false;
  return file->Close() == platform::dos_error::kNone;
}

// Replaces the day with the file's record; the day stays as it was when the file cannot be
// read whole or its record is refused.
bool LoadDayFile(ui::ProgramContext& ctx, std::string_view fileName) {
  core::DayImage image{};
  return ReadDayFile(ctx, fileName, image) && core::DecodeDayState(image, ctx.day);
}

void ReportNoSuchFile(ui::ProgramContext& ctx) {
  ui::SetColorPair(ctx, kSelectedPair);
  ui::WriteAt(ctx, 8, 11, "Eine solche Datei gibt es");
  ui::WriteAt(ctx, 8, 12, "nicht auf dieser Diskette");
  ui::NormalColors(ctx);
  AlarmChord(ctx);
  ctx.pc.Time().Delay(ctx.pauseMs);
  ui::WriteAt(ctx, 8, 11, ui::Blanks(25));
  ui::WriteAt(ctx, 8, 12, ui::Blanks(25));
}

}  // namespace

void SaveDay(ui::ProgramContext& ctx) {
  const std::optional<std::string> name = AskForSaveName(ctx);
  if (!name) return;
  if (WriteDayFile(ctx, DayFileName(*name)) != platform::dos_error::kNone) ReportNotSaved(ctx);
}

void LoadDay(ui::ProgramContext& ctx) {
  OpenDialogue(ctx, 15, " L A D E N ");
  if (!SelectDialogueDrive(ctx, kLoadPrompt)) return;
  ui::ClearRows(ctx, 19, 25);
  DrawDialogueFrame(ctx, 24, 15, " L A D E N ");
  ui::WriteAt(ctx, 3, 5, "Nun bitte einen Dateinamen (maximal");
  ui::WriteAt(ctx, 3, 6, "7 Zeichen) eingeben.               ");
  ui::WriteAt(ctx, 3, 8, "Taste ESC = zurück zum Hauptschirm");
  int status = 0;
  ListDirectory(ctx, "*.KV2", 40, 9, 4, 3, 14, status);
  if (status != 0) return;
  for (;;) {
    const std::string name = AskForFileName(ctx, 9);
    if (Cancelled(name)) return;
    if (LoadDayFile(ctx, DayFileName(name))) return;
    ReportNoSuchFile(ctx);
  }
}

}  // namespace storage
