#include "platform/pc/keyboard.h"

namespace platform {

bool EmulatedKeyboard::KeyPressed() {
  frontEnd_.PollKeys(machine_);
  return !Empty();
}

char EmulatedKeyboard::ReadKey() {
  if (pendingScan_) {
    const std::uint8_t scan = *pendingScan_;
    pendingScan_.reset();
    return static_cast<char>(scan);
  }
  // The front end pushes a key or ends the program; it is asked again if it pushed none.
  while (buffer_.empty()) frontEnd_.WaitForKey(machine_);
  const KeyPress key = buffer_.front();
  buffer_.pop_front();
  if (key.ascii == 0) pendingScan_ = key.scan;
  return static_cast<char>(key.ascii);
}

}  // namespace platform
