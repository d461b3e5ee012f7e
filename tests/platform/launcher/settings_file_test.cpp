/*
 * Checks how the text of settings files becomes command-line options and which source wins.
 * ParseSettings turns lines into option strings, ReadSettingsFiles joins those of several files in
 * the order given, and ParseLaunchOptions reads the joined list, where a later option overrides an
 * earlier one. The order of the list is therefore the order of precedence. Failures come back as
 * an empty result with the reason in the error string.
 */
#include "platform/launcher/settings_file.h"

#include <gtest/gtest.h>

#include "platform/launcher/launch_options.h"
#include "tests/platform/test_support.h"

namespace platform {
namespace {

const std::filesystem::path kStart = "/start";

TEST(SettingsFileTest, EachLineIsAnOptionOfTheCommandLine) {
  std::string error;
  // The text mixes a comment, an empty line, blanks around names and values, and a CR LF ending.
  // "mute = ja" becomes the bare --mute, while "mute = nein" adds no option, so five strings come
  // out.
  const auto options = ParseSettings(
      "# Klasse 8b\n\n  seed = 42 \nfrontend=headless\r\ndrive-c = /srv/klasse/8b\n"
      "journal = none\nmute = ja\nmute = nein\n",
      "kalvanor.conf", kStart, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(*options,
            (std::vector<std::string>{"--seed=42", "--frontend=headless",
                                      "--drive-c=/srv/klasse/8b", "--journal=none", "--mute"}));
}

TEST(SettingsFileTest, ABadLineIsNamedByFileAndLine) {
  struct Case {
    const char* text;
    const char* reason;  // a part of the German reason
  };
  // Lines count from 1. A name is refused before its value matters, and it is written without
  // dashes, so "--seed" is as unknown as "saat".
  const Case cases[] = {
      {"seed = 42\nsaat = 7\n", "Zeile/line 2: unbekannte Einstellung „saat“"},
      {"seed 42\n", "Zeile/line 1: erwartet „Name = Wert“"},
      {"seed = viele\n", "Zeile/line 1: Option --seed=viele braucht eine ganze Zahl"},
      {"help = ja\n", "unbekannte Einstellung „help“"},
      {"--seed = 1\n", "unbekannte Einstellung „--seed“"},
      {"mute = vielleicht\n", "mute braucht ja oder nein"},
      {"drive-c =\n", "braucht einen Ordner"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseSettings(c.text, "/etc/kalvanor/kalvanor.conf", kStart, error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(error.starts_with("/etc/kalvanor/kalvanor.conf, ")) << error;
  }
}

TEST(SettingsFileTest, TheUsersFileComesAfterTheSystemsAndTheCommandLineLast) {
  EXPECT_EQ(SettingsFiles("/cfg", "/home/anna"),
            (std::vector<std::filesystem::path>{"/etc/kalvanor/kalvanor.conf",
                                                "/cfg/kalvanor/kalvanor.conf"}));
  // Without a configuration directory the path falls back to .config in the home directory.
  EXPECT_EQ(SettingsFiles(nullptr, "/home/anna").back(),
            std::filesystem::path("/home/anna/.config/kalvanor/kalvanor.conf"));

#ifndef KV_WITH_WINDOW
  // GTEST_SKIP returns from the test, but the path checks above have already run by then.
  GTEST_SKIP() << "the system's file names the window, which this build lacks";
#endif
  testing::TempDir dir;
  dir.WriteFile("system.conf", "seed = 1\nfrontend = window\n");
  dir.WriteFile("user.conf", "seed = 2\n");
  std::string error;
  auto args = ReadSettingsFiles(
      {dir.Path() / "system.conf", dir.Path() / "missing.conf", dir.Path() / "user.conf"}, kStart,
      error);
  ASSERT_TRUE(args) << error;
  // Appending puts these two where the command line stands, behind both files. The seeds are then
  // 1, 2, 3 and the last one counts.
  args->push_back("--seed=3");
  args->push_back("--frontend=headless");
  const auto options = ParseLaunchOptions(*args, kStart, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->pc.seed, 3U);
  EXPECT_EQ(options->frontEnd, FrontEndChoice::kHeadless);

  // Without the two command-line options the user's seed 2 is the last one.
  args->pop_back();
  args->pop_back();
  EXPECT_EQ(ParseLaunchOptions(*args, kStart, error)->pc.seed, 2U);
}

TEST(SettingsFileTest, AFolderInPlaceOfTheFileIsAnError) {
  testing::TempDir dir;
  std::filesystem::create_directory(dir.Path() / "kalvanor.conf");
  std::string error;
  // A missing file is passed over, as missing.conf above shows, but a path that exists and cannot
  // be read as a file has to fail.
  EXPECT_FALSE(ReadSettingsFiles({dir.Path() / "kalvanor.conf"}, kStart, error));
  EXPECT_NE(error.find("nicht lesbar"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform
