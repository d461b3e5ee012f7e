// The hard copy of the graphics screen on a 9- or 24-needle printer on LPT1.
#pragma once

#include <array>
#include <cstdint>

#include "platform/host/printer_sink.h"
#include "ui/program_context.h"

namespace printer {

// The dots that pixel row k of a band sets in a printed column; dot j from the top is bit
// 7 - j mod 8 of byte j div 8. One byte per column on 9 needles, three on 24.
inline constexpr std::array<std::uint8_t, 8> dotMask9x1{0x80, 0x40, 0x20, 0x10,
                                                        0x08, 0x04, 0x02, 0x01};
inline constexpr std::array<std::uint8_t, 4> dotMask9x2{0xC0, 0x30, 0x0C, 0x03};
// [column byte][k]
inline constexpr std::array<std::array<std::uint8_t, 8>, 3> dotMask24x3{{
    {0xE0, 0x1C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x80, 0x70, 0x0E, 0x01, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x38, 0x07},
}};
inline constexpr std::array<std::array<std::uint8_t, 4>, 3> dotMask24x6{{
    {0xFC, 0x03, 0x00, 0x00},
    {0x00, 0xF0, 0x0F, 0x00},
    {0x00, 0x00, 0xC0, 0x3F},
}};

// How long PrintByte waits for a busy printer before the hard copy gives up.
inline constexpr int kPrinterBusyLimitMs = platform::kPrinterBusyLimitMs;

// Fills ctx.printerConfig from drucker.kfg; without a usable file plays the alarm chord and
// gives false.
bool ReadPrinterConfig(ui::ProgramContext& ctx);

// Prints the whole graphics screen. driver: the graphics driver, which decides the colour of a
// printed pixel.
void HardCopy(ui::ProgramContext& ctx, std::uint16_t driver);

// Waits until the printer is ready, the player gives up (ESC, "Q" or "q") or the status is
// unexpected; then writes an empty line to the printer device. True when printing may go on.
bool PrinterReady(ui::ProgramContext& ctx);

// Sends one byte through the BIOS printer service once the printer is not busy. False when it
// stayed busy for kPrinterBusyLimitMs: the byte is not sent.
bool PrintByte(ui::ProgramContext& ctx, std::uint8_t byte);

bool PixelIsDot(ui::ProgramContext& ctx, int x, int y, std::uint16_t driver);

}  // namespace printer
