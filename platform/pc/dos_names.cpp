/*
 * Checks 8.3 names, matches them against wildcard masks and recognises device names, working on
 * strings alone. DosName and MaskPart accept the same characters through IsDosCharacter and both
 * produce upper case, so case plays no part in a match. MatchesMask expects a name in the form
 * DosName returns, and CheckFileName turns the verdict of DosName into a DOS error code.
 */
#include "platform/pc/dos_names.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/pc/pc.h"

namespace platform {
namespace {

constexpr std::size_t kNameLength = 8;
constexpr std::size_t kExtensionLength = 3;
constexpr std::string_view kSpecialCharacters = "!#$%&'()-@^_`{}~";

bool IsDosCharacter(char c) {
  // std::isalnum is undefined for a negative char, hence the cast. The 0x80 limit keeps out
  // letters that a locale might add above ASCII.
  const auto u = static_cast<unsigned char>(c);
  return u < 0x80 && (std::isalnum(u) || kSpecialCharacters.find(c) != std::string_view::npos);
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// One part of a mask (name or extension) as a fixed-width pattern of characters and '?'.
std::optional<std::string> MaskPart(std::string_view part, std::size_t width) {
  std::string pattern(width, ' ');
  std::size_t at = 0;
  for (char c : part) {
    if (c == '*') {
      std::fill(pattern.begin() + static_cast<std::ptrdiff_t>(at), pattern.end(), '?');
      return pattern;
    }
    if (c != '?' && !IsDosCharacter(c)) return std::nullopt;
    // Characters past the width are still checked but then dropped, so LONGFILENAME gives the
    // pattern LONGFILE.
    if (at < width) pattern[at++] = c == '?' ? '?' : static_cast<char>(std::toupper(c));
  }
  return pattern;
}

// The name or extension of a valid 8.3 name padded with blanks.
std::string NamePart(std::string_view part, std::size_t width) {
  std::string padded(part);
  padded.resize(width, ' ');
  return padded;
}

bool PartMatches(const std::string& pattern, const std::string& name) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Blank padding counts as a character, so A? takes both A and AB, while the pattern A takes A
    // alone.
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> DosName(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (base.empty() || base.size() > kNameLength || extension.size() > kExtensionLength) {
    return std::nullopt;
  }
  if (dot != std::string_view::npos && extension.empty()) return std::nullopt;
  // This also refuses a second dot: A.B.C has the extension B.C, and a dot is no DOS character.
  if (!std::all_of(base.begin(), base.end(), IsDosCharacter) ||
      !std::all_of(extension.begin(), extension.end(), IsDosCharacter)) {
    return std::nullopt;
  }
  return Upper(name);
}

std::optional<bool> MatchesMask(std::string_view mask, std::string_view dosName) {
  const std::size_t maskDot = mask.find('.');
  if (mask.empty() || (maskDot != std::string_view::npos &&
                       mask.find('.', maskDot + 1) != std::string_view::npos)) {
    return std::nullopt;
  }
  const auto maskName = MaskPart(mask.substr(0, maskDot), kNameLength);
  const auto maskExtension =
      MaskPart(maskDot == std::string_view::npos ? std::string_view{} : mask.substr(maskDot + 1),
               kExtensionLength);
  // A bad mask is kept apart from a mismatch, so a plain truth test of the result only tells that
  // the mask was valid.
  if (!maskName || !maskExtension) return std::nullopt;
  const std::size_t dot = dosName.find('.');
  const std::string name = NamePart(dosName.substr(0, dot), kNameLength);
  const std::string extension =
      NamePart(dot == std::string_view::npos ? std::string_view{} : dosName.substr(dot + 1),
               kExtensionLength);
  return PartMatches(*maskName, name) && PartMatches(*maskExtension, extension);
}

DosDevice DeviceOf(std::string_view name) {
  const std::string base = Upper(name.substr(0, name.find('.')));
  if (base == "LPT1" || base == "PRN") return DosDevice::kPrinter;
  if (base == "NUL") return DosDevice::kNul;
  static constexpr std::array<std::string_view, 8> kUnavailable = {"CON",  "AUX",  "COM1", "COM2",
                                                                   "COM3", "COM4", "LPT2", "LPT3"};
  if (std::find(kUnavailable.begin(), kUnavailable.end(), base) != kUnavailable.end()) {
    return DosDevice::kUnavailable;
  }
  return DosDevice::kNone;
}

int CheckFileName(std::string_view name) {
  // Tested before the 8.3 form so that A:X gives path not found. Device names such as NUL pass as
  // usable, and only DeviceOf tells them apart.
  if (name.find_first_of("/\\:") != std::string_view::npos ||
      name.find("..") != std::string_view::npos) {
    return dos_error::kPathNotFound;
  }
  return DosName(name) ? dos_error::kNone : dos_error::kFileNotFound;
}

}  // namespace platform
