// The hidden file that a save writes before it takes the place of the old one: created next to
// it as ".kv-save-" and six letters or digits, with the old file's mode and owner, and locked
// for as long as the save holds it open. A save that was killed leaves its file behind; the
// next save in that directory removes every such file that no running save holds.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/host/host_io.h"

namespace platform {

// Whether a file name is one that CreateReplacementFile makes.
bool IsReplacementName(std::string_view name);

// Creates and locks a new replacement file in directory: with the mode and, where the process
// may set them, the owner and group of the file it replaces; a new file gets 0666 less the
// umask. The descriptor, or -1 with errno set.
int CreateReplacementFile(HostCalls& host, const std::filesystem::path& directory,
                          const std::optional<struct stat>& replaced, std::filesystem::path& path);

// Removes the replacement files of directory that no open save holds. Only regular files of
// that name are touched; links are not followed.
void RemoveStaleReplacementFiles(const std::filesystem::path& directory);

// Syncs a folder, so that a name made or changed in it survives a crash.
void SyncFolder(const std::filesystem::path& folder);

// The last step of every replace: the replacement file at temporary, open as fd and holding the
// whole new content, is synced, renamed over target, and the folder synced. 0, or errno; on a
// failure the replacement is the caller's to remove, and the target is as it was.
int CommitReplacementFile(HostCalls& host, int fd, const std::filesystem::path& temporary,
                          const std::filesystem::path& target);

}  // namespace platform
