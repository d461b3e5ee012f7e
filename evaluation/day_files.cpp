/*
 * Turns command-line arguments into day file entries and gives each either a decoded day or a
 * German reason why it is refused. ListDayFiles collects the entries and lengthens repeated names;
 * ReadDayFiles then takes them in order through ReadDayFile, which reads the bytes, decodes them
 * and hands the day to CheckDecodedDay. The entry's `refusal` is the state that steers this path:
 * while it is empty the entry goes on. The identity that ReadImage leaves in an entry is what
 * later tells duplicates, so reading has to come before that comparison.
 */
#include "evaluation/day_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "evaluation/day_plausibility.h"
#include "evaluation/shown_text.h"
#include "platform/host/host_fd.h"
#include "platform/host/host_files.h"
#include "platform/host/host_io.h"

namespace evaluation {
namespace {

std::string Invalid(const std::string& what, long value) {
  return what + " " + std::to_string(value) + " ungültig";
}

std::string WrongSize(std::int64_t size) {
  return "keine Tagesdatei: " + std::to_string(size) + " statt " +
         std::to_string(core::kDayStateBytes) + " Bytes";
}

// The refused entry stands for the folder itself. The size of 0 is without effect here unless the
// error is EFBIG, the one case whose text shows it.
DayFile Unlisted(const std::filesystem::path& folder, int error) {
  DayFile entry;
  entry.path = folder;
  entry.name = ShownText(folder.string());
  entry.refusal = "Ordner " + UnreadableText(error, 0);
  return entry;
}

// The last `count` parts of the path, or the whole path as it was given.
std::string TrailingPath(const std::filesystem::path& path, std::size_t count) {
  std::vector<std::string> parts;
  for (const auto& part : path) {
    // The root "/" and the empty part after a trailing slash are not folders to count. For
    // "/a/x/D.KV2" the parts are a, x and D.KV2, so a count of 2 gives "x/D.KV2" and a count of 3
    // gives the whole path.
    if (!part.empty() && part != "/") parts.push_back(part.string());
  }
  if (count >= parts.size()) return path.string();
  std::string text;
  for (std::size_t i = parts.size() - count; i < parts.size(); ++i) {
    text += (text.empty() ? "" : "/") + parts[i];
  }
  return text;
}

// Entries of the same file name get as many folders in their names as tell them apart.
void NameRepeatedFiles(std::vector<DayFile>& files) {
  // The plain names come from the paths, not from `name`, because `name` is escaped for display
  // and is rewritten as the loop goes on.
  std::vector<std::string> plain;
  for (const DayFile& file : files) plain.push_back(file.path.filename().string());
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::vector<std::size_t> same;
    for (std::size_t j = 0; j < files.size(); ++j) {
      if (j != i && plain[j] == plain[i]) same.push_back(j);
    }
    if (same.empty()) continue;
    // The last part is known to be equal, so two parts are the first that can differ. For
    // a/x/D.KV2 and b/x/D.KV2 two parts still clash and three tell them apart. The loop also ends
    // once the entry's whole path is reached; without that, the same path given twice would clash
    // forever.
    std::size_t count = 2;
    const auto clashes = [&] {
      return std::any_of(same.begin(), same.end(), [&](std::size_t j) {
        return TrailingPath(files[j].path, count) == TrailingPath(files[i].path, count);
      });
    };
    while (clashes() && TrailingPath(files[i].path, count) != files[i].path.string()) ++count;
    files[i].name = ShownText(TrailingPath(files[i].path, count));
  }
}

// A folder can be opened read-only, so it arrives here through its mode and not through an open
// error.
std::string KindText(mode_t mode) {
  if (S_ISDIR(mode)) return "nicht lesbar: ist ein Ordner";
  if (S_ISFIFO(mode)) return "keine reguläre Datei: eine Pipe (FIFO)";
  if (S_ISSOCK(mode)) return "keine reguläre Datei: ein Socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "keine reguläre Datei: ein Gerät";
  return "keine reguläre Datei";
}

// The bytes of the file, or none with the reason in `refusal`. Opened without blocking, so that
// a FIFO or a device is looked at and never waited for.
std::vector<std::uint8_t> ReadImage(DayFile& file) {
  const platform::HostFd fd(
      ::open(file.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat info {};
  if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0) {
    // Saved at once, because the stat call below may overwrite errno.
    const int error = errno;
    // A socket cannot be opened at all; its kind says more than the error.
    const bool known = ::stat(file.path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
    file.refusal = known ? KindText(info.st_mode) : UnreadableText(error, 0);
    return {};
  }
  // Set before the kind and the size are checked, so that a file refused for either can still be
  // recognised as a duplicate by ReadDayFiles.
  file.identity = {info.st_dev, info.st_ino};
  if (!S_ISREG(info.st_mode)) {
    file.refusal = KindText(info.st_mode);
    return {};
  }
  // Checked before the buffer is filled, so a file of another size is refused without reading its
  // contents.
  if (info.st_size != static_cast<off_t>(core::kDayStateBytes)) {
    file.refusal = WrongSize(info.st_size);
    return {};
  }
  // One byte more than a day tells a file that grew while it was read.
  std::vector<std::uint8_t> bytes(core::kDayStateBytes + 1);
  const ssize_t got = platform::ReadAll(fd.Get(), bytes);
  if (got < 0) {
    file.refusal = UnreadableText(errno, info.st_size);
    return {};
  }
  // The length is what was really read. ReadDayFile compares it with the size of a day and so
  // refuses a file that shrank or grew after fstat.
  bytes.resize(static_cast<std::size_t>(got));
  return bytes;
}

}  // namespace

bool IsDayFileName(const std::string& name) {
  if (name.size() < 4) return false;
  std::string extension = name.substr(name.size() - 4);
  // Only the ASCII letters a to z are raised, so the result does not depend on the locale.
  for (char& c : extension) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return extension == ".KV2";
}

std::vector<DayFile> ListDayFiles(const std::vector<std::filesystem::path>& arguments,
                                  std::vector<std::string>& notes) {
  std::vector<DayFile> files;
  for (const std::filesystem::path& argument : arguments) {
    // Whatever is not a folder becomes an entry without a look at its extension or existence; a
    // missing file gets its reason later, when it is read.
    if (!platform::IsHostDirectory(argument)) {
      files.push_back({argument, ShownText(argument.filename().string()), "", {}, {}});
      continue;
    }
    const platform::HostDirectoryListing listing = platform::ListHostDirectory(argument);
    if (listing.error != 0) {
      files.push_back(Unlisted(argument, listing.error));
      continue;
    }
    std::size_t found = 0;
    for (const std::string& name : listing.fileNames) {
      if (!IsDayFileName(name)) continue;
      files.push_back({argument / name, ShownText(name), "", {}, {}});
      ++found;
    }
    if (found == 0)
      notes.push_back("keine Tagesdateien (*.KV2) in " + ShownText(argument.string()));
  }
  // Has to wait until the arguments have been gone through, since files of the same name can come
  // from different folders.
  NameRepeatedFiles(files);
  return files;
}

void ReadDayFile(DayFile& file) {
  const std::vector<std::uint8_t> bytes = ReadImage(file);
  // Asked before the length: ReadImage returns no bytes on failure, and the size check would
  // replace its reason with a wrong size.
  if (!file.Accepted()) return;
  if (bytes.size() != core::kDayStateBytes) {
    file.refusal = WrongSize(static_cast<std::int64_t>(bytes.size()));
    return;
  }
  const core::DayImageCheck check = core::DecodeDayStateChecked(bytes, file.day);
  if (!check.Accepted()) {
    file.refusal = RefusalText(check);
    return;
  }
  CheckDecodedDay(file);
}

void CheckDecodedDay(DayFile& file) {
  // The tables come first because the plausibility limits are derived from the built-in ones. The
  // assignment replaces any earlier refusal.
  file.refusal = EditedTablesText(file.day);
  if (file.Accepted()) file.refusal = CheckDayPlausibility(file.day);
}

void ReadDayFiles(
    std::vector<DayFile>& files,
    const std::function<void(std::size_t, std::size_t, const std::string&)>& reading) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    DayFile& file = files[i];
    if (reading) reading(i + 1, files.size(), file.name);
    if (!file.Accepted()) continue;
    // A day other than the zero record came with its entry. Its path is not opened here and it
    // skips the duplicate search.
    if (file.day != core::DayState{}) {
      CheckDecodedDay(file);
      continue;
    }
    ReadDayFile(file);
    // An identity of zeros means that the file was not opened. Without this line two missing files
    // would count as the same file.
    if (file.identity == FileIdentity{}) continue;
    for (std::size_t j = 0; j < i; ++j) {
      if (files[j].identity != file.identity) continue;
      // Replaces even a reason that reading has just given, and names the first earlier entry with
      // the same identity, whether that one was accepted or not.
      file.refusal =
          files[j].path == file.path ? "zweimal angegeben" : "dieselbe Datei wie " + files[j].name;
      break;
    }
  }
}

std::string RefusalText(const core::DayImageCheck& check) {
  using Fault = core::DayImageFault;
  switch (check.fault) {
    case Fault::kNone:
      return "";
    case Fault::kImageSize:
      return WrongSize(check.value);
    case Fault::kStringLength:
      return "Textlänge " + std::to_string(check.value) + " in " + std::string(check.field) +
             " ungültig";
    case Fault::kHour:
      return Invalid("Stunde", check.value);
    case Fault::kSelectedPlant:
      return Invalid("gewähltes Kraftwerk", check.value);
    case Fault::kAutoPlant:
      return Invalid("Regelkraftwerk", check.value);
    case Fault::kAutoPlantUsed:
      return Invalid("zuletzt regelndes Kraftwerk", check.value);
    case Fault::kSelectStep:
      return Invalid("Auswahlschritt", check.value);
  }
  // Reached only by a fault value that has no case above.
  return "ungültig";
}

std::string UnreadableText(int error, std::int64_t size) {
  std::string why;
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      why = "nicht gefunden";
      break;
    case EACCES:
    case EPERM:
      why = "keine Berechtigung";
      break;
    case EISDIR:
      why = "ist ein Ordner";
      break;
    case EFBIG:
      why = "zu groß (" + std::to_string(size) + " Bytes)";
      break;
    case EIO:
      why = "Lesefehler";
      break;
    default:
      why = std::strerror(error);
      break;
  }
  return "nicht lesbar: " + why;
}

}  // namespace evaluation
