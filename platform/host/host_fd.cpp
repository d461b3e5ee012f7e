/*
 * Closes owned descriptors and walks a folder's entries while a descriptor of that folder stays
 * open for the visitor.
 */
#include "platform/host/host_fd.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace platform {

HostFd::~HostFd() {
  if (fd_ >= 0) ::close(fd_);
}

int HostFd::Close() {
  const int fd = fd_;
  // Forgotten before the close, so the destructor cannot close the same number again, even when
  // this close fails.
  fd_ = -1;
  if (fd < 0) return 0;
  return ::close(fd) == 0 ? 0 : errno;
}

void VisitEntries(const std::filesystem::path& folder,
                  const std::function<void(int folderFd, const std::string& name)>& visit) {
  const HostFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.Open()) return;
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  // An error while advancing ends the walk quietly; entries visited before it stay visited.
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error))
    visit(dir.Get(), it->path().filename().string());
}

}  // namespace platform
