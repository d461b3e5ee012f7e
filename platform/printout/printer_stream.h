// Reads the byte stream that goes to the dot-matrix printer as an ESC/P printer would: the
// initialisation, the line spacing, the bit-image graphics commands and the line controls.
// What it does not know it reports, so that a picture of the printout can say so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::printout {

inline constexpr std::uint8_t kEsc = 27;
inline constexpr std::uint8_t kBellCode = 7;
inline constexpr std::uint8_t kLineFeedCode = 10;
inline constexpr std::uint8_t kCarriageReturnCode = 13;

// A bit-image density: columns per inch and dots per column (8 or 24).
struct BitImageMode {
  int dpi = 0;
  int dots = 8;
  bool operator==(const BitImageMode&) const = default;
};

// The density of ESC * m, or nothing for a value of m that the printer does not know.
std::optional<BitImageMode> BitImageModeOf(std::uint8_t m);

enum class LineSpacingUnit {
  kSpacingStep,  // ESC 3 n: n/216 inch on 9 needles, n/180 inch on 24 needles
  kSpacingLine,  // ESC A n: n/72 inch on 9 needles, n/60 inch on 24 needles
  kInchParts,    // ESC 0 and ESC 2: amount in 1/2160 inch on every printer
};

struct PrinterCommand {
  enum class Kind {
    kInitialise,      // ESC @
    kLineSpacing,     // ESC 3 n, ESC A n, ESC 0, ESC 2
    kBitImage,        // ESC K, L, Y, Z, ESC * m: columns of 1 or 3 bytes
    kCarriageReturn,  // 13
    kLineFeed,        // 10
    kBell,            // 7
    kText,            // a printable character; not drawn
    kUnread,          // a code the reader does not know; what it skipped is in `what`
  };
  Kind kind = Kind::kUnread;
  std::size_t offset = 0;  // of the command's first byte in the stream
  int amount = 0;          // line spacing
  LineSpacingUnit unit = LineSpacingUnit::kSpacingStep;
  BitImageMode mode;
  std::vector<std::uint8_t> columns;  // bit-image data, column by column
  std::string what;
};

// A state machine over the stream: each byte in appends the commands it finishes to out.
class PrinterStreamParser {
 public:
  void Take(std::uint8_t byte, std::vector<PrinterCommand>& out);
  // The stream has ended: a command still waiting for bytes comes back as unread.
  void Finish(std::vector<PrinterCommand>& out);

 private:
  enum class State {
    kPlain,
    kAfterEsc,
    kParameter,   // ESC 3, ESC A: one byte
    kDensity,     // ESC *: the density byte
    kCountLow,    // bit image: n1
    kCountHigh,   // bit image: n2
    kColumnData,  // bit image: n x (1 or 3) bytes
    kSkipToLineEnd,
  };

  void TakePlain(std::uint8_t byte, std::vector<PrinterCommand>& out);
  void TakeAfterEsc(std::uint8_t byte, std::vector<PrinterCommand>& out);
  void TakeDensity(std::uint8_t byte);
  void TakeCount(std::uint8_t byte, std::vector<PrinterCommand>& out);
  void TakeSkipped(std::uint8_t byte, std::vector<PrinterCommand>& out);
  void Start(PrinterCommand::Kind kind);
  void Done(std::vector<PrinterCommand>& out);
  // An unknown code: the bytes up to the next carriage return are skipped.
  void SkipToLineEnd(std::string what);

  State state_ = State::kPlain;
  std::size_t position_ = 0;  // offset of the byte being taken
  std::uint8_t code_ = 0;     // the code after ESC
  std::size_t dataBytes_ = 0;
  PrinterCommand pending_;
};

// The whole stream at once.
std::vector<PrinterCommand> ParsePrinterStream(const std::vector<std::uint8_t>& bytes);

}  // namespace platform::printout
