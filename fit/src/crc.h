// SPDX-License-Identifier: GPL-3.0-or-later
// The FIT checksum: CRC-16 with the reflected polynomial 0xA001, starting at 0, over the file
// header's first 12 bytes and over the whole file before its last two bytes.
#pragma once

#include <cstdint>
#include <span>

namespace mirlo::fit {

std::uint16_t crc16(std::span<const std::uint8_t> bytes);

}  // namespace mirlo::fit
