// SPDX-License-Identifier: GPL-3.0-or-later
#include "crc.h"

#include <array>

namespace mirlo::fit {
namespace {

// One step per half byte, as the FIT protocol describes it.
constexpr std::array<std::uint16_t, 16> kTable{0x0000, 0xCC01, 0xD801, 0x1400, 0xF001, 0x3C00, 0x2800, 0xE401,
                                               0xA001, 0x6C00, 0x7800, 0xB401, 0x5000, 0x9C01, 0x8801, 0x4400};

std::uint16_t step(std::uint16_t crc, unsigned nibble) {
  const std::uint16_t low = kTable[crc & 0xF];
  crc = (crc >> 4) & 0x0FFF;
  return crc ^ low ^ kTable[nibble & 0xF];
}

}  // namespace

std::uint16_t crc16(std::span<const std::uint8_t> bytes) {
  std::uint16_t crc = 0;
  for (const std::uint8_t byte : bytes) crc = step(step(crc, byte), byte >> 4);
  return crc;
}

}  // namespace mirlo::fit
