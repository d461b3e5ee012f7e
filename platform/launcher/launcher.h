// Runs a program on the emulated PC with the front end that the command line chooses.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/launcher/day_journal.h"
#include "platform/launcher/usage.h"
#include "platform/pc/pc.h"

namespace platform {

// Takes the front-end options (those beginning with "--") out of the command line, builds the
// emulated PC and the front end, and runs the program on it. The program ends by returning or
// through Dos::Halt; the result is the program's exit code. --help and --version print their
// text instead, with exit code 0; errors of the options are reported on standard error with
// exit code 2.
// What a program leaves for its host when it ends, such as the day's results: pairs of a label
// and a value, which the web page shows beside the screen; and a text for the player to read
// (the day's result), made only where it is shown, since making it may take a moment: the
// window shows it on a page of its own, the terminal and the headless run print it on
// standard output after the last screen.
struct ProgramSummary {
  std::vector<std::pair<std::string, std::string>> figures;
  std::function<std::string()> closingText;
};

// What the launcher hands a program beside the PC, and what the program leaves for its host.
struct ProgramHost {
  DayJournal& journal;  // the simulator's own copy of the day, outside the PC's drives
  ProgramSummary summary;
};

int RunProgram(int argc, char** argv, const ProgramInfo& info,
               const std::function<void(Pc&, ProgramHost&)>& program);

// A program that needs nothing of its host but the PC.
inline int RunProgram(int argc, char** argv, const ProgramInfo& info,
                      const std::function<void(Pc&)>& program) {
  return RunProgram(
      argc, argv, info,
      std::function<void(Pc&, ProgramHost&)>([&program](Pc& pc, ProgramHost&) { program(pc); }));
}

}  // namespace platform
