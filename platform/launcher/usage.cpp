/*
 * Builds the texts of --help and --version from a fixed table of options and from what the build
 * switched on. UsageText starts with the line of VersionText, adds the program's own usage and
 * description, then the front ends, and then sends the German and the English text of each option
 * that applies to the program through Wrapped. Widths are counted in display columns rather than
 * bytes, because the German texts hold umlauts, which take two bytes each in UTF-8.
 */
#include "platform/launcher/usage.h"

#include <algorithm>
#include <utility>

#include "common/utf8.h"
#include "platform/launcher/front_end_names.h"
#include "platform/launcher/launch_options.h"

namespace platform {
namespace {

// CMake's project version, handed to this file by the build.
constexpr std::string_view kVersion = KV_VERSION;

// The part before '=' has a meaning: UsageText cuts it off and asks DayOption about it.
// KV_FRONT_END_NAMES is joined to its neighbour by the compiler, so it has to be a string literal.
constexpr OptionHelp kOptions[] = {
    {"--frontend=NAME", KV_FRONT_END_NAMES " (siehe oben)", KV_FRONT_END_NAMES " (see above)"},
    {"--seed=N", "feste Zufallszahlen: ein Lauf lässt sich genau wiederholen",
     "fixed random numbers: a run can be repeated exactly"},
    {"--adapter=NAME",
     "Grafikkarte des PCs: none, cga, mcga, ega, ega64, egamono, ibm8514, herc, att400, vga, "
     "pc3270",
     "the PC's graphics adapter (default vga)"},
    {"--drive-X=DIR", "X = a bis d: Laufwerk X: auf einem Verzeichnis (C: sonst der Start)",
     "X = a to d: drive X: on a directory (C: is the start directory unless mapped)"},
    {"--start-drive=X", "das Laufwerk beim Start (Standard C)",
     "the drive current at the start (default C)"},
    {"--free-space-X=N", "freier Platz von Laufwerk X: in Bytes (-1: nicht lesbar)",
     "free space of drive X: in bytes (-1: cannot be read)"},
    {"--printer=FILE", "Datei für die Bytes an LPT1 (Standard LPT1.PRN), dazu PNG und PDF",
     "file for the bytes sent to LPT1 (default LPT1.PRN), with a PNG and a PDF"},
    {"--printer-command=CMD", "die Bytes an LPT1 an einen Befehl, z. B. 'lp -o raw'",
     "send the bytes for LPT1 to a command, e.g. 'lp -o raw'"},
    {"--printer-status=LIST", "Antworten des Druckers für Tests, z. B. offline,ready",
     "the printer port's answers for tests, e.g. offline,ready"},
    {"--mute", "ohne Ton: der Lautsprecher wird nur angezeigt (im Fenster: F12)",
     "no sound: the speaker is only shown (in the window: F12)"},
    {"--speaker-log=FILE", "die Töne des Lautsprechers als Zeilen 'ms hz'",
     "the speaker's sounds as lines 'ms hz'"},
    {"--journal=DIR",
     "Ordner der eigenen Kopie des Tages (Standard ~/.local/share/kalvanor, headless keiner; "
     "none: keiner)",
     "folder of the simulator's own copy of the day (default ~/.local/share/kalvanor, headless "
     "none; none: no copy)"},
    {"--keys=FILE", "headless: die Tasten (Standard: Standardeingabe)",
     "headless: the keys to type (default: standard input)"},
    {"--screens=DIR", "headless: jeder Bildschirm beim Warten auf eine Taste als Datei",
     "headless: the screen at every wait for a key as files"},
    {"--help", "diese Hilfe", "this help"},
    {"--version", "Programmname und Version", "program name and version"},
};

// The longest options here have 21 characters; with the indent of 2 they end at column 23, which
// leaves three blanks before the text at column 26.
constexpr std::size_t kOptionColumn = 26;
constexpr std::size_t kLineWidth = 79;

// Text after a start of line (the option, or only the indent), wrapped at blanks so that no
// line is wider than kLineWidth; later lines begin at the option column.
std::string Wrapped(std::string line, std::string_view text) {
  // A line wider than the option column already holds a word. Only then is a blank put before the
  // next word or the line broken, so a word too long for any line stands alone on its own line
  // instead of causing endless breaks. A line of 70 columns takes a word of 8 (70 + 1 + 8 = 79),
  // but a word of 9 goes to the next line.
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    if (DisplayWidth(line) > kOptionColumn &&
        DisplayWidth(line) + 1 + DisplayWidth(word) > kLineWidth) {
      out += line + "\n";
      line.assign(kOptionColumn, ' ');
    } else if (DisplayWidth(line) > kOptionColumn) {
      line += ' ';
    }
    line += word;
    // After the last word this is one past the end of text, which ends the loop.
    start = end + 1;
  }
  return out + line + "\n";
}

// Adjacent literals form one string, so the preprocessor can leave out a front end without any
// code. The headless one stands outside the conditions and is always listed.
constexpr std::string_view kFrontEnds =
    "Oberflächen / front ends (--frontend=NAME):\n"
#ifdef KV_WITH_TERMINAL
    "  terminal   im Terminal, in dem es startet (Standard an einem Terminal)\n"
    "             in the terminal it was started in (the default on a terminal)\n"
#endif
#ifdef KV_WITH_WINDOW
    "  window     ein eigenes Fenster (SDL2) mit Ton\n"
    "             a window of its own (SDL2) with sound\n"
#endif
    "  headless   kein Bildschirm: Tasten aus einem Skript, Bildschirme in Dateien\n"
    "             no screen: keys from a script, screens written to files\n";

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const OptionHelp> FrontEndOptionHelp() {
  return kOptions;
}

std::string UsageText(const ProgramInfo& program) {
  std::string text = VersionText(program);
  text += "\nAufruf / usage: ";
  text += program.name;
  if (!program.arguments.empty()) {
    text += ' ';
    text += program.arguments;
  }
  text += " [--OPTION=WERT/VALUE ...]\n\n";
  text += program.about;
  text += "\n";
  text += kFrontEnds;
  text += "\nOptionen / options:\n";
  for (const OptionHelp& option : kOptions) {
    // "--seed=N" is asked about as "--seed"; "--mute" has no '=', so find gives npos and substr
    // keeps the whole name.
    if (!program.playsDay && DayOption(option.option.substr(0, option.option.find('=')))) continue;
    std::string line(2, ' ');
    line += option.option;
    // Pads to the option column, or adds one blank if an option should ever reach it. Counting
    // bytes is enough because the option names are ASCII.
    line.resize(std::max(kOptionColumn, line.size() + 1), ' ');
    text += Wrapped(std::move(line), option.german);
    // The English text starts from a bare indent, so it stands on lines of its own under the
    // German.
    text += Wrapped(std::string(kOptionColumn, ' '), option.english);
  }
  // Only a program that plays a day takes the settings files.
  if (program.playsDay) {
    text +=
        "\nEinstellungen einer Schule: /etc/kalvanor/kalvanor.conf, dann\n"
        "$XDG_CONFIG_HOME/kalvanor/kalvanor.conf, je Zeile eine Option ohne --, z. B.\n"
        "\"seed = 42\"; die Befehlszeile hat das letzte Wort.\n"
        "A school's settings: /etc/kalvanor/kalvanor.conf, then\n"
        "$XDG_CONFIG_HOME/kalvanor/kalvanor.conf, one option a line without --, e.g.\n"
        "\"seed = 42\"; the command line has the last word.\n";
  }
  text +=
      "\nUnbekannte Optionen beenden das Programm mit dem Code 2.\n"
      "Unknown options end the program with exit code 2.\n";
  return text;
}

std::string VersionText(const ProgramInfo& program) {
  std::string text(program.name);
  text += ' ';
  text += kVersion;
  text += '\n';
  return text;
}

}  // namespace platform
