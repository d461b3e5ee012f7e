// The graphics page for a terminal that speaks the kitty graphics protocol: sent at its own
// size as RGB, the terminal scales it into the cells given. The terminal answers nothing
// (q=2), and the cursor stays where it is (C=1) so that ncurses' idea of it stays true.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/pc/front_end.h"

namespace platform::terminal {

// The most payload bytes in one escape sequence.
inline constexpr std::size_t kKittyChunkBytes = 4096;

std::string Base64(std::span<const std::uint8_t> bytes);

// The picture as image 1, placed over columns x cells at the cursor: the base64 payload in
// chunks of at most kKittyChunkBytes, each but the last marked m=1.
std::string EncodeKitty(const GraphicsView& view, int columns, int rows);

// Deletes image 1 with its data.
std::string KittyDelete();

}  // namespace platform::terminal
