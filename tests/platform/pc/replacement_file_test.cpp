#include "platform/host/replacement_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include "platform/pc/dos.h"
#include "tests/platform/test_support.h"

namespace platform {
namespace {

using testing::MemoryPrinterSink;
using testing::TempDir;
namespace fs = std::filesystem;

// The host's own calls, counted; after the stopAt-th the process ends on the spot, as a save
// that is killed right after that call.
class StoppingCalls final : public HostCalls {
 public:
  explicit StoppingCalls(int stopAt = INT_MAX) : stopAt_(stopAt) {}
  int Create(const char* path, int flags, mode_t mode) override {
    return Counted(HostCalls::Create(path, flags, mode));
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    return Counted(HostCalls::Write(fd, data, size));
  }
  int Fsync(int fd) override { return Counted(HostCalls::Fsync(fd)); }
  int Rename(const char* from, const char* to) override {
    return Counted(HostCalls::Rename(from, to));
  }
  int Calls() const { return calls_; }

 private:
  template <typename Result>
  Result Counted(Result result) {
    if (++calls_ == stopAt_) ::_exit(0);
    return result;
  }
  int stopAt_;
  int calls_ = 0;
};

// The host's own calls, of which the failAt-th fails as on a full or broken disk.
class FailingCalls final : public HostCalls {
 public:
  explicit FailingCalls(int failAt) : failAt_(failAt) {}
  int Create(const char* path, int flags, mode_t mode) override {
    return Fails() ? -1 : HostCalls::Create(path, flags, mode);
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    return Fails() ? -1 : HostCalls::Write(fd, data, size);
  }
  int Fsync(int fd) override { return Fails() ? -1 : HostCalls::Fsync(fd); }
  int Rename(const char* from, const char* to) override {
    return Fails() ? -1 : HostCalls::Rename(from, to);
  }

 private:
  bool Fails() {
    if (++calls_ != failAt_) return false;
    errno = ENOSPC;
    return true;
  }
  int failAt_;
  int calls_ = 0;
};

// Drive C: on a directory of its own, with a file outside it.
class ReplacementFileTest : public ::testing::Test {
 protected:
  ReplacementFileTest() {
    fs::create_directory(Drive());
    dir.WriteFile("outside", "keep");
  }

  fs::path Drive() const { return dir.Path() / "c"; }

  // Saves a day of seven bytes as SIM.KV2 the way the save dialogue does.
  int Save(const std::string& day, HostCalls& host = SystemHostCalls()) {
    MemoryPrinterSink printer;
    DosConfig config;
    config.drives[2] = Drive();
    config.host = &host;
    EmulatedDos dos(std::move(config), printer);
    std::unique_ptr<RecordFile> file;
    if (const int error = dos.OpenFile("SIM.KV2", day.size(), OpenMode::kReplace, file)) {
      return error;
    }
    const std::vector<std::uint8_t> record(day.begin(), day.end());
    if (const int error = file->WriteRecord(record)) return error;
    return file->Close();
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Drive())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  bool AnyReplacementFile() const {
    const std::vector<std::string> names = Names();
    return std::any_of(names.begin(), names.end(),
                       [](const std::string& name) { return IsReplacementName(name); });
  }

  std::string Day() const { return dir.ReadFile("c/SIM.KV2"); }

  TempDir dir;
};

TEST(ReplacementNameTest, OnlyTheSavesOwnPattern) {
  const std::pair<const char*, bool> cases[] = {
      {".kv-save-Ab12Cd", true},   {".kv-save-000000", true},  {".kv-save-Ab12C", false},
      {".kv-save-Ab12Cde", false}, {".kv-save-Ab-2Cd", false}, {"kv-save-Ab12Cd", false},
      {".kv-save-Ab12C.", false},  {"SIM.KV2", false},
  };
  for (const auto& [name, matches] : cases) EXPECT_EQ(IsReplacementName(name), matches) << name;
}

// A save killed after any of its calls leaves the old day whole (or, after the rename, the new
// one), and whatever it left behind is gone after the next save.
TEST_F(ReplacementFileTest, SavesKilledAfterEachCallLeaveAWholeDayAndNoDebris) {
  ASSERT_EQ(Save("old-day"), 0);
  StoppingCalls counting;
  ASSERT_EQ(Save("old-day", counting), 0);
  const int calls = counting.Calls();
  ASSERT_GE(calls, 4);  // create, write, fsync, rename

  for (int stopAt = 1; stopAt <= calls; ++stopAt) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      StoppingCalls stopping(stopAt);
      Save("new-day", stopping);
      ::_exit(1);  // the save should have been stopped
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "call " << stopAt;
    EXPECT_EQ(Day(), stopAt == calls ? "new-day" : "old-day") << "call " << stopAt;
    EXPECT_EQ(AnyReplacementFile(), stopAt < calls) << "call " << stopAt;

    ASSERT_EQ(Save("old-day"), 0);
    EXPECT_EQ(Names(), std::vector<std::string>{"SIM.KV2"}) << "call " << stopAt;
    EXPECT_EQ(Day(), "old-day");
  }
}

// A save whose call fails reports the failure, leaves the old day whole and takes its
// replacement file away at once.
TEST_F(ReplacementFileTest, SavesFailingAtEachCallLeaveTheOldDayAndNoDebris) {
  ASSERT_EQ(Save("old-day"), 0);
  StoppingCalls counting;
  ASSERT_EQ(Save("old-day", counting), 0);
  for (int failAt = 1; failAt <= counting.Calls(); ++failAt) {
    FailingCalls failing(failAt);
    EXPECT_NE(Save("new-day", failing), 0) << "call " << failAt;
    EXPECT_EQ(Names(), std::vector<std::string>{"SIM.KV2"}) << "call " << failAt;
    EXPECT_EQ(Day(), "old-day") << "call " << failAt;
  }
  ASSERT_EQ(Save("new-day"), 0);
  EXPECT_EQ(Day(), "new-day");
}

TEST_F(ReplacementFileTest, RemovesOnlyUnheldRegularFilesOfItsOwnName) {
  for (const char* name : {".kv-save-Stale1", ".kv-save-Stale2", ".kv-save-Held01",
                           ".kv-save-short", "kv-save-Other1", ".kv-save-Ab-2Cd"}) {
    dir.WriteFile(std::string("c/") + name, "x");
  }
  fs::create_symlink(dir.Path() / "outside", Drive() / ".kv-save-Link01");
  fs::create_directory(Drive() / ".kv-save-Dir001");
  const int held = ::open((Drive() / ".kv-save-Held01").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);  // a save running in another program

  ASSERT_EQ(Save("new-day"), 0);
  ::close(held);
  EXPECT_EQ(Names(), (std::vector<std::string>{".kv-save-Ab-2Cd", ".kv-save-Dir001",
                                               ".kv-save-Held01", ".kv-save-Link01",
                                               ".kv-save-short", "SIM.KV2", "kv-save-Other1"}));
  EXPECT_EQ(dir.ReadFile("outside"), "keep");
  EXPECT_EQ(Day(), "new-day");
}

mode_t ModeOf(const fs::path& file) {
  struct stat info {};
  EXPECT_EQ(::stat(file.c_str(), &info), 0);
  return info.st_mode & 07777;
}

// A new file gets 0666 less the umask; a replaced one keeps its mode.
TEST_F(ReplacementFileTest, KeepsTheModeOfTheFileItReplaces) {
  const mode_t umaskBefore = ::umask(027);
  EXPECT_EQ(Save("new-day"), 0);
  EXPECT_EQ(ModeOf(Drive() / "SIM.KV2"), 0640);
  for (mode_t mode : {0600, 0644, 0660, 0604}) {
    ASSERT_EQ(::chmod((Drive() / "SIM.KV2").c_str(), mode), 0);
    EXPECT_EQ(Save("old-day"), 0);
    EXPECT_EQ(ModeOf(Drive() / "SIM.KV2"), mode);
  }
  ::umask(umaskBefore);
}

// Where the process may set them (here as root), the owner and group stay as well.
TEST_F(ReplacementFileTest, KeepsTheOwnerWhereItMay) {
  ASSERT_EQ(Save("old-day"), 0);
  const fs::path file = Drive() / "SIM.KV2";
  if (::chown(file.c_str(), 4321, 8765) != 0) GTEST_SKIP() << "cannot give files away here";
  ASSERT_EQ(Save("new-day"), 0);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 4321u);
  EXPECT_EQ(info.st_gid, 8765u);
}

}  // namespace
}  // namespace platform
