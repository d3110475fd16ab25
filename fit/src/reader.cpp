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
constexpr std::size_t kHeaderCrcEnd = 14;  // a header this long or longer has its CRC at bytes 12 and 13
constexpr std::size_t kCrcSize = 2;
constexpr std::array<std::uint8_t, 4> kSignature{'.', 'F', 'I', 'T'};
// The protocol's major version is the high half of the header's second byte. A later one may
// lay out records in ways this reader cannot know; as in the maker's own decoders, only those
// are refused: its JavaScript encoder writes 0x02 there, major 0.
constexpr unsigned kLatestMajorVersion = 2;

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

bool beginsWithHeader(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kShortHeader && bytes[0] >= kShortHeader &&
         std::ranges::equal(bytes.subspan(8, kSignature.size()), kSignature);
}

// Reads the FIT file that begins with a header at bytes[pos] into the swim, and moves pos past
// its CRC; or says why it cannot.
std::optional<Refusal> readFile(std::span<const std::uint8_t> bytes, std::size_t& pos, PoolSwim& swim) {
  const std::span<const std::uint8_t> file = bytes.subspan(pos);
  const std::string which = pos == 0 ? "the FIT file" : "the FIT file at byte " + std::to_string(pos);
  const std::size_t headerSize = file[0];
  if (file.size() < headerSize + kCrcSize)
    return Refusal{Reason::truncated, which + " is cut short: it ends in its header"};
  if (headerSize >= kHeaderCrcEnd) {
    // Zero: the writer left the header's CRC out, as the protocol allows.
    const std::uint32_t stored = littleEndian(file.subspan(kShortHeader, kCrcSize));
    if (stored != 0 && stored != crc16(file.first(kShortHeader)))
      return Refusal{Reason::headerChecksum, which + "'s header is damaged: its checksum does not match it"};
  }
  const unsigned major = file[1] >> 4;
  if (major > kLatestMajorVersion)
    return Refusal{Reason::unknownVersion, which + " is of FIT protocol version " + std::to_string(major) + "." +
                                               std::to_string(file[1] & 0x0F) + ", which this reader does not know"};
  const std::uint64_t dataSize = littleEndian(file.subspan(4, 4));
  const std::uint64_t fileSize = headerSize + dataSize + kCrcSize;
  if (file.size() < fileSize)
    return Refusal{Reason::truncated, which + " is cut short: its header announces " + std::to_string(fileSize) +
                                          " bytes, there are " + std::to_string(file.size())};
  if (littleEndian(file.subspan(fileSize - kCrcSize, kCrcSize)) != crc16(file.first(fileSize - kCrcSize)))
    return Refusal{Reason::fileChecksum, which + " is damaged: its checksum does not match its contents"};
  std::optional<Refusal> tooMany;
  const auto problem = readRecords(file.subspan(headerSize, dataSize), pos + headerSize, [&](const DataMessage& m) {
    if (auto why = addMessage(m, swim)) tooMany = Refusal{Reason::tooManyMessages, *why};
    return !tooMany;
  });
  if (problem) return Refusal{Reason::malformed, which + " cannot be read: " + *problem};
  if (tooMany) return tooMany;
  pos += fileSize;
  return std::nullopt;
}

}  // namespace

ReadResult readPoolSwim(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxFileSize) return tooLarge(bytes.size());
  if (!beginsWithHeader(bytes))
    return Refusal{Reason::notFit, "not a FIT file: it does not begin with a FIT file header"};
  PoolSwim swim;
  std::size_t pos = 0;
  // The protocol lets FIT files follow one another in one file.
  do {
    if (auto refusal = readFile(bytes, pos, swim)) return *refusal;
  } while (beginsWithHeader(bytes.subspan(pos)));
  if (pos < bytes.size())
    return Refusal{Reason::trailingData,
                   std::to_string(bytes.size() - pos) + " bytes from byte " + std::to_string(pos) +
                       " on follow the end that the FIT file's header announces, and begin no FIT file"};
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
