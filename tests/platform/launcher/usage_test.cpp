#include "platform/launcher/usage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "platform/launcher/launch_options.h"

namespace platform {
namespace {

// An option of the help as a command line would give it: X stands for drive c, a name in
// capitals for a value that every option of its kind takes.
std::string Example(std::string_view option) {
  std::string arg(option);
  if (const std::size_t x = arg.find("-X="); x != std::string::npos) arg[x + 1] = 'c';
  const std::size_t equals = arg.find('=');
  if (equals == std::string::npos) return arg;
  const std::string name = arg.substr(0, equals);
  if (name == "--frontend") return name + "=headless";
  if (name == "--adapter") return name + "=vga";
  if (name == "--start-drive") return name + "=c";
  if (name == "--printer-status") return name + "=ready";
  if (name == "--seed" || name.starts_with("--free-space")) return name + "=1";
  return name + "=value";
}

// The option names (up to "=") in the first column of a table of the README section.
std::set<std::string> ReadmeOptions(std::string_view heading) {
  std::ifstream in(std::string(KV_SOURCE_DIR) + "/README.md");
  const std::string readme{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::set<std::string> names;
  const std::size_t start = readme.find(heading);
  if (start == std::string::npos) return names;
  std::istringstream section(readme.substr(start + heading.size()));
  std::string line;
  std::getline(section, line);
  while (std::getline(section, line) && !line.starts_with("#")) {
    if (!line.starts_with("| `--")) continue;
    // A row may name several options ("`--drive-a=DIR` … `--drive-d=DIR`").
    const std::string cell = line.substr(2, line.find(" |", 2) - 2);
    for (std::size_t tick = cell.find('`'); tick != std::string::npos;
         tick = cell.find('`', cell.find('`', tick + 1) + 1)) {
      const std::string option = cell.substr(tick + 1, cell.find('`', tick + 1) - tick - 1);
      names.insert(option.substr(0, option.find('=')));
    }
  }
  return names;
}

TEST(UsageTest, EveryOptionOfTheHelpIsAcceptedByTheParser) {
  ASSERT_FALSE(FrontEndOptionHelp().empty());
  for (const OptionHelp& help : FrontEndOptionHelp()) {
    std::string error;
    const auto options = ParseLaunchOptions({Example(help.option)}, "/start", error);
    EXPECT_TRUE(options) << help.option << ": " << error;
    EXPECT_FALSE(help.german.empty() || help.english.empty()) << help.option;
  }
}

TEST(UsageTest, TheReadmeTableListsTheOptionsOfTheHelp) {
  std::set<std::string> help;
  for (const OptionHelp& option : FrontEndOptionHelp()) {
    std::string name(option.option.substr(0, option.option.find('=')));
    // The README writes the drive families out: --drive-a=DIR … --drive-d=DIR.
    if (name.ends_with("-X")) {
      name.pop_back();
      help.insert(name + "a");
      name += "d";
    }
    help.insert(name);
  }
  EXPECT_EQ(ReadmeOptions("### Front-end options"), help);
}

TEST(UsageTest, TheHelpNamesTheProgramItsArgumentsTheFrontEndsAndEveryOption) {
  const std::string text = UsageText({"simulator", "[ADAPTER]", "Über das Programm\n"});
  EXPECT_EQ(text.find(VersionText({"simulator", "", ""})), 0U) << text;
  EXPECT_NE(text.find("usage: simulator [ADAPTER] [--"), std::string::npos) << text;
  EXPECT_NE(text.find("Über das Programm\n"), std::string::npos);
  // The front ends of this build, and no other.
  const std::pair<const char*, bool> frontEnds[] = {
#ifdef KV_WITH_TERMINAL
      {"\n  terminal ", true},
#else
      {"\n  terminal ", false},
#endif
#ifdef KV_WITH_WINDOW
      {"\n  window ", true},
#else
      {"\n  window ", false},
#endif
      {"\n  headless ", true},
  };
  for (const auto& [frontEnd, built] : frontEnds) {
    EXPECT_EQ(text.find(frontEnd) != std::string::npos, built) << frontEnd;
  }
  // Long descriptions are wrapped; with the line breaks and indents as single blanks each
  // option reads as one line with its German and English text.
  std::string words;
  for (const char c : text) {
    if (c != ' ' && c != '\n') {
      words += c;
    } else if (!words.empty() && words.back() != ' ') {
      words += ' ';
    }
  }
  for (const OptionHelp& option : FrontEndOptionHelp()) {
    // Appended piece by piece: GCC 12's optimiser warns falsely (-Wrestrict) about " " + string.
    std::string line = " ";
    line.append(option.option).append(" ").append(option.german).append(" ");
    line.append(option.english).append(" ");
    EXPECT_NE(words.find(line), std::string::npos) << line;
  }
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 85U) << line;  // 79 characters, a few of them umlauts
  }
  // No gap for arguments that the program does not take.
  EXPECT_NE(UsageText({"printer_setup", "", ""}).find("usage: printer_setup [--"),
            std::string::npos);
}

TEST(UsageTest, TheVersionIsTheProjectsVersion) {
  EXPECT_EQ(VersionText({"printer_setup", "", ""}), "printer_setup " KV_PROJECT_VERSION "\n");
  EXPECT_STRNE(KV_PROJECT_VERSION, "");
}

}  // namespace
}  // namespace platform
