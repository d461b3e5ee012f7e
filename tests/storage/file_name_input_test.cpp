/*
 * Drives storage::ReadFileName with scripted keys and checks the name it returns and the state it
 * leaves on the screen, then checks storage::GuardDeviceName on finished names. The typing cases
 * compare the state after the call, while the cursor test needs the screens captured at each wait,
 * because the cursor is hidden again once the call returns.
 */
#include "storage/file_name_input.h"

#include <gtest/gtest.h>

#include "storage_rig.h"

namespace storage_test {
namespace {

struct TypingCase {
  const char* keys;
  // Esc gives "&" whatever was typed before it; the & key itself is dropped, so typing cannot
  // produce that result.
  const char* name;
  const char* field;  // the seven columns of the field afterwards
  // Only a letter beyond the seventh rings: the h of "abcdefgh" gives 1, while a dropped digit or
  // sign gives 0.
  int bells;
  friend void PrintTo(const TypingCase& c, std::ostream* out) { *out << c.keys; }
};

class ReadFileNameTyping : public testing::TestWithParam<TypingCase> {};

TEST_P(ReadFileNameTyping, KeepsLettersOnly) {
  const TypingCase& c = GetParam();
  StorageRig rig(c.keys);
  // At most 7 letters, with the field starting at column 16 of row 8.
  const std::string name = storage::ReadFileName(rig.ctx(), 7, 16, 8);
  EXPECT_EQ(name, c.name);
  // The field can differ from the result: after "ab" and Esc it still shows AB.
  EXPECT_EQ(rig.screen().Text(16, 8, 7), c.field);
  EXPECT_EQ(rig.frontEnd().Bells(), c.bells);
  EXPECT_FALSE(rig.pc().TextScreen().cursorVisible);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ReadFileNameTyping,
    testing::Values(TypingCase{"s i m <Backspace> x <Enter>", "SIX", "SIX    ", 0},
                    TypingCase{"D A Y 1 <Enter>", "DAY", "DAY    ", 0},
                    // Enter and backspace on an empty name do nothing.
                    TypingCase{"<Enter> <Backspace> a <Enter>", "A", "A      ", 0},
                    // Nothing that could build a path or a device name gets in.
                    TypingCase{". / : 7 - <Space> <Tab> & ä z <Enter>", "Z", "Z      ", 0},
                    TypingCase{"abcdefgh <Enter>", "ABCDEFG", "ABCDEFG", 1},
                    TypingCase{"ab <Esc>", "&", "AB     ", 0},
                    TypingCase{"<Esc>", "&", "       ", 0},
                    TypingCase{"abc <Backspace> <Backspace> <Backspace> <Backspace> <Esc>", "&",
                               "       ", 0},
                    // The second code of an extended key is a key of its own.
                    TypingCase{"<Left> <Right> <Up> <Down> <F7> <F8> <F9> <F10> <Enter>", "KMHPABC",
                               "KMHPABC", 1}));

TEST(ReadFileName, ShowsTheCursorWhereTheNextLetterGoes) {
  StorageRig rig("a b <Backspace> <Enter>");
  storage::ReadFileName(rig.ctx(), 7, 16, 8);
  std::vector<int> columns;
  for (const Screen& screen : rig.frontEnd().Waits()) {
    EXPECT_TRUE(screen.cursorVisible);
    EXPECT_EQ(screen.cursorRow, 8);
    columns.push_back(screen.cursorColumn);
  }
  // One wait for each key: 16 when empty, 17 after a, 18 after b, and back to 17 after the
  // backspace, where Enter is awaited.
  EXPECT_EQ(columns, (std::vector<int>{16, 17, 18, 17}));
}

struct DeviceCase {
  const char* name;
  const char* guarded;
  friend void PrintTo(const DeviceCase& c, std::ostream* out) { *out << c.name; }
};

class GuardDeviceNameCases : public testing::TestWithParam<DeviceCase> {};

TEST_P(GuardDeviceNameCases, AppendsTheAmpersandToDeviceNamesOnly) {
  std::string name = GetParam().name;
  // The name is changed in place.
  storage::GuardDeviceName(name);
  EXPECT_EQ(name, GetParam().guarded);
}

// CONS, LPTX and PR show that the whole name must match, not just its beginning.
INSTANTIATE_TEST_SUITE_P(Names, GuardDeviceNameCases,
                         testing::Values(DeviceCase{"PRN", "PRN&"}, DeviceCase{"NUL", "NUL&"},
                                         DeviceCase{"LST", "LST&"}, DeviceCase{"LPT", "LPT&"},
                                         DeviceCase{"CON", "CON&"}, DeviceCase{"COM", "COM&"},
                                         DeviceCase{"AUX", "AUX&"}, DeviceCase{"CONS", "CONS"},
                                         DeviceCase{"LPTX", "LPTX"}, DeviceCase{"PR", "PR"},
                                         DeviceCase{"SIM", "SIM"}));

}  // namespace
}  // namespace storage_test
