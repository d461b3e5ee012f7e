// Where the reports and plan files go. A report or a plan never lands on a day file that is
// read, on a device, a folder or through a symbolic link; a file is written whole beside its
// place and renamed over it only when it is complete and on the disk, so a killed run leaves
// the old file or none, and the leftovers of killed runs are removed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "evaluation/day_files.h"

namespace evaluation {

// The name that stands for standard output.
inline constexpr const char* kStandardOutput = "-";

// Empty when the report may be written to `file`; else why not, in German: it is a day file of
// `inputs`, a link, a device, a folder, has a day file's name, or its folder is missing.
std::string CheckReportFile(const std::filesystem::path& file, const std::vector<DayFile>& inputs);

// Empty when the plans may be written into `folder`; else why not: it holds day files that are
// read (the class's folder), or it is no folder.
std::string CheckPlanFolder(const std::filesystem::path& folder,
                            const std::vector<std::filesystem::path>& arguments);

// Writes the bytes as the whole file, in place of an existing regular file, whose mode and owner
// it keeps: 0, or errno (EINVAL for a link or another kind of file in its place). The
// temporaries that older versions left of this file when they were killed ("k.csv.Ab12Cd"
// beside "k.csv": regular files of this user, begun as a report and untouched for minutes)
// are removed first.
int ReplaceFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// As ReplaceFile, but an existing regular file that is a whole day file (7111 bytes) is left
// as it is and the write fails with EEXIST; a shorter or longer one, left by a run that was
// killed while writing, is replaced.
int CreateDayFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

}  // namespace evaluation
