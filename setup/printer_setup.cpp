/*
 * Draws a text-mode form for six byte values of a printer, lets the user walk through the rows and
 * retype a value, and writes the result to the configuration file. One local record carries the
 * state: it is filled before the values are shown, changed in place through references, and turned
 * into bytes at the end. The screen row picks the field, so the labels, the row arithmetic and the
 * field order must stay in step. Ctrl-X leads to the write, while Ctrl-C returns before it.
 */
#include "setup/printer_setup.h"

#include <memory>
#include <string>
#include <string_view>

#include "common/cp437.h"
#include "printer/printer_config.h"
#include "printer/read_key_code.h"
#include "setup/edit_byte_field.h"

namespace setup {

namespace {

constexpr int kColorTextMode = 3;
constexpr int kNormalColor = 7;
constexpr int kHighColor = 15;
constexpr std::uint8_t kValueColumn = 53;
constexpr int kValueWidth = 3;
// Rows 4 to 14 in steps of two hold the six values; kLabels, FieldOfRow, NextRow and the loop in
// RunPrinterSetup all rely on this spacing.
constexpr std::uint8_t kFirstRow = 4;
constexpr std::uint8_t kLastRow = 14;
constexpr char kCtrlC = 3;
constexpr char kCtrlX = 24;
constexpr char kEnter = 13;

struct ScreenText {
  int column;
  int row;
  std::string_view utf8;
};

constexpr ScreenText kTitle{26, 1, "D R U C K E R -Installation"};
constexpr ScreenText kLabels[] = {
    {10, 4, "                  Drucker-Typ 9 oder 24 :"},
    {10, 6, " ASCII-Wert für Drucker-Initialisierung :"},
    {10, 8, "ASCII-Wert für kleinsten Zeilenvorschub :"},
    {10, 10, "    ASCII-Wert für Anzahl der Vorschübe :"},
    {10, 12, " 1. ASCII-Wert für Grafik-Druck 120 dpi :"},
    {10, 14, " 2. ASCII-Wert für Grafik-Druck 120 dpi :"},
    {60, 14, "(nicht vorhanden=255)"},
    {10, 18, "        Installation beenden mit Crtl X"},
    {10, 19, "      Installation abbrechen mit Crtl C"},
};

void WriteAt(platform::TextConsole& console, const ScreenText& text) {
  console.GotoXY(text.column, text.row);
  // An umlaut takes two bytes in UTF-8 but one in code page 437, so the converted labels line up
  // and end in column 50, ahead of the value field.
  console.Write(platform::Cp437(text.utf8));
}

void ShowScreen(platform::TextConsole& console) {
  console.TextMode(kColorTextMode);
  console.TextColor(kNormalColor);
  console.TextBackground(0);
  console.ClearWindow();
  console.TextColor(kHighColor);
  WriteAt(console, kTitle);
  console.TextColor(kNormalColor);
  for (const ScreenText& label : kLabels) WriteAt(console, label);
}

// Field i of the record, in the order of the file.
std::uint8_t& Field(printer::PrinterConfig& config, int i) {
  // The reference lets EditByteField change the record directly. Index 5 has no case of its own
  // and is reached through default.
  switch (i) {
    case 0:
      return config.pinCount;
    case 1:
      return config.initCode;
    case 2:
      return config.lineSpacingCode;
    case 3:
      return config.lineSpacingAmount;
    case 4:
      return config.graphicsCode1;
    default:
      return config.graphicsCode2;
  }
}

// Row 4 gives field 0, row 10 gives (10 - 4) / 2 = 3 and row 14 gives field 5.
constexpr int FieldOfRow(int row) {
  return (row - kFirstRow) / 2;
}

void ShowValue(platform::TextConsole& console, int row, std::uint8_t value) {
  console.GotoXY(kValueColumn, row);
  console.WriteInt(value, kValueWidth);
}

printer::PrinterConfig StartingConfig(platform::Dos& dos) {
  printer::PrinterConfig config = printer::kStartingConfig;
  printer::ReadConfigFile(dos, config);
  return config;
}

// Written whole: a failed write or close leaves the old file in place and counts as a failure.
bool WriteConfigFile(platform::Dos& dos, const printer::PrinterConfig& config) {
  std::unique_ptr<platform::RecordFile> file;
  if (dos.OpenFile(printer::kConfigFileName, printer::kConfigBytes, platform::OpenMode::kReplace,
                   file) != 0) {
    return false;
  }
  const std::array<std::uint8_t, printer::kConfigBytes> bytes = printer::ConfigBytes(config);
  const int writeResult = file->WriteRecord(bytes);
  const int closeResult = file->Close();
  return writeResult == 0 && closeResult == 0;
}

// Wraps at both ends: "pu" on row 4 goes to 14, "pd" on row 14 goes to 4. Any other key code keeps
// the row, so Enter edits the row the cursor is on.
int NextRow(const std::string& key, int row) {
  if (key == "pu") return row == kFirstRow ? kLastRow : row - 2;
  if (key == "pd") return row == kLastRow ? kFirstRow : row + 2;
  return row;
}

}  // namespace

void RunPrinterSetup(platform::Pc& pc) {
  platform::TextConsole& console = pc.Console();
  ShowScreen(console);
  printer::PrinterConfig config = StartingConfig(pc.DosServices());
  for (int i = 0; i < 6; ++i) ShowValue(console, kFirstRow + 2 * i, Field(config, i));
  int row = kFirstRow;
  console.GotoXY(kValueColumn, row);
  char lastKey = ' ';
  while (lastKey != kCtrlX) {
    const std::string key = printer::ReadKeyCode(pc.Keys());
    // A code such as "pu" leaves its first letter here, which matches none of the control
    // characters tested below.
    lastKey = key[0];
    if (lastKey == kCtrlC) {
      console.ClearWindow();
      return;
    }
    row = NextRow(key, row);
    console.GotoXY(kValueColumn, row);
    if (lastKey == kEnter) {
      EditByteField(console, pc.Keys(), Field(config, FieldOfRow(row)), kValueWidth, kValueColumn,
                    static_cast<std::uint8_t>(row));
    }
    // This runs after each key except Ctrl-C, even without an edit and also after Ctrl-X, so the
    // record that gets written has 9 or 24 here. A typed 12, for example, becomes 9 and is shown
    // again.
    if (config.pinCount != 9 && config.pinCount != 24) {
      config.pinCount = 9;
      ShowValue(console, kFirstRow, config.pinCount);
    }
    console.GotoXY(kValueColumn, row);
  }
  if (!WriteConfigFile(pc.DosServices(), config)) {
    console.Write(platform::Cp437("Fehler! Datei konnte nicht angelegt werden."));
    return;
  }
  console.GotoXY(10, 22);
  console.Write(platform::Cp437("Für Bildschirmkopien wurde ein "));
  console.WriteInt(config.pinCount);
  console.Write(platform::Cp437("-Nadel-Drucker installiert."));
  console.WriteLine();
}

}  // namespace setup
