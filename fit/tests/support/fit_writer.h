// SPDX-License-Identifier: GPL-3.0-or-later
// Tests only: writes FIT records byte by byte, well formed or not, and frames them as a file.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace mirlo::fit::test {

// Base type bytes as a definition holds them (bit 7: the type has a byte order).
enum BaseTypeByte : std::uint8_t {
  kEnum = 0x00, kUint8 = 0x02, kString = 0x07, kUint16 = 0x84, kSint32 = 0x85, kUint32 = 0x86, kUint32z = 0x8C,
  kUint64 = 0x8F
};

struct FieldSpec {
  std::uint8_t number;
  std::uint8_t size;
  std::uint8_t baseType;
  bool operator==(const FieldSpec&) const = default;
};

class FitWriter {
public:
  // A definition message for the local type; developerSizes are those of its developer fields.
  void define(std::uint8_t localType, std::uint16_t global, std::vector<FieldSpec> fields, bool bigEndian = false,
              std::vector<std::uint8_t> developerSizes = {});
  // A data message with one value per field of the local type's definition, and its developer
  // fields' bytes.
  void data(std::uint8_t localType, const std::vector<std::uint64_t>& values);
  // The same under a compressed-timestamp header (local types 0 to 3).
  void compressedData(std::uint8_t localType, std::uint8_t timeOffset, const std::vector<std::uint64_t>& values);
  void raw(std::span<const std::uint8_t> bytes);
  void raw(std::initializer_list<std::uint8_t> bytes) { raw(std::span(bytes.begin(), bytes.size())); }

  struct Header {
    bool shortHeader = false;        // 12 bytes, without its own CRC
    bool leaveOutHeaderCrc = false;  // 14 bytes, CRC zero
    std::uint8_t extraBytes = 0;     // after the CRC, as a later protocol's header may have
    std::uint8_t protocolVersion = 0x20;
  };
  std::vector<std::uint8_t> file(Header header) const;
  std::vector<std::uint8_t> file() const { return file(Header{}); }

private:
  struct Layout {
    std::vector<FieldSpec> fields;
    bool bigEndian = false;
    std::vector<std::uint8_t> developerSizes;
  };
  void content(const Layout& layout, const std::vector<std::uint64_t>& values);

  std::array<Layout, 16> layouts_;
  std::vector<std::uint8_t> records_;
};

}  // namespace mirlo::fit::test
