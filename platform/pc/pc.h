// The services of the PC that both programs use: text console, keyboard, clock, random numbers,
// speaker, DOS, graphics and the printer port. Screens and dialogues talk only to these
// interfaces; the emulated PC implements them once, and the front ends only present what it
// holds and feed it input.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "common/tone_sweep.h"

namespace platform {

// --- Text console -------------------------------------------------------------------------

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr std::size_t kVideoBytes = 4000;  // 80 x 25 cells of (character, attribute)
inline constexpr std::uint16_t kColorSegment = 0xB800;
inline constexpr std::uint16_t kMonoSegment = 0xB000;

// Text modes: 0 = 40x25 b/w, 1 = 40x25 colour, 2 = 80x25 b/w, 3 = 80x25 colour.
class TextConsole {
 public:
  virtual ~TextConsole() = default;

  // Switches the text mode (0..3): screen cleared, whole-screen window, cursor home.
  virtual void TextMode(int mode) = 0;
  virtual int CurrentMode() const = 0;
  virtual int ScreenColumns() const = 0;  // 40 or 80

  // Window in 1-based screen coordinates; later positions are relative to it.
  virtual void Window(int x1, int y1, int x2, int y2) = 0;
  virtual void ClearWindow() = 0;                // blanks in the current background; cursor home
  virtual void ClearToEndOfRow() = 0;            // from the cursor to the window's right edge
  virtual void GotoXY(int column, int row) = 0;  // inside the window; out of range is ignored
  virtual int WhereX() const = 0;
  virtual int WhereY() const = 0;

  // Text colour 0..15, 16..31 blinking; background 0..7 (higher values keep their low bits).
  virtual void TextColor(int color) = 0;
  virtual void TextBackground(int color) = 0;
  virtual std::uint8_t TextAttr() const = 0;
  virtual void SetTextAttr(std::uint8_t attr) = 0;

  // Writes at the cursor in the current attribute. Text is in code page 437. Character 7
  // rings the bell, 13 returns to column 1, 10 moves down a row (scrolling at the window's
  // bottom), 8 moves one column left.
  virtual void Write(char ch) = 0;
  virtual void Write(std::string_view cp437) = 0;
  // Integer right-aligned in width columns; a longer value widens the field.
  virtual void WriteInt(long value, int width = 0) = 0;
  // Real right-aligned in width columns with the given decimals, rounded half away from zero.
  virtual void WriteReal(double value, int width, int decimals) = 0;
  // Line end: column 1 of the next row, scrolling the window at its bottom.
  virtual void WriteLine() = 0;

  // The console's wait for the video retrace before it writes (the CGA snow guard).
  virtual void SetRetraceWait(bool on) = 0;
  virtual bool RetraceWait() const = 0;

  // Video BIOS interrupt 10h, function 1: cursor start and end scan line; 16/0 hides it.
  virtual void SetCursorShape(int startLine, int endLine) = 0;

  // The 4000 bytes of text video memory at segment B800h (colour) or B000h (monochrome).
  // Other segments give an empty span.
  virtual std::span<std::uint8_t> VideoMemory(std::uint16_t segment) = 0;
};

// --- Keyboard ------------------------------------------------------------------------------

// One key press as the BIOS keyboard service reports it.
struct KeyPress {
  std::uint8_t ascii = 0;  // 0 for an extended key
  std::uint8_t scan = 0;
  bool operator==(const KeyPress&) const = default;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // True when a key is waiting, without taking it.
  virtual bool KeyPressed() = 0;
  // Waits for a key. An extended key reads as 0 and then its scan code; Ctrl-C reads as 3.
  virtual char ReadKey() = 0;
};

// --- Clock, random numbers, speaker --------------------------------------------------------

class Clock {
 public:
  virtual ~Clock() = default;
  virtual void Delay(int milliseconds) = 0;
  // Milliseconds since the program started, on the clock that delays advance.
  virtual std::int64_t NowMs() const = 0;
};

class Random {
 public:
  virtual ~Random() = default;
  // Seeds from the clock, or from the fixed seed that the front end was given.
  virtual void Randomize() = 0;
  // A uniform real in [0, 1).
  virtual double Next() = 0;
};

class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void Sound(int hertz) = 0;  // tone on until switched off
  virtual void NoSound() = 0;
  // Starts the sweep: its steps follow each other as the clock runs, and its last tone stays on
  // until switched off. The caller lets the sweep's time pass.
  virtual void PlaySweep(const ToneSweep& sweep) = 0;
};

// --- DOS -----------------------------------------------------------------------------------

// Drive numbers in DOS numbering: 0 = A, 1 = B, 2 = C, 3 = D.
using DriveNumber = std::uint8_t;

// DOS error codes of the searches and files, and the critical errors as 150 + number.
namespace dos_error {
inline constexpr int kNone = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidDrive = 15;
inline constexpr int kNoMoreFiles = 18;
inline constexpr int kDiskReadError = 100;
inline constexpr int kDiskWriteError = 101;
inline constexpr int kFileNotOpen = 103;
inline constexpr int kDriveNotReady = 152;
inline constexpr int kDataError = 154;
}  // namespace dos_error

inline constexpr std::uint8_t kArchiveAttribute = 0x20;

// One directory entry of find first / find next.
struct SearchRec {
  std::string name;  // 8.3 name in upper case, at most 12 characters
  std::uint8_t attr = 0;
  std::int64_t size = 0;
  // Where the search stands; owned by the DOS service.
  std::shared_ptr<void> cursor;
};

// A file of fixed-size records. Every operation returns an I/O result code (0 = done).
class RecordFile {
 public:
  virtual ~RecordFile() = default;
  virtual int ReadRecord(std::span<std::uint8_t> record) = 0;  // 100 when fewer bytes remain
  virtual int WriteRecord(std::span<const std::uint8_t> record) = 0;
  virtual std::int64_t SizeInBytes() = 0;
  virtual int Close() = 0;
};

enum class OpenMode {
  kRead,     // an existing file, for reading (Reset)
  kCreate,   // created or emptied, for writing (Rewrite)
  kReplace,  // like kCreate, but the old file is replaced only when Close succeeds
};

// Interrupt vectors are handlers known to the emulated PC.
using InterruptVector = std::uint32_t;

class Dos {
 public:
  virtual ~Dos() = default;

  virtual DriveNumber CurrentDrive() = 0;           // function 19h
  virtual void SelectDrive(DriveNumber drive) = 0;  // function 0Eh; unknown drives are ignored
  // Total size and free space of the current drive in bytes; -1 when it is not ready.
  virtual std::int64_t DiskSize() = 0;
  virtual std::int64_t DiskFree() = 0;

  // DOS wildcard mask without drive or directory, matched case-insensitively in the current
  // directory of the current drive; ordinary files only. Returns the DOS error code.
  virtual int FindFirst(std::string_view mask, std::uint8_t attributes, SearchRec& rec) = 0;
  virtual int FindNext(SearchRec& rec) = 0;

  // Files by bare name in the current directory of the current drive; a name never leaves the
  // drive's directory. The name "LPT1" (any case) is the printer device. Returns the I/O
  // result and sets file only when it is 0.
  virtual int OpenFile(std::string_view name, std::size_t recordSize, OpenMode mode,
                       std::unique_ptr<RecordFile>& file) = 0;
  virtual int EraseFile(std::string_view name) = 0;

  virtual InterruptVector GetIntVec(int number) = 0;               // function 35h
  virtual void SetIntVec(int number, InterruptVector vector) = 0;  // function 25h

  // The program's own command line, front-end options already taken out.
  virtual int ParamCount() = 0;
  virtual std::string ParamStr(int n) = 0;  // 1-based; "" beyond the count

  // Ends the program with an exit code: the call does not return.
  [[noreturn]] virtual void Halt(int exitCode) = 0;
};

// Thrown by Halt and caught by the program launcher, so that every host resource is released
// on the way out.
struct ProgramExit {
  int exitCode = 0;
  // The front end ended the program (the player quit at a notice of its own): what the program
  // left on its screen was not meant as its last word.
  bool byFrontEnd = false;
};

// --- Graphics ------------------------------------------------------------------------------

namespace graphics_driver {
inline constexpr int kDetect = 0;
inline constexpr int kCga = 1;
inline constexpr int kMcga = 2;
inline constexpr int kEga = 3;
inline constexpr int kEga64 = 4;
inline constexpr int kEgaMono = 5;
inline constexpr int kIbm8514 = 6;
inline constexpr int kHercMono = 7;
inline constexpr int kAtt400 = 8;
inline constexpr int kVga = 9;
inline constexpr int kPc3270 = 10;
}  // namespace graphics_driver

namespace graphics_error {
inline constexpr int kOk = 0;
inline constexpr int kNoInitGraph = -1;
inline constexpr int kNotDetected = -2;
inline constexpr int kFileNotFound = -3;
inline constexpr int kInvalidDriver = -4;
inline constexpr int kNoLoadMem = -5;
inline constexpr int kInvalidMode = -10;
}  // namespace graphics_error

using FillPattern = std::array<std::uint8_t, 8>;  // row bytes from the top, high bit left

inline constexpr int kSolidFill = 1;

class Graphics {
 public:
  virtual ~Graphics() = default;

  virtual void DetectGraph(int& driver, int& mode) = 0;
  virtual void InitGraph(int& driver, int& mode, std::string_view driverPath) = 0;
  virtual int GraphResult() = 0;  // reading resets it to 0
  // The error text in code page 437.
  virtual std::string GraphErrorMsg(int code) = 0;

  // Enters the graphics mode: screen cleared, page 0 visible and active, default colour and
  // fill (the highest colour, solid), text position (0, 0).
  virtual void SetGraphMode(int mode) = 0;
  virtual void RestoreCrtMode() = 0;  // back to the text mode active before graphics
  virtual void CloseGraph() = 0;
  virtual int GetMaxX() = 0;
  virtual int GetMaxY() = 0;
  virtual void SetActivePage(int page) = 0;
  virtual void SetVisualPage(int page) = 0;

  virtual void MoveTo(int x, int y) = 0;
  virtual void OutText(std::string_view cp437) = 0;  // 8x8 font, glyph pixels only
  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  virtual void Bar(int x1, int y1, int x2, int y2) = 0;
  virtual void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top) = 0;
  virtual void SetColor(int color) = 0;
  virtual void SetBkColor(int color) = 0;
  virtual void SetFillStyle(int pattern, int color) = 0;
  virtual void SetFillPattern(const FillPattern& pattern, int color) = 0;
  virtual int GetPixel(int x, int y) = 0;
};

// --- Printer port LPT1 ---------------------------------------------------------------------

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual std::uint8_t ReadStatusPort() = 0;              // I/O port 379h: DF ready, CF off line
  virtual std::uint8_t BiosStatus() = 0;                  // interrupt 17h function 2, printer 0
  virtual std::uint8_t BiosPrint(std::uint8_t byte) = 0;  // interrupt 17h function 0
};

// --- The whole PC --------------------------------------------------------------------------

class Pc {
 public:
  virtual ~Pc() = default;
  virtual TextConsole& Console() = 0;
  virtual Keyboard& Keys() = 0;
  virtual Clock& Time() = 0;
  virtual Random& Rng() = 0;
  virtual Speaker& Sound() = 0;
  virtual Dos& DosServices() = 0;
  virtual Graphics& Gfx() = 0;
  virtual PrinterPort& Printer() = 0;
};

}  // namespace platform
