/*
 * Turns the command line into ServerOptions and holds the usage text. ParseServerOptions takes the
 * bare switches itself and splits any other argument into name and value for TakeOption; the first
 * error ends the parsing. What depends on several options, or on one being left out, is settled
 * after the last argument. An option given twice keeps its last value, and paths are stored
 * without a look at the disk.
 */
#include "classroom/options.h"

#include <cstdlib>
#include <string_view>

#include "common/parse_number.h"

namespace classroom {
namespace {

// Both bounds are allowed values. On failure out keeps what it had, so a default survives a
// refused value.
bool TakeNumber(std::string_view value, int low, int high, int& out) {
  const auto number = platform::ParseNumber<int>(value);
  if (!number || *number < low || *number > high) return false;
  out = *number;
  return true;
}

bool TakeOption(ServerOptions& options, std::string_view name, std::string_view value,
                std::string& error) {
  if (name == "--port") {
    // Read as an int first, so that 65536 is refused as out of range instead of wrapping to 0 in
    // the 16-bit field.
    int port = 0;
    // 0 takes a free port, which the start shows.
    if (!TakeNumber(value, 0, 65535, port)) {
      error = "--port braucht eine Zahl von 0 bis 65535";
      return false;
    }
    options.port = static_cast<std::uint16_t>(port);
  } else if (name == "--bind") {
    options.bind = value;
  } else if (name == "--data") {
    options.data = value;
  } else if (name == "--seed") {
    options.seed = platform::ParseNumber<std::uint64_t>(value);
    if (!options.seed) {
      error = "--seed braucht eine ganze Zahl";
      return false;
    }
  } else if (name == "--teacher-secret-file") {
    options.teacherSecretFile = value;
  } else if (name == "--web") {
    options.web = value;
  } else if (name == "--cert") {
    options.cert = value;
  } else if (name == "--key") {
    options.key = value;
  } else if (name == "--joins-per-minute") {
    if (!TakeNumber(value, 1, 100000, options.joinsPerMinute)) {
      error = "--joins-per-minute braucht eine Zahl von 1 bis 100000";
      return false;
    }
  } else if (name == "--connections-per-address") {
    if (!TakeNumber(value, 1, 4096, options.connectionsPerAddress)) {
      error = "--connections-per-address braucht eine Zahl von 1 bis 4096";
      return false;
    }
  } else if (name == "--threads") {
    if (!TakeNumber(value, 1, 1024, options.threads)) {
      error = "--threads braucht eine Zahl von 1 bis 1024";
      return false;
    }
  } else {
    error = "unbekannte Option " + std::string(name) + " (--help zeigt alle)";
    return false;
  }
  // Catches the options stored above without a check of their own. An empty --bind= would
  // otherwise mean every address of the machine, the opposite of naming one.
  if (value.empty()) {
    error = std::string(name) + " braucht einen Wert";
    return false;
  }
  return true;
}

}  // namespace

std::optional<ServerOptions> ParseServerOptions(const std::vector<std::string>& args,
                                                std::string& error) {
  ServerOptions options;
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after a switch, so a wrong argument next to --help still gives the error.
      options.help = true;
      continue;
    }
    if (arg == "--version") {
      options.version = true;
      continue;
    }
    if (arg == "--new-secret") {
      options.newSecret = true;
      continue;
    }
    // The first equals sign divides, so a value may hold more of them: --data=/srv/a=b gives the
    // name --data and the value /srv/a=b.
    const auto equals = arg.find('=');
    // rfind with position 0 only tests the beginning, so this asks whether the argument starts
    // with two dashes.
    if (arg.rfind("--", 0) != 0 || equals == std::string::npos) {
      error = "unbekannte Angabe " + arg + " (Optionen haben die Form --name=Wert)";
      return std::nullopt;
    }
    if (!TakeOption(options, std::string_view(arg).substr(0, equals),
                    std::string_view(arg).substr(equals + 1), error)) {
      return std::nullopt;
    }
  }
  // True when exactly one of the two is given; both or neither pass. It has to wait for the end of
  // the loop, as they may come in either order.
  if (options.cert.empty() != options.key.empty()) {
    error = "--cert und --key gehören zusammen";
    return std::nullopt;
  }
  if (options.data.empty()) options.data = DefaultDataDir();
  return options;
}

// A relative or empty XDG_DATA_HOME is ignored, as its specification asks. Without HOME the folder
// lies below the current directory, in ./.local/share.
std::filesystem::path DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  if (xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share";
  }
  return base / "kalvanor" / "classroom";
}

// The defaults in brackets, such as 8080, 60 and 128, are plain text here; change them together
// with those in ServerOptions.
std::string UsageText() {
  return "Aufruf: classroom [Optionen]\n"
         "Usage: classroom [options] (the class's server: pupils play in the browser, the\n"
         "teacher follows the class at /lehrkraft)\n\n"
         "Der Server der Klasse: die Schülerinnen und Schüler spielen den Tag im Browser,\n"
         "die Lehrkraft sieht die Klasse live unter /lehrkraft.\n\n"
         "  --port=N                   Port (8080)\n"
         "  --bind=ADRESSE             nur diese Adresse (sonst alle des Rechners)\n"
         "  --data=ORDNER              Ablage (sonst $XDG_DATA_HOME/kalvanor/classroom)\n"
         "  --seed=N                   Zufallszahlen der Runde (sonst gezogen)\n"
         "  --teacher-secret-file=DATEI  Geheimnis der Lehrkraft: erste Zeile der Datei\n"
         "  --new-secret               ein neues Geheimnis ziehen\n"
         "  --web=ORDNER               die Seiten des Simulators (build/web)\n"
         "  --cert=DATEI --key=DATEI   HTTPS mit Zertifikat und Schlüssel (PEM)\n"
         "  --joins-per-minute=N       Anmeldungen je Adresse und Minute (60)\n"
         "  --connections-per-address=N  Verbindungen je Adresse (128)\n"
         "  --threads=N                beste Pläne zugleich (Kerne weniger einer)\n"
         "  --version, --help\n";
}

}  // namespace classroom
