// A day file put together byte by byte from the record layout, as another build would write
// it: little-endian integers, 6-byte reals given as their bytes, length-prefixed strings.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace storage_test {

using RealBytes = std::array<std::uint8_t, 6>;

// Reals in the 6-byte form: exponent + 129, then 39 mantissa bits with the sign bit on top.
inline constexpr RealBytes kReal1000 = {0x8A, 0, 0, 0, 0, 0x7A};
inline constexpr RealBytes kRealMinus250 = {0x88, 0, 0, 0, 0, 0xFA};
inline constexpr RealBytes kRealHalf = {0x80, 0, 0, 0, 0, 0};
inline constexpr RealBytes kReal12_5 = {0x84, 0, 0, 0, 0, 0x48};
// An exponent byte of 0 means 0.0 whatever the other bytes hold.
inline constexpr RealBytes kRealZeroWithNoise = {0, 0x12, 0x34, 0x56, 0x78, 0x9A};

class HandmadeDayFile {
 public:
  void Int16(std::size_t offset, std::int16_t value) {
    bytes_.at(offset) = static_cast<std::uint8_t>(value & 0xFF);
    bytes_.at(offset + 1) = static_cast<std::uint8_t>((value >> 8) & 0xFF);
  }
  void Byte(std::size_t offset, std::uint8_t value) { bytes_.at(offset) = value; }
  void Real(std::size_t offset, const RealBytes& real) {
    for (std::size_t i = 0; i < real.size(); ++i) bytes_.at(offset + i) = real[i];
  }
  void String(std::size_t offset, std::string_view cp437) {
    bytes_.at(offset) = static_cast<std::uint8_t>(cp437.size());
    for (std::size_t i = 0; i < cp437.size(); ++i) {
      bytes_.at(offset + 1 + i) = static_cast<std::uint8_t>(cp437[i]);
    }
  }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_ = std::vector<std::uint8_t>(7111, 0);
};

inline constexpr std::string_view kHandmadeText1 = "Gaskraftwerk: Text aus einer Datei 37";
inline constexpr std::string_view kHandmadeMessage = " S t \x94 r f a l l ";  // ö in code page 437

// Hour 5 of a day with GA (plant 3) selected, broken down, delivering -250 MW of 450.
inline HandmadeDayFile HandmadeHourFive() {
  HandmadeDayFile file;
  file.Int16(60 + 2 * 3, 450);                           // maxPower[3]
  file.Int16(40 + 2 * 3, 2);                             // startUpLeft[3]
  file.Real(80 + 6 * 5, kReal1000);                      // totalOutput[5]
  file.Real(236 + 6 * 5, kReal1000);                     // demand[5]
  file.Real(392 + 6 * 5, kRealHalf);                     // storageLevel[5]
  file.String(1328 + 41 * 3, "GA");                      // plantCode[3]
  file.String(1738 + 41 * 3, kHandmadeText1);            // plantText1[3]
  file.Real(2968 + 60 * 5 + 6 * 3, kRealMinus250);       // output[5][3]
  file.Real(4528 + 60 * 5 + 6 * 3, kRealZeroWithNoise);  // plan[5][3]
  file.Byte(6088 + 10 * 5 + 3, 7);                       // outOfService[5][3]: any non-zero is true
  file.String(6868, kHandmadeMessage);                   // message
  file.Byte(6951, 'W');                                  // lastKey
  file.String(6953, "125");                              // entryText
  file.Byte(6958, 5);                                    // hour
  file.Byte(6974, 3);                                    // selectedPlant
  file.Real(6989, kReal12_5);                            // totalCost
  file.Byte(7085 + 5, 1);                                // breakdownHour[5]
  return file;
}

}  // namespace storage_test
