// The day files named on the command line, read whole and checked as the simulator's load
// checks them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/day_state.h"

namespace evaluation {

struct DayFile {
  std::filesystem::path path;
  std::string name;      // the file name, as the reports show it
  std::string refusal;   // why the file is not evaluated, in German; empty when it is
  core::DayState day{};  // the decoded day of an accepted file

  bool Accepted() const { return refusal.empty(); }
};

// True for a name that ends in ".KV2", in any case.
bool IsDayFileName(const std::string& name);

// The files that the arguments name: a file as it is, a folder as every day file in it, sorted
// by name. A folder that cannot be listed becomes a refused entry of its own; a folder without
// day files adds nothing and is noted in `notes`.
std::vector<DayFile> ListDayFiles(const std::vector<std::filesystem::path>& arguments,
                                  std::vector<std::string>& notes);

// Reads and checks the file of an entry that is not refused yet.
void ReadDayFile(DayFile& file);

// The German reason for a refused image.
std::string RefusalText(const core::DayImageCheck& check);

// "nicht lesbar: …" for a file that could not be read (errno, the file's size).
std::string UnreadableText(int error, std::int64_t size);

}  // namespace evaluation
