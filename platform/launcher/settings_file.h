// A school's launch options in a settings file: one option a line, "seed = 42" for --seed=42,
// blank lines and lines beginning with '#' ignored.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The settings files in the order they are read: the system's, then the user's
// ($XDG_CONFIG_HOME/kalvanor/kalvanor.conf, else ~/.config/kalvanor/kalvanor.conf). Later files
// and then the command line win.
std::vector<std::filesystem::path> SettingsFiles(const char* xdgConfigHome, const char* home);

// The options of one file's text, as a command line gives them ("--seed=42", "--mute").
// nullopt with the reason in error (German and English, naming the file and line) for a line
// that is not "key = value", an unknown key or a value the option refuses.
std::optional<std::vector<std::string>> ParseSettings(const std::string& text,
                                                      const std::string& fileName,
                                                      const std::filesystem::path& startDirectory,
                                                      std::string& error);

// The options of every settings file that exists, in order; a file that exists but cannot be
// read is an error.
std::optional<std::vector<std::string>> ReadSettingsFiles(
    const std::vector<std::filesystem::path>& files, const std::filesystem::path& startDirectory,
    std::string& error);

}  // namespace platform
