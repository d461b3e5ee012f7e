// The headless front end: keys from a script, typed the way a person types them (only when the
// program waits for one), a virtual clock on which delays take no real time, and the screen
// written out at every wait for a key where it is asked for, on a thread of its own (see
// ScreenFileWriter). Beyond the last screen written of each kind and the few dumps waiting to be
// written, nothing of the screens is kept, so that a scripted run's memory does not grow with its
// length. A program that keeps asking whether a key is waiting, again and again for a long
// time (the wait for a printer that stays off line), waits for a key as a person sees it: a key
// is typed then too, so that a run never hangs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/key_script.h"
#include "platform/headless/screen_file_writer.h"
#include "platform/pc/front_end.h"

namespace platform {

// The visible screen at one wait for a key.
struct ScreenSnapshot {
  DisplayKind kind = DisplayKind::kText;
  // Text: columns x 25 cells.
  int columns = 0;
  std::vector<std::string> lines;       // UTF-8, blanks kept
  std::vector<std::string> attributes;  // two hex digits per cell
  std::vector<std::uint8_t> cells;      // (character, attribute) pairs
  // Graphics: the visible page as palette indices.
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// What becomes of the screen at each wait for a key.
struct ScreenRecording {
  // Where it is written as NNNN.txt and NNNN.attr (text) or NNNN.png (graphics); empty: nowhere.
  std::filesystem::path directory;
  // Whether every snapshot is also kept in memory, for a test that looks at them afterwards.
  bool kept = false;
};

class HeadlessFrontEnd final : public FrontEnd {
 public:
  explicit HeadlessFrontEnd(std::vector<ScriptedKey> keys, ScreenRecording recording = {});
  // Keys read line by line from a stream, each line only when the keys before it are used up,
  // so that a pipe is read as the program needs its keys.
  explicit HeadlessFrontEnd(std::istream& keys, ScreenRecording recording = {});
  // Every screen dump is in its files before the front end is gone.
  ~HeadlessFrontEnd() override;
  HeadlessFrontEnd(const HeadlessFrontEnd&) = delete;
  HeadlessFrontEnd& operator=(const HeadlessFrontEnd&) = delete;

  void WaitForKey(Machine& machine) override;
  void PollKeys(Machine& machine) override;
  void Delay(Machine& machine, int milliseconds) override;
  std::int64_t NowMs() const override { return nowMs_; }
  void Bell(Machine& machine) override;
  void SpeakerChanged(Machine& machine, int hertz) override;
  void SpeakerSweep(Machine& machine, const ToneSweep& sweep) override;

  // The screens at the waits for a key, when they are kept.
  const std::vector<ScreenSnapshot>& Snapshots() const { return snapshots_; }
  // How many times the program waited for a key.
  std::size_t Waits() const { return waits_; }
  int Bells() const { return bells_; }
  // Waits until the dumps of every wait so far are in their files; says once on standard error
  // when one could not be written.
  void FinishScreenFiles();

 private:
  void RecordScreen(const Machine& machine);
  void WriteScreenFiles(const Machine& machine);
  // Whether a next key is there, reading more lines of the stream when needed.
  bool HaveNext();
  // Types the key at next_ and every key typed ahead together with it.
  void TypeNext(Machine& machine);
  void KeysRanOut(Machine& machine);
  // Ends the program on a key script that cannot be read, its dumps written first.
  [[noreturn]] void StopOnBadScript(const std::string& error);
  void NoteWriteFailure();
  // What is written of the screen: the last one's again where it is unchanged.
  std::shared_ptr<const TextScreenFiles> TextFiles(const TextScreenView& view);
  std::shared_ptr<const GraphicsScreenImage> GraphicsImage(const GraphicsView& view);

  std::vector<ScriptedKey> keys_;
  std::size_t next_ = 0;
  std::istream* stream_ = nullptr;
  KeyScriptParser parser_;
  ScreenRecording recording_;
  std::vector<ScreenSnapshot> snapshots_;
  std::size_t waits_ = 0;
  std::optional<int> pollsUntilAhead_;  // a key typed ahead is due after this many polls
  // Since when the program has been asking for a key again and again, and when it last asked.
  std::optional<std::int64_t> pollingSinceMs_;
  std::int64_t lastPollMs_ = 0;
  std::int64_t nowMs_ = 0;
  int bells_ = 0;
  bool ctrlCTyped_ = false;
  // The last text and graphics screen written, for a screen shown again unchanged (the main
  // screen after a chart): its files are the same bytes, and the page is not encoded again.
  std::vector<std::uint8_t> lastTextCells_;
  std::shared_ptr<const TextScreenFiles> lastText_;
  std::shared_ptr<const GraphicsScreenImage> lastGraphics_;
  bool screenWriteFailed_ = false;
  bool pngNoted_ = false;
  // Only where the screens are written.
  std::unique_ptr<ScreenFileWriter> writer_;
};

}  // namespace platform
