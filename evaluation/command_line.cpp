/*
 * Turns the program's arguments into an EvaluationOptions value and holds the version and help
 * texts. ParseCommandLine walks the arguments once, sorting them into options and inputs;
 * TakeOption handles one option and uses TakeValue to split the "--name=value" form. The first
 * wrong option ends the parse with a German message in `error` and no options at all, so a
 * half-filled result never reaches the caller. Inputs are collected as plain strings here, without
 * looking at the disk.
 */
#include "evaluation/command_line.h"

#include <charconv>
#include <string_view>

namespace evaluation {

// CMake's project version, handed to this file by the build.
const char* const kVersion = "evaluation " KV_VERSION "\n";

// Laid out as the simulator's --help: German, then English, options from column 26.
const char* const kUsage =
    "evaluation " KV_VERSION
    "\n"
    "\n"
    "Aufruf / usage: evaluation [--OPTION=WERT/VALUE ...] DATEI.KV2... | ORDNER...\n"
    "\n"
    "KALVANOR: die Tagesdateien einer Klasse ausgewertet, jede neben dem besten Plan\n"
    "für ihren Tag: Kosten, Über- und Unterdeckung und der Abstand zum Optimum.\n"
    "KALVANOR: a class's day files evaluated, each beside the best plan for its day:\n"
    "cost, surplus and shortfall, and the distance to the optimum.\n"
    "\n"
    "DATEI.KV2: eine Tagesdatei; ORDNER: alle Tagesdateien darin (*.KV2, jede\n"
    "  Schreibweise).\n"
    "  FILE.KV2: a day file; FOLDER: every day file in it (*.KV2, in any case).\n"
    "\n"
    "Optionen / options:\n"
    "  --csv=FILE              die Ergebnisse als CSV-Datei, eine Zeile je Datei,\n"
    "                          dahinter ein Blatt mit jeder Stunde; - für die\n"
    "                          Standardausgabe\n"
    "                          the results as a CSV file, one row per file, then a\n"
    "                          sheet of every hour; - for standard output\n"
    "  --csv-format=de|en      de (Standard): \";\", Dezimalkomma; en: \",\", Punkt\n"
    "                          de (default): \";\", decimal comma; en: \",\", point\n"
    "  --pdf=FILE              ein Klassenbericht als PDF (A4): die Rangliste, dann\n"
    "                          je Tag eine Seite Diagramme und eine Seite\n"
    "                          Nachbesprechung; - für die Standardausgabe\n"
    "                          a class report as a PDF (A4): the ranking, then for\n"
    "                          each day a page of charts and a page of debrief;\n"
    "                          - for standard output\n"
    "  --details               nach der Tabelle für jeden Tag, wo er gegenüber dem\n"
    "                          besten Plan verlor\n"
    "                          after the table, for each day where it lost against\n"
    "                          the best plan\n"
    "  --wide                  die Tabelle mit allen Spalten, sonst 80 Zeichen breit\n"
    "                          the table with every column, else 80 characters wide\n"
    "  --plan=DIR              der beste Plan jedes Tages als Tagesdatei, die der\n"
    "                          Simulator lädt (vorhandene Dateien bleiben); nie\n"
    "                          der Ordner der Tagesdateien\n"
    "                          the best plan of each day as a day file that the\n"
    "                          simulator loads (existing files are kept);\n"
    "                          never the folder of the day files\n"
    "  --threads=N             N Threads für die besten Pläne (Standard: je einer\n"
    "                          für jeden Prozessor, den das Programm nutzen darf)\n"
    "                          N threads for the best plans (default: one for each\n"
    "                          processor the program may use)\n"
    "  --help                  diese Hilfe\n"
    "                          this help\n"
    "  --version               Programmname und Version\n"
    "                          program name and version\n"
    "\n"
    "Exit-Code 0: alle Dateien gelesen; 1: Dateien abgewiesen, keine ausgewertet\n"
    "oder ein Bericht nicht geschrieben; 2: falscher Aufruf.\n"
    "Exit code 0: every file read; 1: files refused, none evaluated or a report not\n"
    "written; 2: wrong command line.\n";

namespace {

// Matches "name=value" and copies what follows the first "=" after the name; `value` is left alone
// when there is no match. An empty value still counts as a match, and TakeOption deals with it.
bool TakeValue(std::string_view arg, std::string_view name, std::string& value) {
  // The character right after the name must be "=", so "--csv-format=de" does not match "--csv":
  // its sixth character is "-". That lets TakeOption test the names in any order. The size test
  // comes first so that "--csv" alone is not read past its end.
  if (!arg.starts_with(name) || arg.size() <= name.size() || arg[name.size()] != '=') {
    return false;
  }
  value = std::string(arg.substr(name.size() + 1));
  return true;
}

// One option: false with `error` set when it is wrong.
bool TakeOption(std::string_view arg, EvaluationOptions& options, std::string& error) {
  // Stays empty for the options without a value, which the check at the end relies on.
  std::string value;
  if (arg == "--help" || arg == "-h") {
    options.help = true;
  } else if (arg == "--version") {
    options.version = true;
  } else if (arg == "--wide") {
    options.wide = true;
  } else if (arg == "--details") {
    options.details = true;
  } else if (TakeValue(arg, "--csv", value)) {
    options.csvFile = value;
  } else if (TakeValue(arg, "--pdf", value)) {
    options.pdfFile = value;
  } else if (TakeValue(arg, "--plan", value)) {
    options.planFolder = value;
  } else if (TakeValue(arg, "--threads", value)) {
    constexpr unsigned kMostThreads = 1024;
    unsigned threads = 0;
    // Parsing for an unsigned type accepts no sign and no leading blank, so "-1", "+4" and " 8"
    // fail.
    const auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), threads);
    // The end must be the end of the text, otherwise "8x" would pass as 8. Numbers too large for
    // the type arrive as a failure, and an empty value does too.
    if (failure != std::errc() || end != value.data() + value.size() || threads < 1 ||
        threads > kMostThreads) {
      error = "--threads braucht eine Zahl von 1 bis 1024, nicht \"" + value + "\"";
      return false;
    }
    options.threads = threads;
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
  // Catches "--csv=", "--pdf=" and "--plan=", whose empty value was already stored; the caller
  // drops the options on failure. "--wide" also has an empty value but no "=" at its end, so it
  // passes.
  if (!value.empty() || !arg.ends_with('=')) return true;
  error = std::string(arg) + " braucht einen Wert";
  return false;
}

}  // namespace

// Options and inputs may be mixed in any order. A repeated option with a value keeps the last one,
// while inputs add up in the order given. `error` is written only when nullopt is returned.
std::optional<EvaluationOptions> ParseCommandLine(const std::vector<std::string>& args,
                                                  std::string& error) {
  EvaluationOptions options;
  bool optionsEnded = false;
  for (const std::string& arg : args) {
    // Only the first "--" is a separator; a second one is taken as an input. After it, names that
    // begin with "-" can be given as inputs.
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && arg.starts_with('-') && arg != "-") {
      if (!TakeOption(arg, options, error)) return std::nullopt;
    } else {
      options.inputs.emplace_back(arg);
    }
  }
  // Checked after the loop, so help or version needs no input, yet a wrong option beside "--help"
  // is still an error.
  if (options.help || options.version) return options;
  if (options.inputs.empty()) {
    error = "keine Tagesdatei und kein Ordner angegeben";
    return std::nullopt;
  }
  return options;
}

}  // namespace evaluation
