// SPDX-License-Identifier: GPL-3.0-or-later
// The records between a FIT file's header and its CRC: definition messages, which give one of
// sixteen local message types its layout (fields, sizes, base types, byte order), and data
// messages in that layout, under a normal header or a compressed-timestamp one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mirlo::fit {

struct FieldDefinition {
  std::uint8_t number = 0;
  std::uint8_t size = 0;
  std::uint8_t baseType = 0;  // the number in the low five bits
  std::size_t offset = 0;     // in the message's content
};

struct MessageDefinition {
  std::uint16_t global = 0;
  bool bigEndian = false;
  std::vector<FieldDefinition> fields;
  std::size_t size = 0;  // of the content, developer fields included

  void add(const FieldDefinition& field);
  // The last field of that number, as the maker's decoder keeps; found in one step, however
  // many fields a definition lists.
  const FieldDefinition* field(std::uint8_t number) const;

private:
  // By field number, 1 + the field's place in `fields` (a definition has at most 255), or 0.
  std::array<std::uint8_t, 256> place_{};
};

class DataMessage {
public:
  DataMessage(const MessageDefinition& definition, std::span<const std::uint8_t> content,
              std::optional<std::uint32_t> headerTime)
      : definition_(definition), content_(content), headerTime_(headerTime) {}

  std::uint16_t global() const { return definition_.global; }
  // The field's value if its base type is an integer one and the value is not that type's
  // "invalid"; of several values, the first, as the maker's decoder reads a single field.
  std::optional<std::int64_t> integer(std::uint8_t field) const;
  // A date_time field's seconds since the FIT epoch; none when the field is not a uint32 or
  // uint32z, or holds date_time's invalid value 0xFFFFFFFF.
  std::optional<std::uint32_t> time(std::uint8_t field) const;
  // Field 253, else the time that a compressed-timestamp header gave.
  std::optional<std::uint32_t> timestamp() const;

private:
  const MessageDefinition& definition_;
  std::span<const std::uint8_t> content_;
  std::optional<std::uint32_t> headerTime_;
};

// Calls onMessage for each data message in `records`, which start at byte `fileOffset` of the
// file, until it returns false; returns why the records cannot be read, if they cannot.
std::optional<std::string> readRecords(std::span<const std::uint8_t> records, std::size_t fileOffset,
                                       const std::function<bool(const DataMessage&)>& onMessage);

}  // namespace mirlo::fit
