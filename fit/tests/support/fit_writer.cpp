// SPDX-License-Identifier: GPL-3.0-or-later
#include "fit_writer.h"

#include "crc.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace mirlo::fit::test {
namespace {

// Collects FIT records in one byte vector and frames them as a file. A definition is written out
// and also kept as the layout of its local type; data messages, under a plain or a
// compressed-timestamp header, are then laid out by it, so the definition has to come first.
// Framing puts header and CRCs around a copy of the records, which leaves the writer free to go
// on. Raw bytes are added unchecked and change no layout.
void putLittleEndian(std::vector<std::uint8_t>& bytes, std::uint64_t value, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

void FitWriter::define(std::uint8_t localType, std::uint16_t global, std::vector<FieldSpec> fields, bool bigEndian,
                       std::vector<std::uint8_t> developerSizes) {
  // Bit 6 marks a definition and bit 5 says that developer fields follow: local type 3 gives 0x43
  // without them and 0x63 with them.
  records_.push_back(static_cast<std::uint8_t>(0x40 | (developerSizes.empty() ? 0 : 0x20) | localType));
  records_.push_back(0);  // reserved
  records_.push_back(bigEndian ? 1 : 0);
  records_.push_back(static_cast<std::uint8_t>(bigEndian ? global >> 8 : global));
  records_.push_back(static_cast<std::uint8_t>(bigEndian ? global : global >> 8));
  records_.push_back(static_cast<std::uint8_t>(fields.size()));
  for (const FieldSpec& field : fields) records_.insert(records_.end(), {field.number, field.size, field.baseType});
  if (!developerSizes.empty()) {
    records_.push_back(static_cast<std::uint8_t>(developerSizes.size()));
    std::uint8_t number = 0;
    for (const std::uint8_t size : developerSizes) records_.insert(records_.end(), {number++, size, 0});
  }
  // Comes last because the moves empty the vectors that are written out above.
  layouts_.at(localType) = {std::move(fields), bigEndian, std::move(developerSizes)};
}

void FitWriter::data(std::uint8_t localType, const std::vector<std::uint64_t>& values) {
  records_.push_back(localType);
  content(layouts_.at(localType), values);
}

void FitWriter::compressedData(std::uint8_t localType, std::uint8_t timeOffset, const std::vector<std::uint64_t>& values) {
  records_.push_back(static_cast<std::uint8_t>(0x80 | localType << 5 | (timeOffset & 0x1F)));
  content(layouts_.at(localType), values);
}

void FitWriter::content(const Layout& layout, const std::vector<std::uint64_t>& values) {
  // A local type without a definition has an empty layout, so giving it values ends here too.
  if (values.size() != layout.fields.size()) throw std::logic_error("one value per field");
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::size_t size = layout.fields[i].size;
    const std::size_t start = records_.size();
    putLittleEndian(records_, values[i], size);
    // Turns round only the bytes just added: 300 in two bytes goes from 2C 01 to 01 2C.
    if (layout.bigEndian) std::reverse(records_.begin() + static_cast<std::ptrdiff_t>(start), records_.end());
  }
  for (const std::uint8_t size : layout.developerSizes) records_.insert(records_.end(), size, std::uint8_t{0x5A});
}

void FitWriter::raw(std::span<const std::uint8_t> bytes) { records_.insert(records_.end(), bytes.begin(), bytes.end()); }

std::vector<std::uint8_t> FitWriter::file(Header header) const {
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(header.shortHeader ? 12 : 14 + header.extraBytes),
                                  header.protocolVersion};
  putLittleEndian(bytes, 2222, 2);  // profile version
  // The size counts the records alone, neither the header nor a CRC.
  putLittleEndian(bytes, records_.size(), 4);
  bytes.insert(bytes.end(), {'.', 'F', 'I', 'T'});
  if (!header.shortHeader) {
    // The CRC is worked out over the 12 bytes so far, before its own two are added.
    putLittleEndian(bytes, header.leaveOutHeaderCrc ? 0 : crc16(bytes), 2);
    bytes.insert(bytes.end(), header.extraBytes, 0);
  }
  bytes.insert(bytes.end(), records_.begin(), records_.end());
  // Covers header and records alike, so it has to be added last.
  putLittleEndian(bytes, crc16(bytes), 2);
  return bytes;
}

}  // namespace mirlo::fit::test
