// The classroom server's command line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace classroom {

struct ServerOptions {
  std::uint16_t port = 8080;   // 0: a free one
  std::string bind;            // empty: every address of the machine
  std::filesystem::path data;  // the store's folder
  std::optional<std::uint64_t> seed;
  std::filesystem::path teacherSecretFile;
  bool newSecret = false;      // draw a new secret even when the store keeps one
  std::filesystem::path web;   // the simulator's pages (build/web)
  std::filesystem::path cert;  // HTTPS when both are given
  std::filesystem::path key;
  int joinsPerMinute = 60;  // per address
  int connectionsPerAddress = 128;
  int threads = 0;  // best plans at once; 0: the machine's cores less one
  bool help = false;
  bool version = false;
};

// The options, or a German message naming the wrong one in error.
std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args,
                                                std::string& error);

// $XDG_DATA_HOME/kalvanor/classroom, else ~/.local/share/kalvanor/classroom.
std::filesystem::path DefaultDataDir();

std::string UsageText();

}  // namespace classroom
