#include "evaluation/command_line.h"

#include <string_view>

namespace evaluation {

const char* const kVersion = "evaluation 3.4\n";

const char* const kUsage =
    "Aufruf: evaluation [OPTIONEN] DATEI.KV2… | ORDNER…\n"
    "Wertet die Tagesdateien einer Klasse aus: Kosten, Über- und Unterdeckung, der beste\n"
    "Plan für jeden Tag und der Abstand dazu. Ein Ordner steht für alle Tagesdateien darin.\n"
    "  --csv=DATEI          die Ergebnisse als CSV-Datei (eine Zeile je Datei)\n"
    "  --csv-format=de|en   de: \";\" und Dezimalkomma (Voreinstellung), en: \",\" und Punkt\n"
    "  --pdf=DATEI          ein Klassenbericht als PDF (A4): Rangliste, dann eine Seite je Tag\n"
    "  --plan=ORDNER        der beste Plan jedes Tages als Tagesdatei (vorhandene Dateien\n"
    "                       werden nie überschrieben)\n"
    "  --help, --version\n"
    "Exit-Code: 0 alle Dateien gelesen, 1 Dateien abgewiesen, 2 falscher Aufruf.\n"
    "\n"
    "Usage: evaluation [OPTIONS] FILE.KV2… | FOLDER…\n"
    "Evaluates a class's day files: cost, surplus and shortfall, the best plan for each day\n"
    "and the distance to it. A folder stands for every day file in it.\n"
    "  --csv=FILE           the results as a CSV file (one row per file)\n"
    "  --csv-format=de|en   de: \";\" and decimal comma (default), en: \",\" and point\n"
    "  --pdf=FILE           a class report as a PDF (A4): ranking, then one page per day\n"
    "  --plan=FOLDER        the best plan of each day as a day file (existing files are never\n"
    "                       overwritten)\n"
    "  --help, --version\n"
    "Exit code: 0 every file read, 1 files refused, 2 wrong command line.\n";

namespace {

bool TakeValue(std::string_view arg, std::string_view name, std::string& value) {
  if (!arg.starts_with(name) || arg.size() <= name.size() || arg[name.size()] != '=') {
    return false;
  }
  value = std::string(arg.substr(name.size() + 1));
  return true;
}

// One option: false with `error` set when it is wrong.
bool TakeOption(std::string_view arg, EvaluationOptions& options, std::string& error) {
  std::string value;
  if (arg == "--help" || arg == "-h") {
    options.help = true;
  } else if (arg == "--version") {
    options.version = true;
  } else if (TakeValue(arg, "--csv", value)) {
    options.csvFile = value;
  } else if (TakeValue(arg, "--pdf", value)) {
    options.pdfFile = value;
  } else if (TakeValue(arg, "--plan", value)) {
    options.planFolder = value;
  } else if (TakeValue(arg, "--csv-format", value)) {
    if (value == "de") {
      options.csvFormat = CsvFormat::kGerman;
    } else if (value == "en") {
      options.csvFormat = CsvFormat::kEnglish;
    } else {
      error = "--csv-format kennt de und en, nicht \"" + value + "\"";
      return false;
    }
  } else {
    error = "unbekannte Option " + std::string(arg);
    return false;
  }
  if (!value.empty() || !arg.ends_with('=')) return true;
  error = std::string(arg) + " braucht einen Wert";
  return false;
}

}  // namespace

std::optional<EvaluationOptions> ParseCommandLine(const std::vector<std::string>& args,
                                                  std::string& error) {
  EvaluationOptions options;
  bool optionsEnded = false;
  for (const std::string& arg : args) {
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && arg.starts_with('-') && arg != "-") {
      if (!TakeOption(arg, options, error)) return std::nullopt;
    } else {
      options.inputs.emplace_back(arg);
    }
  }
  if (options.help || options.version) return options;
  if (options.inputs.empty()) {
    error = "keine Tagesdatei und kein Ordner angegeben";
    return std::nullopt;
  }
  return options;
}

}  // namespace evaluation
