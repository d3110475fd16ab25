// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages.h"

#include <mirlo/fit/reader.h>

#include <limits>
#include <type_traits>

namespace mirlo::fit {
namespace {

// Global message numbers.
constexpr std::uint16_t kFileId = 0;
constexpr std::uint16_t kSession = 18;
constexpr std::uint16_t kLap = 19;
constexpr std::uint16_t kActivity = 34;
constexpr std::uint16_t kLength = 101;

// A field number, not a message number: lap and length both take their index from it.
constexpr std::uint8_t kMessageIndex = 254;
// Times are stored in milliseconds, distances in centimetres.
constexpr double kTimeScale = 1000;
constexpr double kDistanceScale = 100;

// A value outside the profile's type for the field is no value of it.
template <class T>
std::optional<T> whole(const DataMessage& message, std::uint8_t field) {
  const std::optional<std::int64_t> value = message.integer(field);
  // The range is checked on the 64-bit value, before the cast: a file may declare a wider base
  // type than the profile's, and 70000 cast straight to uint16 would come out as 4464.
  if (!value || *value < std::numeric_limits<T>::min() || *value > std::numeric_limits<T>::max()) return std::nullopt;
  return static_cast<T>(*value);
}

// The bounds are those of E's underlying type, not its enumerators, so a number without a name is
// kept and users of the value must expect one.
template <class E>
std::optional<E> enumeration(const DataMessage& message, std::uint8_t field) {
  const auto value = whole<std::underlying_type_t<E>>(message, field);
  if (!value) return std::nullopt;
  return static_cast<E>(*value);
}

// T is the type as stored, so the range check falls on the raw integer, before the division: 22400
// at scale 1000 gives 22.4.
template <class T>
std::optional<double> scaled(const DataMessage& message, std::uint8_t field, double scale) {
  const std::optional<T> value = whole<T>(message, field);
  if (!value) return std::nullopt;
  return *value / scale;
}

// Does not ask FitTime::isDate, so a count too low to be a date still reaches the swim.
std::optional<FitTime> fitTime(std::optional<std::uint32_t> value) {
  if (!value) return std::nullopt;
  return FitTime{*value};
}

// Goes through message.time rather than whole, so a field that is neither uint32 nor uint32z gives
// no time, even if its number would fit.
std::optional<FitTime> time(const DataMessage& message, std::uint8_t field) { return fitTime(message.time(field)); }
std::optional<FitTime> timestamp(const DataMessage& message) { return fitTime(message.timestamp()); }

// A field that is absent or unusable leaves only its own member empty; the message still counts.
// The same holds for the readers below.
FileInfo fileInfo(const DataMessage& m) {
  return {.type = enumeration<FileType>(m, 0),
          .manufacturer = whole<std::uint16_t>(m, 1),
          .product = whole<std::uint16_t>(m, 2),
          .serialNumber = whole<std::uint32_t>(m, 3),
          .timeCreated = time(m, 4)};
}

Session session(const DataMessage& m) {
  return {.timestamp = timestamp(m),
          .startTime = time(m, 2),
          .sport = enumeration<Sport>(m, 5),
          .subSport = enumeration<SubSport>(m, 6),
          .totalElapsedTime = scaled<std::uint32_t>(m, 7, kTimeScale),
          .totalTimerTime = scaled<std::uint32_t>(m, 8, kTimeScale),
          .totalDistance = scaled<std::uint32_t>(m, 9, kDistanceScale),
          .poolLength = scaled<std::uint16_t>(m, 44, kDistanceScale),
          .poolLengthUnit = enumeration<DisplayMeasure>(m, 46),
          .numLaps = whole<std::uint16_t>(m, 26),
          .firstLapIndex = whole<std::uint16_t>(m, 25),
          .numActiveLengths = whole<std::uint16_t>(m, 47)};
}

Lap lap(const DataMessage& m) {
  return {.messageIndex = whole<std::uint16_t>(m, kMessageIndex),
          .timestamp = timestamp(m),
          .startTime = time(m, 2),
          .totalElapsedTime = scaled<std::uint32_t>(m, 7, kTimeScale),
          .totalTimerTime = scaled<std::uint32_t>(m, 8, kTimeScale),
          .totalDistance = scaled<std::uint32_t>(m, 9, kDistanceScale),
          .totalCycles = whole<std::uint32_t>(m, 10),
          .firstLengthIndex = whole<std::uint16_t>(m, 35),
          .numLengths = whole<std::uint16_t>(m, 32),
          .numActiveLengths = whole<std::uint16_t>(m, 40),
          .swimStroke = enumeration<SwimStroke>(m, 38)};
}

// Field numbers belong to their message: 7 is the stroke here but the elapsed time in session and
// lap, so they cannot be copied between these functions.
Length length(const DataMessage& m) {
  return {.messageIndex = whole<std::uint16_t>(m, kMessageIndex),
          .timestamp = timestamp(m),
          .startTime = time(m, 2),
          .totalElapsedTime = scaled<std::uint32_t>(m, 3, kTimeScale),
          .totalTimerTime = scaled<std::uint32_t>(m, 4, kTimeScale),
          .lengthType = enumeration<LengthType>(m, 12),
          .swimStroke = enumeration<SwimStroke>(m, 7),
          .totalStrokes = whole<std::uint16_t>(m, 5)};
}

// localTimestamp stays a bare count, as it is not UTC; PoolSwim::localTimeOffset compares it with
// timestamp.
Activity activity(const DataMessage& m) {
  return {.timestamp = timestamp(m),
          .localTimestamp = m.time(5),
          .totalTimerTime = scaled<std::uint32_t>(m, 0, kTimeScale),
          .numSessions = whole<std::uint16_t>(m, 1)};
}

// Adds the message to those of its kind unless they are at their cap: checked before each
// one, a file of millions stops at the first message past it.
template <class M>
std::optional<std::string> append(std::vector<M>& all, std::size_t cap, const char* kind,
                                  M (*read)(const DataMessage&), const DataMessage& message) {
  // Equality is enough since a call adds one at most; the message past the cap is neither read nor
  // stored.
  if (all.size() == cap)
    return std::string("the file has more than ") + std::to_string(cap) + " " + kind +
           " messages, more than any pool swim has";
  all.push_back(read(message));
  return std::nullopt;
}

}  // namespace

// A returned reason makes readFile stop at this message. Files chained in one fill the same swim,
// so the caps count across the whole chain.
std::optional<std::string> addMessage(const DataMessage& message, PoolSwim& swim) {
  switch (message.global()) {
    case kFileId:
      // The first one wins: a later file_id, as in a chained file, changes nothing.
      if (!swim.file) swim.file = fileInfo(message);
      return std::nullopt;
    case kSession: return append(swim.sessions, kMaxSessions, "session", session, message);
    case kLap: return append(swim.laps, kMaxLaps, "lap", lap, message);
    case kLength: return append(swim.lengths, kMaxLengths, "length", length, message);
    case kActivity:
      if (!swim.activity) swim.activity = activity(message);
      return std::nullopt;
    default: return std::nullopt;
  }
}

}  // namespace mirlo::fit
