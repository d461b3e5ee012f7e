/*
 * Turns the printer's bytes into PrinterCommand records, one byte at a time. Take picks the
 * handler for state_; the handlers fill pending_, and Done appends it to out and returns to
 * kPlain. dataBytes_ has two uses: the size of a bit image's data, and the number of bytes skipped
 * after an unknown code. Finish has to follow the last byte, or a command still open there is
 * lost; ParsePrinterStream does both for a whole buffer.
 */
#include "platform/printout/printer_stream.h"

#include <array>

namespace platform::printout {

namespace {

using Kind = PrinterCommand::Kind;

// The fixed-density graphics commands of the 9-needle printers: ESC K, L, Y, Z.
std::optional<BitImageMode> FixedDensityOf(std::uint8_t code) {
  switch (code) {
    case 'K':
      return BitImageMode{60, 8};
    case 'L':
    case 'Y':
      return BitImageMode{120, 8};
    case 'Z':
      return BitImageMode{240, 8};
    default:
      return std::nullopt;
  }
}

std::string Decimal(std::uint8_t byte) {
  return std::to_string(static_cast<int>(byte));
}

}  // namespace

// The modes with 24 dots take three bytes a column, the others one; TakeCount derives the length
// of the data from this.
std::optional<BitImageMode> BitImageModeOf(std::uint8_t m) {
  struct Entry {
    std::uint8_t m;
    BitImageMode mode;
  };
  static constexpr std::array<Entry, 13> kModes{{
      {0, {60, 8}},
      {1, {120, 8}},
      {2, {120, 8}},
      {3, {240, 8}},
      {4, {80, 8}},
      {5, {72, 8}},
      {6, {90, 8}},
      {7, {144, 8}},
      {32, {60, 24}},
      {33, {120, 24}},
      {38, {90, 24}},
      {39, {180, 24}},
      {40, {360, 24}},
  }};
  for (const Entry& entry : kModes) {
    if (entry.m == m) return entry.mode;
  }
  return std::nullopt;
}

void PrinterStreamParser::Take(std::uint8_t byte, std::vector<PrinterCommand>& out) {
  switch (state_) {
    case State::kPlain:
      TakePlain(byte, out);
      break;
    case State::kAfterEsc:
      TakeAfterEsc(byte, out);
      break;
    case State::kParameter:
      pending_.amount = byte;
      Done(out);
      break;
    case State::kDensity:
      TakeDensity(byte);
      break;
    case State::kCountLow:
    case State::kCountHigh:
      TakeCount(byte, out);
      break;
    case State::kColumnData:
      pending_.columns.push_back(byte);
      // dataBytes_ is at least 1 here, since TakeCount completes an empty image itself; with 0 the
      // sizes would not meet after the first push.
      if (pending_.columns.size() == dataBytes_) Done(out);
      break;
    case State::kSkipToLineEnd:
      TakeSkipped(byte, out);
      break;
  }
  // Moved on after the handler, so that Start notes the offset of the byte being taken.
  ++position_;
}

void PrinterStreamParser::Finish(std::vector<PrinterCommand>& out) {
  if (state_ == State::kPlain) return;
  // The kind is already kUnread here, so the text just gets its count, as it does at a carriage
  // return.
  if (state_ == State::kSkipToLineEnd) {
    pending_.what += " und " + std::to_string(dataBytes_) + " Bytes danach";
  } else if (state_ == State::kColumnData) {
    // A count larger than the data that came, as from a graphics code that takes other
    // parameters: the printer still waits for the rest.
    pending_.kind = Kind::kUnread;
    pending_.what = "ESC " + Decimal(code_) + " mit " + std::to_string(dataBytes_) +
                    " Bytes Grafikdaten, nur " + std::to_string(pending_.columns.size()) +
                    " erhalten";
    pending_.columns.clear();
  } else {
    pending_.kind = Kind::kUnread;
    pending_.what = "ESC " + Decimal(code_) + " unvollständig";
  }
  Done(out);
}

void PrinterStreamParser::Start(Kind kind) {
  pending_ = PrinterCommand{};
  pending_.kind = kind;
  pending_.offset = position_;
}

void PrinterStreamParser::Done(std::vector<PrinterCommand>& out) {
  state_ = State::kPlain;
  out.push_back(std::move(pending_));
  pending_ = PrinterCommand{};
}

void PrinterStreamParser::SkipToLineEnd(std::string what) {
  // Replaces the kBitImage that ESC * has set when its density is unknown. The offset stays that
  // of the ESC.
  pending_.kind = Kind::kUnread;
  pending_.what = std::move(what);
  dataBytes_ = 0;
  state_ = State::kSkipToLineEnd;
}

void PrinterStreamParser::TakePlain(std::uint8_t byte, std::vector<PrinterCommand>& out) {
  switch (byte) {
    case kEsc:
      // Notes the offset of the ESC. The later states change the kind and fill in the rest without
      // another Start, so the offset holds for the whole command.
      Start(Kind::kUnread);
      state_ = State::kAfterEsc;
      return;
    case kCarriageReturnCode:
      Start(Kind::kCarriageReturn);
      break;
    case kLineFeedCode:
      Start(Kind::kLineFeed);
      break;
    case kBellCode:
      Start(Kind::kBell);
      break;
    default:
      // Every byte from 32 up counts as text, also those above 127. The character itself is not
      // kept.
      if (byte >= 32) {
        Start(Kind::kText);
      } else {
        Start(Kind::kUnread);
        pending_.what = "Steuerzeichen " + Decimal(byte);
      }
      break;
  }
  Done(out);
}

void PrinterStreamParser::TakeAfterEsc(std::uint8_t byte, std::vector<PrinterCommand>& out) {
  code_ = byte;
  if (byte == '@') {
    pending_.kind = Kind::kInitialise;
    Done(out);
  } else if (byte == '0' || byte == '2') {
    pending_.kind = Kind::kLineSpacing;
    pending_.unit = LineSpacingUnit::kInchParts;
    // In 1/2160 inch: 2160 / 8 = 270 is 1/8 inch for ESC 0, and 2160 / 6 = 360 is 1/6 inch for ESC
    // 2.
    pending_.amount = byte == '0' ? 2160 / 8 : 2160 / 6;
    Done(out);
  } else if (byte == '3' || byte == 'A') {
    pending_.kind = Kind::kLineSpacing;
    pending_.unit = byte == '3' ? LineSpacingUnit::kSpacingStep : LineSpacingUnit::kSpacingLine;
    state_ = State::kParameter;
  } else if (byte == '*') {
    pending_.kind = Kind::kBitImage;
    state_ = State::kDensity;
  } else if (std::optional<BitImageMode> mode = FixedDensityOf(byte)) {
    pending_.kind = Kind::kBitImage;
    pending_.mode = *mode;
    state_ = State::kCountLow;
  } else {
    SkipToLineEnd("ESC " + Decimal(byte));
  }
}

void PrinterStreamParser::TakeDensity(std::uint8_t byte) {
  std::optional<BitImageMode> mode = BitImageModeOf(byte);
  if (!mode) {
    // Without the density the length of the data is unknown: the rest of the line is lost.
    SkipToLineEnd("ESC * " + Decimal(byte));
    return;
  }
  pending_.mode = *mode;
  state_ = State::kCountLow;
}

// The count comes low byte first and is in columns, not bytes. With 44, 1 and 24 dots it is 44 +
// 256 = 300 columns, times 24 / 8 = 900 bytes. The mode must be set before the high byte arrives.
void PrinterStreamParser::TakeCount(std::uint8_t byte, std::vector<PrinterCommand>& out) {
  if (state_ == State::kCountLow) {
    dataBytes_ = byte;
    state_ = State::kCountHigh;
    return;
  }
  dataBytes_ += static_cast<std::size_t>(byte) * 256;
  dataBytes_ *= static_cast<std::size_t>(pending_.mode.dots / 8);
  // An image without columns is complete now; waiting for data would swallow the next command's
  // first byte.
  if (dataBytes_ == 0) {
    Done(out);
    return;
  }
  pending_.columns.reserve(dataBytes_);
  state_ = State::kColumnData;
}

void PrinterStreamParser::TakeSkipped(std::uint8_t byte, std::vector<PrinterCommand>& out) {
  // A line feed or an ESC inside the skip is counted like other bytes and starts no command.
  if (byte != kCarriageReturnCode) {
    ++dataBytes_;
    return;
  }
  pending_.what += " und " + std::to_string(dataBytes_) + " Bytes danach";
  // Done must come before TakePlain, whose Start overwrites pending_. One byte thus appends two
  // commands: after ESC x, one more byte and a carriage return come "ESC 120 und 1 Bytes danach"
  // and then kCarriageReturn.
  Done(out);
  // The carriage return that ends the skip is read as itself.
  TakePlain(byte, out);
}

std::vector<PrinterCommand> ParsePrinterStream(const std::vector<std::uint8_t>& bytes) {
  std::vector<PrinterCommand> commands;
  PrinterStreamParser parser;
  for (std::uint8_t byte : bytes) {
    parser.Take(byte, commands);
  }
  parser.Finish(commands);
  return commands;
}

}  // namespace platform::printout
