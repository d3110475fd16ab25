// SPDX-License-Identifier: GPL-3.0-or-later
#include <mirlo/fit/reader.h>

#include "crc.h"
#include "messages.h"
#include "records.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace mirlo::fit {
namespace {

using Reason = Refusal::Reason;

constexpr std::size_t kShortHeader = 12;  // without the header's own CRC
constexpr std::size_t kLongHeader = 14;
constexpr std::size_t kCrcSize = 2;
constexpr std::array<std::uint8_t, 4> kSignature{'.', 'F', 'I', 'T'};

std::uint32_t littleEndian(std::span<const std::uint8_t> bytes) {
  std::uint32_t value = 0;
  for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte) value = value << 8 | *byte;
  return value;
}

Refusal tooLarge(std::uintmax_t size) {
  return {Reason::tooLarge, "the file has " + std::to_string(size) + " bytes, more than the " +
                                std::to_string(kMaxFileSize / (1024 * 1024)) +
                                " MiB that a watch's file of a pool swim stays far below"};
}

}  // namespace

ReadResult readPoolSwim(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxFileSize) return tooLarge(bytes.size());
  if (bytes.size() < kShortHeader || (bytes[0] != kShortHeader && bytes[0] != kLongHeader) ||
      !std::ranges::equal(bytes.subspan(8, kSignature.size()), kSignature))
    return Refusal{Reason::notFit, "not a FIT file: it does not begin with a FIT file header"};
  const std::size_t headerSize = bytes[0];
  if (bytes.size() < headerSize + kCrcSize)
    return Refusal{Reason::truncated, "the FIT file is cut short: it ends in its header"};
  if (headerSize == kLongHeader) {
    // Zero: the writer left the header's CRC out, as the protocol allows.
    const std::uint32_t stored = littleEndian(bytes.subspan(kShortHeader, kCrcSize));
    if (stored != 0 && stored != crc16(bytes.first(kShortHeader)))
      return Refusal{Reason::headerChecksum, "the FIT file's header is damaged: its checksum does not match it"};
  }
  const std::uint64_t dataSize = littleEndian(bytes.subspan(4, 4));
  const std::uint64_t fileSize = headerSize + dataSize + kCrcSize;
  if (bytes.size() < fileSize)
    return Refusal{Reason::truncated, "the FIT file is cut short: its header announces " + std::to_string(fileSize) +
                                          " bytes, the file has " + std::to_string(bytes.size())};
  if (bytes.size() > fileSize)
    return Refusal{Reason::trailingData, std::to_string(bytes.size() - fileSize) +
                                             " bytes follow the end that the FIT file's header announces"};
  if (littleEndian(bytes.last(kCrcSize)) != crc16(bytes.first(fileSize - kCrcSize)))
    return Refusal{Reason::fileChecksum, "the FIT file is damaged: its checksum does not match its contents"};
  PoolSwim swim;
  std::optional<Refusal> tooMany;
  const auto problem = readRecords(bytes.subspan(headerSize, dataSize), headerSize, [&](const DataMessage& message) {
    if (auto why = addMessage(message, swim)) tooMany = Refusal{Reason::tooManyMessages, *why};
    return !tooMany;
  });
  if (problem) return Refusal{Reason::malformed, "the FIT file cannot be read: " + *problem};
  if (tooMany) return *tooMany;
  return swim;
}

ReadResult readPoolSwimFile(const std::filesystem::path& path) {
  const auto unreadable = [&path](const std::string& why) {
    return Refusal{Reason::unreadable, "cannot read " + path.string() + ": " + why};
  };
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return unreadable(error.message());
  if (size > kMaxFileSize) return tooLarge(size);
  std::vector<std::uint8_t> bytes(size);
  std::ifstream file(path, std::ios::binary);
  if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    return unreadable("the file could not be read to its end");
  return readPoolSwim(bytes);
}

}  // namespace mirlo::fit
