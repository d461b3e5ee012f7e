// The day files named on the command line, read whole and checked: as the simulator's load
// checks them, and for values that the simulator never makes. A file can come from anywhere, so
// only regular files are read, without waiting on them, and a file named twice is read once.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/day_state.h"

namespace evaluation {

// Which file of the file system an entry is: its device and inode.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// An entry of the class. One whose day comes with it (a day decoded elsewhere, not the zero
// record) is not read from its path, only checked as a read one is.
struct DayFile {
  std::filesystem::path path;
  std::string name;         // as the reports show it: escaped, with its folders where names repeat
  std::string refusal;      // why the file is not evaluated, in German; empty when it is
  core::DayState day{};     // the decoded day of an accepted file
  FileIdentity identity{};  // of a file that was opened

  bool Accepted() const { return refusal.empty(); }
};

// True for a name that ends in ".KV2", in any case.
bool IsDayFileName(const std::string& name);

// The files that the arguments name: a file as it is, a folder as every day file in it, sorted
// by name. A folder that cannot be listed becomes a refused entry of its own; a folder without
// day files adds nothing and is noted in `notes`. Where two entries have the same file name,
// both are named with as many of their folders as tell them apart.
std::vector<DayFile> ListDayFiles(const std::vector<std::filesystem::path>& arguments,
                                  std::vector<std::string>& notes);

// Reads and checks the file of an entry that is not refused yet: it must be a regular file of
// 7111 bytes whose image the simulator loads, with the built-in plant tables and values within
// what the simulator produces.
void ReadDayFile(DayFile& file);

// Checks a decoded day as a read one is: refused with the reason when its tables are not the
// built-in ones or a value lies beyond what the simulator produces.
void CheckDecodedDay(DayFile& file);

// Reads every entry that is not refused yet, in order (an entry that comes with its day is
// only checked), calling `reading` before each with its
// number (from 1), the count and the name; an entry that is the same file as an earlier one is
// refused as a duplicate.
void ReadDayFiles(std::vector<DayFile>& files,
                  const std::function<void(std::size_t, std::size_t, const std::string&)>& reading);

// The German reason for a refused image.
std::string RefusalText(const core::DayImageCheck& check);

// "nicht lesbar: …" for a file that could not be read (errno, the file's size).
std::string UnreadableText(int error, std::int64_t size);

}  // namespace evaluation
