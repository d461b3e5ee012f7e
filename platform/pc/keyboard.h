// The BIOS keyboard buffer of the emulated PC. The front end fills it; the program reads it the
// DOS way, an extended key as 0 followed by its scan code.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "platform/pc/front_end.h"
#include "platform/pc/pc.h"

namespace platform {

class EmulatedKeyboard final : public Keyboard {
 public:
  EmulatedKeyboard(Machine& machine, FrontEnd& frontEnd) : machine_(machine), frontEnd_(frontEnd) {}

  bool KeyPressed() override;
  char ReadKey() override;

  void Push(KeyPress key) { buffer_.push_back(key); }
  // Empty when no key waits and no scan code of an extended key is still to be read.
  bool Empty() const { return buffer_.empty() && !pendingScan_; }

 private:
  Machine& machine_;
  FrontEnd& frontEnd_;
  std::deque<KeyPress> buffer_;
  std::optional<std::uint8_t> pendingScan_;
};

}  // namespace platform
