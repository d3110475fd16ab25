// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a FIT activity file into a PoolSwim, or refuses it with the reason and a message for
// the debug log. Whatever the bytes, nothing is read outside them. FIT files chained one after
// the other in one file are read as one, their messages added to the same swim.
#pragma once

#include <mirlo/fit/pool_swim.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <variant>

namespace mirlo::fit {

// A day of swimming with the watch recording once a second stays well under 2 MiB; a file past
// this is no pool swim (a video picked by mistake), and is not read into memory at all.
inline constexpr std::uintmax_t kMaxFileSize = 16 * 1024 * 1024;

// The most messages of each kind a file may have. A day of pool swimming is a few thousand
// lengths in some hundreds of laps and a session or a few; a file within kMaxFileSize can hold
// millions of one-byte messages, made to fill memory, and its reading stops at the first
// message past a cap.
inline constexpr std::size_t kMaxSessions = 100;
inline constexpr std::size_t kMaxLaps = 10000;
inline constexpr std::size_t kMaxLengths = 30000;

struct Refusal {
  enum class Reason {
    unreadable,      // the file cannot be opened or read
    tooLarge,        // over kMaxFileSize
    notFit,          // no FIT file header
    unknownVersion,  // a FIT protocol major version after 2
    headerChecksum,  // the header's CRC does not match it
    truncated,       // shorter than its header says
    trailingData,    // bytes after the (last chained) file's CRC that begin no FIT file
    fileChecksum,    // the file's CRC does not match its contents
    malformed,       // the records inside cannot be read as FIT
    tooManyMessages, // more session, lap or length messages than their cap above
  };
  Reason reason;
  std::string message;
};

using ReadResult = std::variant<PoolSwim, Refusal>;

ReadResult readPoolSwim(std::span<const std::uint8_t> bytes);
ReadResult readPoolSwimFile(const std::filesystem::path& path);

}  // namespace mirlo::fit
