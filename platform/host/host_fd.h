// A host file descriptor that closes with its owner, and the entries of a folder, looked at
// through a descriptor of the folder so that what is done to them stays inside it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace platform {

class HostFd {
 public:
  explicit HostFd(int fd = -1) : fd_(fd) {}
  ~HostFd();
  HostFd(const HostFd&) = delete;
  HostFd& operator=(const HostFd&) = delete;

  int Get() const { return fd_; }
  bool Open() const { return fd_ >= 0; }
  // Closes now: 0, or errno.
  int Close();

 private:
  int fd_;
};

// Calls `visit` with a descriptor of the folder and the name of each of its entries; nothing
// when the folder cannot be opened.
void VisitEntries(const std::filesystem::path& folder,
                  const std::function<void(int folderFd, const std::string& name)>& visit);

}  // namespace platform
