// SPDX-License-Identifier: GPL-3.0-or-later
#include "records.h"

#include <array>
#include <limits>

namespace mirlo::fit {
namespace {

constexpr std::uint8_t kCompressedTimeHeader = 0x80;
constexpr std::uint8_t kDefinitionHeader = 0x40;
constexpr std::uint8_t kDeveloperData = 0x20;
constexpr std::uint8_t kLocalTypeMask = 0x0F;
constexpr std::uint8_t kTimestampField = 253;
constexpr std::uint32_t kTimeOffsetMask = 0x1F;
// date_time's invalid value: no time.
constexpr std::uint64_t kInvalidTime = 0xFFFF'FFFF;
// Base type numbers.
constexpr std::uint8_t kUint32 = 6;
constexpr std::uint8_t kUint32z = 12;

struct BaseType {
  std::uint8_t size;
  bool integer;
  bool isSigned;
  std::uint64_t invalid;
};

// By base type number: enum, sint8, uint8, sint16, uint16, sint32, uint32, string, float32,
// float64, uint8z, uint16z, uint32z, byte, sint64, uint64, uint64z.
constexpr std::array<BaseType, 17> kBaseTypes{{
    {1, true, false, 0xFF},
    {1, true, true, 0x7F},
    {1, true, false, 0xFF},
    {2, true, true, 0x7FFF},
    {2, true, false, 0xFFFF},
    {4, true, true, 0x7FFF'FFFF},
    {4, true, false, 0xFFFF'FFFF},
    {1, false, false, 0},
    {4, false, false, 0},
    {8, false, false, 0},
    {1, true, false, 0},
    {2, true, false, 0},
    {4, true, false, 0},
    {1, true, false, 0xFF},
    {8, true, true, 0x7FFF'FFFF'FFFF'FFFF},
    {8, true, false, 0xFFFF'FFFF'FFFF'FFFF},
    {8, true, false, 0},
}};

std::string at(std::size_t offset) { return " at byte " + std::to_string(offset); }

// Reads a definition message's layout after its header byte, from records[pos], advancing pos.
std::optional<std::string> readDefinition(std::uint8_t header, std::span<const std::uint8_t> records,
                                          std::size_t& pos, std::size_t fileOffset,
                                          MessageDefinition& definition) {
  const auto left = [&] { return records.size() - pos; };
  const std::string where = at(fileOffset + pos - 1);
  const std::string cut = "a definition message" + where + " is cut off by the end of the records";
  if (left() < 5) return cut;
  const std::uint8_t architecture = records[pos + 1];
  if (architecture > 1) return "a definition message" + where + " names an unknown byte order";
  definition.bigEndian = architecture == 1;
  const std::uint8_t first = records[pos + (definition.bigEndian ? 2 : 3)];
  const std::uint8_t second = records[pos + (definition.bigEndian ? 3 : 2)];
  definition.global = static_cast<std::uint16_t>(first << 8 | second);
  const std::size_t fieldCount = records[pos + 4];
  pos += 5;
  if (left() < 3 * fieldCount) return cut;
  for (std::size_t i = 0; i < fieldCount; ++i, pos += 3) {
    const FieldDefinition field{records[pos], records[pos + 1], static_cast<std::uint8_t>(records[pos + 2] & 0x1F),
                                definition.size};
    if (field.baseType >= kBaseTypes.size())
      return "a definition message" + where + " gives field " + std::to_string(field.number) +
             " an unknown base type " + std::to_string(field.baseType);
    definition.add(field);
  }
  if (!(header & kDeveloperData)) return std::nullopt;
  // Developer fields are only skipped: their sizes count, their meaning is the developer's.
  if (left() < 1) return cut;
  const std::size_t developerCount = records[pos++];
  if (left() < 3 * developerCount) return cut;
  for (std::size_t i = 0; i < developerCount; ++i, pos += 3) definition.size += records[pos + 1];
  return std::nullopt;
}

// A compressed header's time replaces the last full time's low five bits, rolling over when
// it is below them. Counted in 64 bits: past the last valid time there is no time, rather than
// one wrapped round to 1989.
std::optional<std::uint32_t> compressedTime(std::uint32_t last, std::uint32_t offset) {
  std::uint64_t time = std::uint64_t{last} - (last & kTimeOffsetMask) + offset;
  if (offset < (last & kTimeOffsetMask)) time += kTimeOffsetMask + 1;
  if (time >= kInvalidTime) return std::nullopt;
  return static_cast<std::uint32_t>(time);
}

}  // namespace

void MessageDefinition::add(const FieldDefinition& field) {
  fields.push_back(field);
  size += field.size;
  place_[field.number] = static_cast<std::uint8_t>(fields.size());
}

const FieldDefinition* MessageDefinition::field(std::uint8_t number) const {
  return place_[number] == 0 ? nullptr : &fields[place_[number] - 1];
}

std::optional<std::int64_t> DataMessage::integer(std::uint8_t number) const {
  const FieldDefinition* field = definition_.field(number);
  if (!field) return std::nullopt;
  const BaseType& type = kBaseTypes[field->baseType];
  if (!type.integer || field->size == 0 || field->size % type.size != 0) return std::nullopt;
  std::uint64_t raw = 0;
  for (std::size_t i = 0; i < type.size; ++i)
    raw = raw << 8 | content_[field->offset + (definition_.bigEndian ? i : type.size - 1 - i)];
  if (raw == type.invalid) return std::nullopt;
  if (type.isSigned && type.size < 8 && (raw >> (8 * type.size - 1)) != 0) raw |= ~std::uint64_t{0} << (8 * type.size);
  if (!type.isSigned && raw > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
  return static_cast<std::int64_t>(raw);
}

std::optional<std::uint32_t> DataMessage::time(std::uint8_t number) const {
  // The profile's times are uint32 (and a watch's uint32z); a time in a byte, a signed or a
  // 64-bit field is no watch's, and read as one it would date the swim anywhere or, as a
  // timestamp, displace the compressed header's time and the base that later ones count from.
  const FieldDefinition* field = definition_.field(number);
  if (!field || (field->baseType != kUint32 && field->baseType != kUint32z)) return std::nullopt;
  const std::optional<std::int64_t> value = integer(number);
  if (!value || *value >= static_cast<std::int64_t>(kInvalidTime)) return std::nullopt;
  return static_cast<std::uint32_t>(*value);
}

std::optional<std::uint32_t> DataMessage::timestamp() const {
  if (const std::optional<std::uint32_t> field = time(kTimestampField)) return field;
  return headerTime_;
}

std::optional<std::string> readRecords(std::span<const std::uint8_t> records, std::size_t fileOffset,
                                       const std::function<bool(const DataMessage&)>& onMessage) {
  std::array<std::optional<MessageDefinition>, 16> definitions;
  std::optional<std::uint32_t> lastTime;
  std::size_t pos = 0;
  while (pos < records.size()) {
    const std::uint8_t header = records[pos++];
    if (!(header & kCompressedTimeHeader) && (header & kDefinitionHeader)) {
      MessageDefinition& definition = definitions[header & kLocalTypeMask].emplace();
      if (auto problem = readDefinition(header, records, pos, fileOffset, definition)) return problem;
      continue;
    }
    const bool compressed = header & kCompressedTimeHeader;
    const std::size_t localType = compressed ? (header >> 5) & 0x03 : header & kLocalTypeMask;
    // Written only for a refusal: a file of millions of one-byte messages must not pay for it.
    const auto where = [&, start = pos - 1] { return at(fileOffset + start); };
    if (!definitions[localType])
      return "a data message" + where() + " has local type " + std::to_string(localType) + ", which no definition came before";
    const MessageDefinition& definition = *definitions[localType];
    const std::optional<std::uint32_t> headerTime =
        compressed && lastTime ? compressedTime(*lastTime, header & kTimeOffsetMask) : std::nullopt;
    if (definition.size > records.size() - pos)
      return "a data message" + where() + " needs " + std::to_string(definition.size) + " bytes, but the records end " +
             std::to_string(records.size() - pos) + " bytes after it";
    const DataMessage message(definition, records.subspan(pos, definition.size), headerTime);
    pos += definition.size;
    if (const auto time = message.timestamp()) lastTime = time;
    if (!onMessage(message)) break;
  }
  return std::nullopt;
}

}  // namespace mirlo::fit
