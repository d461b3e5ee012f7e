// What --help and --version print about a program.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace platform {

struct ProgramInfo {
  std::string_view name;       // the program's file name, also its ParamStr(0)
  std::string_view arguments;  // the program's own arguments in the usage line, e.g. "[ADAPTER]"
  // What the program does and what its own arguments mean: lines in German and English.
  std::string_view about;
  // The simulator plays a day: it takes the options of a day (--seed, --journal, ...) and the
  // settings files; printer_setup does not.
  bool playsDay = true;
  // What F1 shows in the window and the terminal: lines of at most 80 characters, the first its
  // title; none for a program without help (F1 then reaches the program).
  std::string_view help = {};
};

// One line of the option list in --help.
struct OptionHelp {
  std::string_view option;  // as it is written, e.g. "--seed=N"
  std::string_view german;
  std::string_view english;
};

// The front-end options, in the order --help lists them.
std::span<const OptionHelp> FrontEndOptionHelp();

std::string UsageText(const ProgramInfo& program);
std::string VersionText(const ProgramInfo& program);

}  // namespace platform
