/*
 * Lists the URLs under which pupils can reach the server and draws a text as a QR code for a
 * terminal. Both functions hold what the C libraries allocate in smart pointers with their own
 * deleters, so it is released on each way out.
 */
#include "classroom/addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <qrencode.h>

#include <memory>

namespace classroom {
namespace {

std::string Url(const std::string& address, std::uint16_t port, bool https) {
  const bool v6 = address.find(':') != std::string::npos;
  return std::string(https ? "https://" : "http://") + (v6 ? "[" + address + "]" : address) + ":" +
         std::to_string(port) + "/";
}

struct FreeAddresses {
  void operator()(ifaddrs* list) const { freeifaddrs(list); }
};

struct FreeQrCode {
  void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

std::vector<std::string> PupilAddresses(const std::string& bind, std::uint16_t port, bool https) {
  if (!bind.empty() && bind != "0.0.0.0" && bind != "::") return {Url(bind, port, https)};
  std::vector<std::string> urls;
  ifaddrs* raw = nullptr;
  if (getifaddrs(&raw) == 0) {
    const std::unique_ptr<ifaddrs, FreeAddresses> list(raw);
    for (const ifaddrs* entry = raw; entry != nullptr; entry = entry->ifa_next) {
      // An interface can come without an address, so the null test must stand before the family is
      // read.
      if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
      if ((entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
      char text[INET_ADDRSTRLEN] = {};
      const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
      if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr) {
        urls.push_back(Url(text, port, https));
      }
    }
  }
  // Also reached when getifaddrs fails, so the result holds at least one URL.
  if (urls.empty()) urls.push_back(Url("127.0.0.1", port, https));
  return urls;
}

std::string TerminalQrCode(const std::string& text) {
  const std::unique_ptr<QRcode, FreeQrCode> code(
      QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1));
  if (!code) return {};
  constexpr int kQuiet = 2;
  const int width = code->width;
  const auto dark = [&](int x, int y) {
    // Modules outside the code count as light, which makes the quiet zone and the row below it.
    if (x < 0 || y < 0 || x >= width || y >= width) return false;
    return (code->data[y * width + x] & 1) != 0;
  };
  std::string out;
  // One character covers two module rows. A code 21 modules wide has y run from -2 to 22, giving
  // 13 lines of 25 characters; the lower half of the last line lies past the quiet zone.
  for (int y = -kQuiet; y < width + kQuiet; y += 2) {
    for (int x = -kQuiet; x < width + kQuiet; ++x) {
      const bool top = !dark(x, y);
      const bool bottom = !dark(x, y + 1);
      out += top && bottom ? "\u2588" : top ? "\u2580" : bottom ? "\u2584" : " ";
    }
    out += '\n';
  }
  return out;
}

}  // namespace classroom
