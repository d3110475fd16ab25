// SPDX-License-Identifier: GPL-3.0-or-later
// What a watch's FIT activity file says about a pool swim: the messages file_id, session, lap,
// length and activity, with the fields an import needs. Every field may be missing from a file
// or hold the FIT "invalid" value; both read as an empty optional. Scaled fields carry their
// unit (seconds, metres); enumerations keep values this reader has no name for.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace mirlo::fit {

// A FIT date_time: seconds since 1989-12-31 00:00 UTC.
struct FitTime {
  std::uint32_t sinceFitEpoch = 0;

  std::chrono::sys_seconds utc() const;
  // False below 0x10000000: such a time counts seconds since the device started, not a date.
  bool isDate() const;
  bool operator==(const FitTime&) const = default;
};

enum class FileType : std::uint8_t { activity = 4 };
enum class Sport : std::uint8_t { swimming = 5 };
enum class SubSport : std::uint8_t { lapSwimming = 17, openWater = 18 };
// How the watch shows lengths: a yards pool is kept in metres (25 yd as 22.86 m) with statute.
enum class DisplayMeasure : std::uint8_t { metric = 0, statute = 1 };
enum class LengthType : std::uint8_t { idle = 0, active = 1 };
enum class SwimStroke : std::uint8_t {
  freestyle = 0, backstroke = 1, breaststroke = 2, butterfly = 3, drill = 4, mixed = 5, im = 6
};

struct FileInfo {
  std::optional<FileType> type;
  std::optional<std::uint16_t> manufacturer;
  std::optional<std::uint16_t> product;
  std::optional<std::uint32_t> serialNumber;
  std::optional<FitTime> timeCreated;
  bool operator==(const FileInfo&) const = default;
};

struct Session {
  std::optional<FitTime> timestamp;
  std::optional<FitTime> startTime;
  std::optional<Sport> sport;
  std::optional<SubSport> subSport;
  std::optional<double> totalElapsedTime;  // s
  std::optional<double> totalTimerTime;    // s
  std::optional<double> totalDistance;     // m
  std::optional<double> poolLength;        // m, whatever poolLengthUnit says
  std::optional<DisplayMeasure> poolLengthUnit;
  std::optional<std::uint16_t> numLaps;
  std::optional<std::uint16_t> firstLapIndex;  // a lap's place among the file's laps
  std::optional<std::uint16_t> numActiveLengths;
  bool operator==(const Session&) const = default;
};

// One interval, or one rest between intervals.
struct Lap {
  std::optional<std::uint16_t> messageIndex;
  std::optional<FitTime> timestamp;
  std::optional<FitTime> startTime;
  std::optional<double> totalElapsedTime;  // s
  std::optional<double> totalTimerTime;    // s
  std::optional<double> totalDistance;     // m
  std::optional<std::uint32_t> totalCycles;  // strokes, in a swim
  std::optional<std::uint16_t> firstLengthIndex;  // a length's messageIndex
  std::optional<std::uint16_t> numLengths;
  std::optional<std::uint16_t> numActiveLengths;
  std::optional<SwimStroke> swimStroke;
  bool operator==(const Lap&) const = default;
};

struct Length {
  std::optional<std::uint16_t> messageIndex;
  std::optional<FitTime> timestamp;
  std::optional<FitTime> startTime;
  std::optional<double> totalElapsedTime;  // s
  std::optional<double> totalTimerTime;    // s
  std::optional<LengthType> lengthType;
  std::optional<SwimStroke> swimStroke;
  std::optional<std::uint16_t> totalStrokes;
  bool operator==(const Length&) const = default;
};

struct Activity {
  std::optional<FitTime> timestamp;
  // The same instant in the swimmer's local time, counted like a FitTime.
  std::optional<std::uint32_t> localTimestamp;
  std::optional<double> totalTimerTime;  // s
  std::optional<std::uint16_t> numSessions;
  bool operator==(const Activity&) const = default;
};

// Messages in file order; of file_id and activity, the first one.
struct PoolSwim {
  std::optional<FileInfo> file;
  std::vector<Session> sessions;
  std::vector<Lap> laps;
  std::vector<Length> lengths;
  std::optional<Activity> activity;

  // Local time minus UTC where the swim took place, from the activity message; a time's local
  // date is that of utc() plus this offset. None when either time is no date or the offset is
  // past ±14 h, further than any place on Earth is from UTC.
  std::optional<std::chrono::seconds> localTimeOffset() const;
  bool operator==(const PoolSwim&) const = default;
};

}  // namespace mirlo::fit
