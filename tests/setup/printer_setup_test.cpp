/*
 * Runs the printer setup on an emulated PC with scripted keys and compares the screens, the bells
 * and the bytes of drucker.kfg with what is expected. RunSetup hands over the keys, runs the
 * program to its end and returns the last screen; the front end also keeps one screen for each
 * wait, taken before the key is delivered. The PC is built at the first call of Pc(), so a test
 * sets the free space before RunSetup. The parameterized cases add Ctrl-X to their keys, so each
 * of them ends by writing the file.
 */
#include "setup/printer_setup.h"

#include <gtest/gtest.h>

#include "tests/printer/printer_test_pc.h"

namespace {

using platform::KeyPress;
using printer_test::Bytes;
using printer_test::kBackspace;
using printer_test::kCtrlC;
using printer_test::kCtrlX;
using printer_test::kDown;
using printer_test::kEnter;
using printer_test::kEscape;
using printer_test::Key;
using printer_test::kUp;
using printer_test::TestPc;
using Screen = printer_test::TestFrontEnd::Screen;

// One byte for each field from top to bottom: 9, 64, 51, 24, 76, 255.
const Bytes kStartingBytes{0x09, 0x40, 0x33, 0x18, 0x4C, 0xFF};
// The text has 43 characters, so from column 53 it fills the 28 cells up to column 80 and puts 15
// on the next row.
const std::string kCreateError = "Fehler! Datei konnte nicht angelegt werden.";

// Joins the groups in their order, so that single keys and typed strings can be mixed in one list.
std::vector<KeyPress> Keys(std::initializer_list<std::vector<KeyPress>> parts) {
  std::vector<KeyPress> keys;
  for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
  return keys;
}

// Runs the program with the keys; it must end by itself before they run out.
Screen RunSetup(TestPc& pc, const std::vector<KeyPress>& keys) {
  // When the program waits with no key left, the front end throws ProgramExit, so a run that goes
  // on too long fails instead of hanging.
  pc.frontEnd.keys.assign(keys.begin(), keys.end());
  setup::RunPrinterSetup(pc.Pc());
  // Keys left over mean that the program ended earlier than the test intended.
  EXPECT_TRUE(pc.frontEnd.keys.empty()) << "keys left over";
  return printer_test::TestFrontEnd::Snapshot(pc.Pc());
}

// DOS names are case-blind: the program creates DRUCKER.KFG and finds drucker.kfg.
std::optional<Bytes> ConfigFile(TestPc& pc) {
  // A test may have removed the directory, and directory_iterator would throw on a missing one.
  if (!std::filesystem::exists(pc.drive.Path())) return std::nullopt;
  std::optional<Bytes> content;
  for (const auto& entry : std::filesystem::directory_iterator(pc.drive.Path())) {
    std::string name = entry.path().filename().string();
    // tolower is undefined for negative values, hence the cast to unsigned char first.
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (name != "drucker.kfg") continue;
    // On a host with case-sensitive names both spellings could stand side by side; a second match
    // is reported here.
    EXPECT_FALSE(content) << "two configuration files";
    content = printer_test::ReadFile(entry.path());
  }
  return content;
}

// Pads to the three cells of a field: 9 becomes two blanks and "9", 255 gets none. The value must
// fit in three characters, since the unsigned subtraction would wrap for a longer one; a byte
// does.
std::string RightAligned(int value) {
  const std::string digits = std::to_string(value);
  return std::string(3 - digits.size(), ' ') + digits;
}

// Fields count from 0 and stand on every second row, so field 0 is on row 4 and field 5 on row 4 +
// 10 = 14.
std::string ValueField(const Screen& screen, int field) {
  return screen.At(53, 4 + 2 * field, 3);
}

TEST(PrinterSetupTest, NoFileShowsTheStartingValuesAndCtrlXWritesThem) {
  TestPc pc;
  const Screen end = RunSetup(pc, {kCtrlX});

  // The first wait comes before any key has worked, so this screen shows the values as loaded.
  const Screen& start = pc.frontEnd.screens.at(0);
  struct Text {
    int column;
    int row;
    std::string text;
  };
  const std::vector<Text> labels{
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
  EXPECT_EQ(start.At(26, 1, 27), "D R U C K E R -Installation");
  EXPECT_EQ(start.Attribute(26, 1), 0x0F);
  for (const Text& label : labels) {
    // At counts cells but returns UTF-8, where "ü" takes two bytes; cutting to the byte length of
    // the label keeps both sides comparable. For the label at column 60 the row ends after 21
    // cells, and substr stops there.
    EXPECT_EQ(start.At(label.column, label.row, 41).substr(0, label.text.size()), label.text);
    EXPECT_EQ(start.Attribute(label.column, label.row), 0x07) << label.text;
  }
  const std::vector<std::string> values{"  9", " 64", " 51", " 24", " 76", "255"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ValueField(start, i), values[static_cast<std::size_t>(i)]);
  EXPECT_EQ(start.cursorColumn, 53);
  EXPECT_EQ(start.cursorRow, 4);

  EXPECT_EQ(ConfigFile(pc), kStartingBytes);
  EXPECT_EQ(end.At(10, 22, 59), "Für Bildschirmkopien wurde ein 9-Nadel-Drucker installiert.");
  EXPECT_EQ(end.cursorRow, 23);
  EXPECT_EQ(pc.frontEnd.bells, 0);
}

// The keys of one edit, with the six bytes the file must then hold and the number of bells the
// edit must cause.
struct EditCase {
  const char* name;
  std::vector<KeyPress> keys;  // Ctrl-X follows
  Bytes file;
  int bells;
};

// GoogleTest finds this by argument-dependent lookup and shows the case name in place of a dump of
// the struct.
void PrintTo(const EditCase& c, std::ostream* os) {
  *os << c.name;
}

class PrinterSetupEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(PrinterSetupEditTest, WritesTheEditedValues) {
  const EditCase& c = GetParam();
  TestPc pc;
  std::vector<KeyPress> keys = c.keys;
  keys.push_back(kCtrlX);
  const Screen end = RunSetup(pc, keys);
  EXPECT_EQ(ConfigFile(pc), c.file);
  EXPECT_EQ(pc.frontEnd.bells, c.bells);
  // The fields stay on the screen after Ctrl-X and must agree with the file, including values that
  // were corrected, such as a typed 7 that became 9.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(ValueField(end, i), RightAligned(c.file[static_cast<std::size_t>(i)]));
  }
  const std::string pins = std::to_string(c.file[0]);
  // The length counts cells: 31 before the number and 27 after it, so 60 in all for 24 and 59 for
  // 9.
  EXPECT_EQ(end.At(10, 22, 31 + static_cast<int>(pins.size()) + 27),
            "Für Bildschirmkopien wurde ein " + pins + "-Nadel-Drucker installiert.");
}

// The field reads the plain keyboard: an extended key is character 0, then its scan code as a
// character of its own, which for these keys is a digit.
const KeyPress kAltB{0, 48};  // "0"
// Pressed in an empty field, it rings once for character 0 and then enters the "1"; a "5" after it
// makes 15.
const KeyPress kAltN{0, 49};  // "1"

// The bell counts follow from single characters. In RefusedCharactersRing the field takes 1, 2 and
// 3; then 4, a and the blank ring three times, Up rings twice because it is two characters, and
// Ctrl-X and Ctrl-C ring once each, which makes 7. In ScanCodeDigitIsRefusedInAFullField the first
// zero rings, the "1" completes 121, and the second zero and its "0" both ring, which makes 3.
INSTANTIATE_TEST_SUITE_P(
    Keys, PrinterSetupEditTest,
    ::testing::Values(
        EditCase{"TypeField24",
                 Keys({{kEnter}, printer_test::Typed("24"), {kEnter}}),
                 {24, 64, 51, 24, 76, 255},
                 0},
        EditCase{"TypeField7IsSetBackTo9", Keys({{kEnter}, printer_test::Typed("7"), {kEnter}}),
                 kStartingBytes, 0},
        EditCase{"UpFromFirstFieldGoesToLast",
                 Keys({{kUp, kEnter}, printer_test::Typed("100"), {kEnter}}),
                 {9, 64, 51, 24, 76, 100},
                 0},
        EditCase{"DownFromLastFieldGoesToFirst",
                 Keys({{kDown, kDown, kDown, kDown, kDown, kDown, kEnter},
                       printer_test::Typed("24"),
                       {kEnter}}),
                 {24, 64, 51, 24, 76, 255},
                 0},
        EditCase{"DownDownUp",
                 Keys({{kDown, kDown, kUp, kEnter}, printer_test::Typed("27"), {kEnter}}),
                 {9, 27, 51, 24, 76, 255},
                 0},
        EditCase{"EscapeRestoresTheOldValue",
                 Keys({{kDown, kEnter}, printer_test::Typed("99"), {kEscape}}), kStartingBytes, 0},
        EditCase{"ZeroEmptiesTheFieldWithoutSound",
                 Keys({{kDown, kEnter},
                       printer_test::Typed("0"),
                       {kEnter},
                       printer_test::Typed("5"),
                       {kEnter}}),
                 {9, 5, 51, 24, 76, 255},
                 0},
        EditCase{"ZeroThenEscapeKeepsTheValueBeforeTheField",
                 Keys({{kDown, kEnter}, printer_test::Typed("0"), {kEnter, kEscape}}),
                 kStartingBytes, 0},
        EditCase{"AboveByteRingsAndEmptiesTheField",
                 Keys({{kDown, kEnter},
                       printer_test::Typed("256"),
                       {kEnter},
                       printer_test::Typed("255"),
                       {kEnter}}),
                 {9, 255, 51, 24, 76, 255},
                 1},
        EditCase{
            "RefusedCharactersRing",
            Keys({{kDown, kEnter}, printer_test::Typed("1234a "), {kUp, kCtrlX, kCtrlC, kEnter}}),
            {9, 123, 51, 24, 76, 255},
            7},
        EditCase{"ExtendedKeyIsReadAsTwoCharacters",
                 Keys({{kDown, kEnter, kAltN}, printer_test::Typed("5"), {kEnter}}),
                 {9, 15, 51, 24, 76, 255},
                 1},
        EditCase{"ScanCodeDigitIsRefusedInAFullField",
                 Keys({{kDown, kEnter}, printer_test::Typed("12"), {kAltN, kAltB, kEnter}}),
                 {9, 121, 51, 24, 76, 255},
                 3},
        EditCase{"BackspaceAndEnterOnAnEmptyField",
                 Keys({{kDown, kEnter, kBackspace, kEnter},
                       printer_test::Typed("4"),
                       {kBackspace},
                       printer_test::Typed("7"),
                       {kEnter}}),
                 {9, 7, 51, 24, 76, 255},
                 0},
        EditCase{"OtherKeysOutsideAFieldDoNothing",
                 Keys({printer_test::Typed("x9 "), {KeyPress{0, 59}, kBackspace, kEscape}}),
                 kStartingBytes, 0}),
    [](const auto& param) { return std::string(param.param.name); });

// Each screen shows the effect of the key before it, so six keys give six rows: the start on 4, Up
// to 14, Down to 4, Down to 6, then the field opened and left again on 6.
TEST(PrinterSetupTest, CursorFollowsTheFieldsAndWrapsBothWays) {
  TestPc pc;
  RunSetup(pc, {kUp, kDown, kDown, kEnter, kEscape, kCtrlC});
  std::vector<int> rows;
  for (const Screen& screen : pc.frontEnd.screens) {
    EXPECT_EQ(screen.cursorColumn, 53);
    rows.push_back(screen.cursorRow);
  }
  // The wait inside the field is at its first column too, since the field is emptied.
  EXPECT_EQ(rows, (std::vector<int>{4, 14, 4, 6, 6, 6}));
}

TEST(PrinterSetupTest, CtrlCClearsTheScreenAndWritesNothing) {
  const Bytes existing{24, 27, 64, 36, 42, 39};
  // Runs once without a file and once with one: the first must not create a file, the second must
  // keep its bytes although the 24 was edited to 9.
  for (const std::optional<Bytes>& file : {std::optional<Bytes>(), std::optional(existing)}) {
    TestPc pc;
    if (file) pc.WriteConfig(*file);
    const Screen end =
        RunSetup(pc, Keys({{kEnter}, printer_test::Typed("9"), {kEnter, kDown, kCtrlC}}));
    EXPECT_EQ(ConfigFile(pc), file);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(end.At(1, row, 80), std::string(80, ' '));
  }
}

TEST(PrinterSetupTest, ExistingFileIsShownAndWrittenBackUnchanged) {
  TestPc pc;
  // Every byte differs from the starting value in its place, so falling back to the starting
  // values could not pass.
  const Bytes existing{24, 27, 64, 36, 42, 39};
  pc.WriteConfig(existing);
  RunSetup(pc, {kCtrlX});
  const Screen& start = pc.frontEnd.screens.at(0);
  const std::vector<std::string> values{" 24", " 27", " 64", " 36", " 42", " 39"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ValueField(start, i), values[static_cast<std::size_t>(i)]);
  EXPECT_EQ(ConfigFile(pc), existing);
}

TEST(PrinterSetupTest, PrinterType7IsShownUntilTheFirstKey) {
  TestPc pc;
  pc.WriteConfig({7, 64, 51, 24, 76, 255});
  // The x has no function of its own here; it only gives the program a key after which the 7 must
  // have become 9.
  RunSetup(pc, {Key('x'), kCtrlX});
  EXPECT_EQ(ValueField(pc.frontEnd.screens.at(0), 0), "  7");
  EXPECT_EQ(ValueField(pc.frontEnd.screens.at(1), 0), "  9");
  EXPECT_EQ(ConfigFile(pc), kStartingBytes);
}

TEST(PrinterSetupTest, FileShorterThanSixBytesGivesTheStartingValues) {
  TestPc pc;
  // The 24 would show in the first field if the three bytes were used in part; the short file must
  // be dropped as a whole.
  pc.WriteConfig({24, 27, 64});
  RunSetup(pc, {kCtrlX});
  EXPECT_EQ(ValueField(pc.frontEnd.screens.at(0), 0), "  9");
  EXPECT_EQ(ValueField(pc.frontEnd.screens.at(0), 5), "255");
  EXPECT_EQ(ConfigFile(pc), kStartingBytes);
}

// The message stands at the cursor, column 53 of the current row, and runs on into the next.
TEST(PrinterSetupTest, FileThatCannotBeCreatedIsReported) {
  TestPc pc;
  std::filesystem::remove_all(pc.drive.Path());  // the drive is not ready
  // Down moves the cursor to row 6, which is why the message is looked for there.
  const Screen end = RunSetup(pc, {kDown, kCtrlX});
  EXPECT_EQ(end.At(53, 6, 28) + end.At(1, 7, 15), kCreateError);
  // The row of the success message must stay empty.
  EXPECT_EQ(end.At(10, 22, 20), std::string(20, ' '));
}

// A full disk: the record cannot be written, the old file stays and the failure is reported
// instead of the success message.
TEST(PrinterSetupTest, FileThatCannotBeWrittenKeepsTheOldOne) {
  TestPc pc;
  const Bytes existing{24, 27, 64, 36, 42, 39};
  pc.WriteConfig(existing);
  // Must come before RunSetup, since the free space is copied into the configuration when the PC
  // is built.
  pc.freeSpaceC = 0;
  const Screen end =
      RunSetup(pc, Keys({{kDown, kEnter}, printer_test::Typed("1"), {kEnter, kCtrlX}}));
  EXPECT_EQ(end.At(53, 6, 28) + end.At(1, 7, 15), kCreateError);
  EXPECT_EQ(ConfigFile(pc), existing);
}

}  // namespace

namespace {

// While a field is edited it shows the text typed so far, left-aligned, with the cursor after
// it; a refused character leaves the field as it was.
TEST(PrinterSetupTest, FieldShowsTheTypedTextWhileEditing) {
  TestPc pc;
  RunSetup(pc, {kDown, kEnter, Key('4'), Key('2'), Key('a'), kEscape, kCtrlC});
  const std::vector<Screen>& screens = pc.frontEnd.screens;
  // The screens are indexed below, so a wrong count has to stop the test here.
  ASSERT_EQ(screens.size(), 7u);
  EXPECT_EQ(screens[2].At(53, 6, 3), "   ");
  // Screen 4 was taken after "42" and before the a, screen 5 after the a was refused; their rows
  // must be equal.
  EXPECT_EQ(screens[4].At(53, 6, 3), "42 ");
  EXPECT_EQ(screens[4].cursorColumn, 55);
  EXPECT_EQ(screens[5].rows, screens[4].rows);
  EXPECT_EQ(screens[5].cursorColumn, 55);
  // Escape brings back the old value, right-aligned again.
  EXPECT_EQ(screens[6].At(53, 6, 3), " 64");
}

}  // namespace
