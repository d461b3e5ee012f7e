// What the server prints at its start: the addresses at which pupils reach it, and a QR code
// of the first for the terminal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace classroom {

// "http://ADDRESS:PORT/" for every IPv4 address of the machine's interfaces that are up, the
// loopback address only when there is no other; for a bound address, that address alone.
std::vector<std::string> PupilAddresses(const std::string& bind, std::uint16_t port, bool https);

// The QR code of text in block characters, two rows of modules a line, light on dark; empty
// when it cannot be made.
std::string TerminalQrCode(const std::string& text);

}  // namespace classroom
