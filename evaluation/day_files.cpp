#include "evaluation/day_files.h"

#include <cerrno>
#include <cstring>

#include "platform/host/host_files.h"

namespace evaluation {
namespace {

std::string Invalid(const std::string& what, long value) {
  return what + " " + std::to_string(value) + " ungültig";
}

DayFile Unlisted(const std::filesystem::path& folder, int error) {
  DayFile entry;
  entry.path = folder;
  entry.name = folder.string();
  entry.refusal = "Ordner " + UnreadableText(error, 0);
  return entry;
}

}  // namespace

bool IsDayFileName(const std::string& name) {
  if (name.size() < 4) return false;
  std::string extension = name.substr(name.size() - 4);
  for (char& c : extension) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return extension == ".KV2";
}

std::vector<DayFile> ListDayFiles(const std::vector<std::filesystem::path>& arguments,
                                  std::vector<std::string>& notes) {
  std::vector<DayFile> files;
  for (const std::filesystem::path& argument : arguments) {
    if (!platform::IsHostDirectory(argument)) {
      files.push_back({argument, argument.filename().string(), "", {}});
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
      files.push_back({argument / name, name, "", {}});
      ++found;
    }
    if (found == 0) notes.push_back("keine Tagesdateien (*.KV2) in " + argument.string());
  }
  return files;
}

void ReadDayFile(DayFile& file) {
  const platform::HostFileContents contents = platform::ReadHostFile(file.path);
  if (contents.error != 0) {
    file.refusal = UnreadableText(contents.error, contents.size);
    return;
  }
  const core::DayImageCheck check = core::DecodeDayStateChecked(contents.bytes, file.day);
  if (!check.Accepted()) file.refusal = RefusalText(check);
}

std::string RefusalText(const core::DayImageCheck& check) {
  using Fault = core::DayImageFault;
  switch (check.fault) {
    case Fault::kNone:
      return "";
    case Fault::kImageSize:
      return "keine Tagesdatei: " + std::to_string(check.value) + " statt " +
             std::to_string(core::kDayStateBytes) + " Bytes";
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
