// The simulator's own copy of the day, kept outside the emulated drives in the user's data
// folder, so that no day is lost to an Esc at the final save, to Ctrl-C or to a closed window.
// The day cycle hands the day's file image on; nothing of it shows on the PC's screen or drives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

class DayJournal {
 public:
  virtual ~DayJournal() = default;
  // The day as its file holds it: the day so far or the finished day. Each call replaces the
  // copy that the run kept before.
  virtual void KeepDay(std::span<const std::uint8_t> dayImage) = 0;
};

// Keeps nothing.
class NoDayJournal final : public DayJournal {
 public:
  void KeepDay(std::span<const std::uint8_t>) override {}
};

inline constexpr std::size_t kJournalDays = 200;

// A folder of day files, one per run, named after the time the run started, the login and the
// machine ("2026-12-31_10-19-13_anna_pc12.KV2"; "…_pc12-2.KV2" when another run of the same
// second has that name). The first copy takes its name only once it is complete on the disk, and
// never a name that another run took. Each copy takes the place of the one before only once it
// is complete on the disk. The folder is made when the first copy comes; then the oldest files of
// runs by the same login on the same machine beyond keptDays are removed (and older files named
// after the time alone). Other files in the folder are never touched.
class FolderDayJournal final : public DayJournal {
 public:
  FolderDayJournal(std::filesystem::path folder, std::string runName,
                   std::size_t keptDays = kJournalDays);

  void KeepDay(std::span<const std::uint8_t> dayImage) override;

  // Why the last copy could not be kept; empty when it was (or none was asked for).
  const std::string& Failure() const { return failure_; }
  // The file of this run; empty until the first copy is written.
  const std::filesystem::path& File() const { return file_; }

 private:
  bool CreateFile(std::span<const std::uint8_t> dayImage);
  void RemoveOldDays() const;

  std::filesystem::path folder_;
  std::string runName_;
  std::size_t keptDays_;
  std::filesystem::path file_;
  std::string failure_;
};

// The user's data folder for the journal: $XDG_DATA_HOME/kalvanor, or
// $HOME/.local/share/kalvanor when XDG_DATA_HOME is unset, empty or not an absolute path; none
// without either.
std::optional<std::filesystem::path> DefaultJournalFolder(const char* xdgDataHome,
                                                          const char* home);

// A run's name from its start in local time, the login and the machine's name:
// "2026-12-31_10-19-13_anna_pc12". Of the machine's name only the part before the first dot
// counts; letters and digits of ASCII and "-" are kept, every other byte becomes "-", and each
// part is cut to 32 bytes ("unbekannt" where it is empty).
std::string JournalRunName(const std::tm& started, std::string_view login, std::string_view host);

// The login of the user who runs the program, and the machine's name; empty where the system
// does not tell.
std::string CurrentLogin();
std::string CurrentHostName();

}  // namespace platform
