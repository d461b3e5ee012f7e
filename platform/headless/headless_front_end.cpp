/*
 * Runs a program without a screen or a person: it types scripted keys, advances a virtual clock
 * and records the screen at each wait. A wait records first and then types until the machine's key
 * buffer holds something; a poll types only when a key typed ahead falls due or when polling has
 * gone on so long that it counts as a wait. Keys come from a list or are drawn from a stream a
 * line at a time, and when they run out, Ctrl-C is typed once before the next shortage ends the
 * program. Screen files go to a writer, which is waited for before the program is ended from here.
 */
#include "platform/headless/headless_front_end.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <system_error>
#include <utility>

#include "platform/pc/pc_keyboard.h"
#include "platform/pc/screen_text.h"
#include "platform/picture/png_file.h"

namespace platform {
namespace {

// Questions for a key no further apart than the gap form a polling loop; one that lasts the
// patience counts as a wait for a key. That is far longer than every fixed wait that polls (the
// monitor question's 3825 ms), so that only an endless loop gets a key.
constexpr std::int64_t kPollingGapMs = 5000;
constexpr std::int64_t kPollingPatienceMs = 60000;

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text.append(line).push_back('\n');
  return text;
}

}  // namespace

HeadlessFrontEnd::HeadlessFrontEnd(std::vector<ScriptedKey> keys, ScreenRecording recording)
    : keys_(std::move(keys)), recording_(std::move(recording)) {
  if (!recording_.directory.empty()) {
    // With an error code passed in, a directory that cannot be created does not throw here.
    std::error_code error;
    std::filesystem::create_directories(recording_.directory, error);
    writer_ = std::make_unique<ScreenFileWriter>();
  }
}

HeadlessFrontEnd::HeadlessFrontEnd(std::istream& keys, ScreenRecording recording)
    : HeadlessFrontEnd(std::vector<ScriptedKey>{}, std::move(recording)) {
  // Only the address is kept and nothing is read yet, so the stream must outlive the front end or
  // at least its last request for a key.
  stream_ = &keys;
}

HeadlessFrontEnd::~HeadlessFrontEnd() {
  FinishScreenFiles();
}

void HeadlessFrontEnd::FinishScreenFiles() {
  if (!writer_) return;
  writer_->WaitUntilWritten();
  NoteWriteFailure();
}

void HeadlessFrontEnd::NoteWriteFailure() {
  // The message appears once per run, however many dumps fail. Callers must make sure that there
  // is a writer.
  if (screenWriteFailed_ || !writer_->Failed()) return;
  screenWriteFailed_ = true;
  std::cerr << "headless: die Bildschirme lassen sich nicht nach " << recording_.directory.string()
            << " schreiben / cannot write the screens to " << recording_.directory.string() << '\n';
}

void HeadlessFrontEnd::StopOnBadScript(const std::string& error) {
  FinishScreenFiles();
  std::cerr << "headless: Tasten / keys: " << error << '\n';
  throw ProgramExit{2};
}

void HeadlessFrontEnd::WaitForKey(Machine& machine) {
  pollingSinceMs_.reset();
  // The screen is recorded before the buffer is looked at, so a wait that a key typed ahead
  // satisfies at once is counted and dumped too.
  RecordScreen(machine);
  // A scripted print screen is not pushed as a key, so the buffer may still be empty after it; the
  // loop then goes on to the next key.
  while (machine.KeyBufferEmpty()) {
    if (!HaveNext()) {
      KeysRanOut(machine);
      return;
    }
    // The program waits: a key that was due later while it was busy comes now.
    pollsUntilAhead_.reset();
    TypeNext(machine);
  }
}

void HeadlessFrontEnd::PollKeys(Machine& machine) {
  if (pollsUntilAhead_) {
    // The countdown runs on every poll, even while earlier keys are still in the buffer. With a
    // count of 3, two polls pass and the third types the key.
    if (--*pollsUntilAhead_ > 0) return;
    pollsUntilAhead_.reset();
    TypeNext(machine);
    return;
  }
  if (!machine.KeyBufferEmpty()) return;
  // A gap of exactly 5000 ms still belongs to the same loop; 5001 ms starts a new one. Polling
  // every second from time 0, the poll at 60000 ms is the one treated as a wait, with its screen
  // recorded.
  if (!pollingSinceMs_ || nowMs_ - lastPollMs_ > kPollingGapMs) pollingSinceMs_ = nowMs_;
  lastPollMs_ = nowMs_;
  if (nowMs_ - *pollingSinceMs_ >= kPollingPatienceMs) WaitForKey(machine);
}

void HeadlessFrontEnd::Delay(Machine&, int milliseconds) {
  // Delays are all that moves the clock, and the polling gap and patience above are measured on
  // it.
  nowMs_ += milliseconds;
}

void HeadlessFrontEnd::Bell(Machine&) {
  ++bells_;
}

void HeadlessFrontEnd::SpeakerChanged(Machine&, int) {}

void HeadlessFrontEnd::SpeakerSweep(Machine&, const ToneSweep&) {}

bool HeadlessFrontEnd::HaveNext() {
  // A loop, since a blank line or a comment line adds no keys and the next line must then be read.
  while (next_ >= keys_.size()) {
    if (stream_ == nullptr) return false;
    // The keys typed so far are done with: a long session from a pipe holds only its next line.
    keys_.clear();
    next_ = 0;
    std::string line;
    std::string error;
    const KeyLineRead read = ReadKeyLine(*stream_, line);
    if (read == KeyLineRead::kTooLong) {
      StopOnBadScript("a line longer than " + std::to_string(kMaxKeyLineBytes) + " bytes");
    }
    if (read == KeyLineRead::kEnd) {
      // Dropping the stream makes later calls return false without reading past its end again.
      stream_ = nullptr;
      if (!parser_.Finish(error)) StopOnBadScript(error);
      return false;
    }
    if (!parser_.ParseLine(line, keys_, error)) StopOnBadScript(error);
  }
  return true;
}

void HeadlessFrontEnd::TypeNext(Machine& machine) {
  // A typed key ends the polling loop, so the patience is counted afresh from the next poll.
  pollingSinceMs_.reset();
  const auto type = [&](const ScriptedKey& key) {
    if (key.kind == ScriptedKey::Kind::kPrintScreen) {
      machine.PressPrintScreen();
    } else {
      machine.PushKey(key.key);
    }
  };
  type(keys_[next_++]);
  // Only keys already read count as typed ahead: peeking into a pipe would block the program.
  while (next_ < keys_.size() && keys_[next_].aheadPolls == 0) type(keys_[next_++]);
  // A nonzero count is left to PollKeys. For the keys A, B with 0 and C with 2, A and B are typed
  // together and C follows on the second poll, or sooner if the program waits.
  if (next_ < keys_.size() && keys_[next_].aheadPolls) pollsUntilAhead_ = keys_[next_].aheadPolls;
}

void HeadlessFrontEnd::KeysRanOut(Machine& machine) {
  // Ctrl-C gives the program the chance to end by itself. If it asks for yet another key, it is
  // ended with exit code 0, its dumps finished first.
  if (!ctrlCTyped_) {
    ctrlCTyped_ = true;
    std::cerr << "headless: keine Tasten mehr, Strg+C wird getippt / keys ran out; typing "
                 "Ctrl-C\n";
    machine.PushKey(kCtrlCKey);
    return;
  }
  FinishScreenFiles();
  std::cerr << "headless: keine Tasten mehr, das Programm endet / keys ran out; ending the "
               "program\n";
  throw ProgramExit{0};
}

void HeadlessFrontEnd::RecordScreen(const Machine& machine) {
  // Counted before the files are written, so that the first dump is 0001.
  ++waits_;
  if (!recording_.directory.empty()) WriteScreenFiles(machine);
  if (!recording_.kept) return;
  ScreenSnapshot snapshot;
  snapshot.kind = machine.Display();
  if (snapshot.kind == DisplayKind::kText) {
    const TextScreenView view = machine.TextScreen();
    VisibleText text = ReadVisibleText(view);
    snapshot.columns = view.columns;
    snapshot.lines = std::move(text.lines);
    snapshot.attributes = std::move(text.attributes);
    snapshot.cells.assign(view.cells.begin(), view.cells.end());
  } else {
    const GraphicsView view = machine.GraphicsScreen();
    snapshot.width = view.width;
    snapshot.height = view.height;
    snapshot.pixels.assign(view.pixels.begin(), view.pixels.end());
  }
  snapshots_.push_back(std::move(snapshot));
}

std::shared_ptr<const TextScreenFiles> HeadlessFrontEnd::TextFiles(const TextScreenView& view) {
  // The lengths are compared as well, so a 40-column screen never matches an 80-column one. Jobs
  // share the unchangeable result, which stays alive for a queued job after a newer screen
  // replaces it here.
  if (lastText_ && std::equal(view.cells.begin(), view.cells.end(), lastTextCells_.begin(),
                              lastTextCells_.end())) {
    return lastText_;
  }
  const VisibleText text = ReadVisibleText(view);
  lastTextCells_.assign(view.cells.begin(), view.cells.end());
  lastText_ = std::make_shared<const TextScreenFiles>(
      TextScreenFiles{JoinLines(text.lines), JoinLines(text.attributes)});
  return lastText_;
}

std::shared_ptr<const GraphicsScreenImage> HeadlessFrontEnd::GraphicsImage(
    const GraphicsView& view) {
  // The pixels alone do not settle it: 320 x 200 and 640 x 100 both have 64000 of them, and the
  // same indices under another palette are another picture.
  if (lastGraphics_ && view.width == lastGraphics_->width && view.height == lastGraphics_->height &&
      view.palette == lastGraphics_->palette &&
      std::equal(view.pixels.begin(), view.pixels.end(), lastGraphics_->pixels.begin(),
                 lastGraphics_->pixels.end())) {
    return lastGraphics_;
  }
  lastGraphics_ = std::make_shared<const GraphicsScreenImage>(GraphicsScreenImage{
      view.width, view.height, {view.pixels.begin(), view.pixels.end()}, view.palette});
  return lastGraphics_;
}

void HeadlessFrontEnd::WriteScreenFiles(const Machine& machine) {
  char number[16];
  // The number is that of the wait, padded to four digits: wait 7 gives 0007, wait 12345 keeps all
  // five. A chart skipped for lack of PNG support leaves a gap in the numbering.
  std::snprintf(number, sizeof number, "%04zu", waits_);
  ScreenFileJob job{.base = recording_.directory / number, .text = nullptr, .graphics = nullptr};
  if (machine.Display() == DisplayKind::kText) {
    job.text = TextFiles(machine.TextScreen());
  } else if (!PngSupported()) {
    if (!pngNoted_) {
      std::cerr << "headless: ohne libpng gebaut, Grafiken werden nicht geschrieben / this build "
                   "has no libpng; charts are not written\n";
    }
    pngNoted_ = true;
    return;
  } else {
    job.graphics = GraphicsImage(machine.GraphicsScreen());
  }
  writer_->Write(std::move(job));
  NoteWriteFailure();
}

}  // namespace platform
