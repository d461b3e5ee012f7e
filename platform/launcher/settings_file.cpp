/*
 * Finds settings files and turns their lines into the strings a command line would give.
 * ReadSettingsFiles takes paths such as SettingsFiles builds and hands the text of each existing
 * file to ParseSettings, which cuts a line at '=' and has the launch-option parser test the
 * result. The options keep the order of the files and of their lines. The first error ends the
 * whole reading: the caller gets nullopt and no partial list.
 */
#include "platform/launcher/settings_file.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <system_error>

#include "platform/launcher/launch_options.h"

namespace platform {
namespace {

// The files are read as binary and split at line feeds, so a line ended by CR LF still carries its
// carriage return here.
constexpr std::string_view kBlanks = " \t\r";

// The result is a view into text and must not outlive it. " seed = 42" gives first = 1 and the
// nine characters from there; a text of blanks alone gives an empty view.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Options that only a person at the command line gives.
bool CommandLineOnly(std::string_view key) {
  return key == "help" || key == "version";
}

// "mute = ja" is --mute, "mute = nein" nothing; nullopt for another value.
std::optional<bool> Switch(std::string_view value) {
  for (const std::string_view yes : {"ja", "yes", "true", "1", "an", "on"}) {
    if (value == yes) return true;
  }
  for (const std::string_view no : {"nein", "no", "false", "0", "aus", "off"}) {
    if (value == no) return false;
  }
  return std::nullopt;
}

bool Fail(std::string& error, const std::string& where, const std::string& german,
          const std::string& english) {
  error = where + ": " + german + " / " + english;
  return false;
}

}  // namespace

std::vector<std::filesystem::path> SettingsFiles(const char* xdgConfigHome, const char* home) {
  std::vector<std::filesystem::path> files{"/etc/kalvanor/kalvanor.conf"};
  // A relative $XDG_CONFIG_HOME is ignored, as the XDG rules ask, and the home directory is used
  // instead; with neither, the system's file stands alone.
  if (xdgConfigHome != nullptr && *xdgConfigHome == '/') {
    files.push_back(std::filesystem::path(xdgConfigHome) / "kalvanor" / "kalvanor.conf");
  } else if (home != nullptr && *home != '\0') {
    files.push_back(std::filesystem::path(home) / ".config" / "kalvanor" / "kalvanor.conf");
  }
  return files;
}

std::optional<std::vector<std::string>> ParseSettings(const std::string& text,
                                                      const std::string& fileName,
                                                      const std::filesystem::path& startDirectory,
                                                      std::string& error) {
  std::vector<std::string> options;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    const std::string where = fileName + ", Zeile/line " + std::to_string(number);
    const std::string_view content = Trimmed(line);
    // '#' counts only at the start of a line: in "seed = 42 # x" the value is "42 # x".
    if (content.empty() || content.front() == '#') continue;
    // The first '=' splits the line, so a value may itself contain more of them, as a printer
    // command can.
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) {
      Fail(error, where, "erwartet „Name = Wert“", "expected 'name = value'");
      return std::nullopt;
    }
    const std::string key(Trimmed(content.substr(0, equals)));
    const std::string value(Trimmed(content.substr(equals + 1)));
    // A key is written without dashes; "--seed" would otherwise become "----seed" below.
    if (key.empty() || key.starts_with("-") || CommandLineOnly(key)) {
      Fail(error, where, "unbekannte Einstellung „" + key + "“", "unknown setting '" + key + "'");
      return std::nullopt;
    }
    std::string option = "--" + key;
    if (!IsLaunchOptionName(option)) {
      Fail(error, where, "unbekannte Einstellung „" + key + "“", "unknown setting '" + key + "'");
      return std::nullopt;
    }
    if (key == "mute") {
      const std::optional<bool> on = Switch(value);
      if (!on) {
        Fail(error, where, "mute braucht ja oder nein", "mute needs yes or no");
        return std::nullopt;
      }
      if (!*on) continue;
    } else {
      option += "=" + value;
    }
    // The option parser judges each setting alone, so that its error names the line.
    std::string why;
    if (!ParseLaunchOptions({option}, startDirectory, why)) {
      error = where + ": " + why;
      return std::nullopt;
    }
    options.push_back(std::move(option));
  }
  return options;
}

std::optional<std::vector<std::string>> ReadSettingsFiles(
    const std::vector<std::filesystem::path>& files, const std::filesystem::path& startDirectory,
    std::string& error) {
  std::vector<std::string> options;
  for (const std::filesystem::path& file : files) {
    std::error_code code;
    // A path whose existence cannot be determined is passed over like a missing one.
    if (!std::filesystem::exists(file, code)) continue;
    std::ifstream in(file, std::ios::binary);
    // Opening a directory as a stream can succeed on some hosts, so the kind of file is tested
    // too.
    if (!in || !std::filesystem::is_regular_file(file, code)) {
      Fail(error, file.string(), "nicht lesbar", "cannot be read");
      return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto fileOptions = ParseSettings(text, file.string(), startDirectory, error);
    if (!fileOptions) return std::nullopt;
    options.insert(options.end(), fileOptions->begin(), fileOptions->end());
  }
  return options;
}

}  // namespace platform
