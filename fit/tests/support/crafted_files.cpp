// SPDX-License-Identifier: GPL-3.0-or-later
#include "crafted_files.h"

#include "pool_swim_writer.h"

namespace mirlo::fit::test {
namespace {

// Builds FIT files in memory whose laps, lengths and records stand in chosen relations to one
// another, in numbers that the caller sets for all but the full practice. Most functions start
// from a swim with one 25 m session, fill in its laps and lengths and hand it to writePoolSwim.
// The two that need messages without content go through FitWriter instead, with one definition and
// a run of header bytes. Nothing is random or kept between calls, so the same arguments describe
// the same file.
constexpr std::uint16_t kLengthMessage = 101;
// addMessage ignores this kind, so such messages cost reading but add nothing to the swim.
constexpr std::uint16_t kRecordMessage = 20;
// 2024-05-13 06:00 UTC, a morning swim.
constexpr std::uint32_t kMorning = 1'084'514'400;

PoolSwim poolOf25Metres() {
  PoolSwim swim;
  swim.sessions.push_back({.sport = Sport::swimming,
                           .subSport = SubSport::lapSwimming,
                           .poolLength = 25,
                           .poolLengthUnit = DisplayMeasure::metric});
  return swim;
}

// The fields must take no bytes in all. Each zero byte is then a whole data message, a normal
// header naming local type 0; with content to fill, the reader would take the following zeros as
// field values and find fewer messages than count.
std::vector<std::uint8_t> sameHeaderEachTime(std::uint16_t global, std::vector<FieldSpec> fields, std::size_t count) {
  FitWriter writer;
  writer.define(0, global, std::move(fields));
  const std::vector<std::uint8_t> headers(count, 0);
  writer.raw(headers);
  return writer.file();
}

}  // namespace

// Every lap claims the whole list, so 100 laps over 200 lengths name 20,000 pairs. The lengths
// carry no index or times, and their number must fit in 16 bits.
std::vector<std::uint8_t> lapsNamingTheSameLengths(std::size_t laps, std::size_t lengths) {
  PoolSwim swim = poolOf25Metres();
  swim.lengths.resize(lengths);
  swim.laps.assign(laps, Lap{.firstLengthIndex = 0, .numLengths = std::uint16_t(lengths)});
  return writePoolSwim(swim, {});
}

std::vector<std::uint8_t> lapsAndLengthsMatchingNothing(std::size_t laps, std::size_t lengths) {
  PoolSwim swim = poolOf25Metres();
  // A lap a second long every other second, each length starting in a gap.
  for (std::size_t i = 0; i < laps; ++i)
    swim.laps.push_back({.timestamp = FitTime{kMorning + 2 * std::uint32_t(i) + 1},
                         .startTime = FitTime{kMorning + 2 * std::uint32_t(i)}});
  // With 3 laps, these run over seconds 0–1, 2–3 and 4–5, and lengths start at 1, 3, 5, 1 and so
  // on. Each start equals a lap's end, so it lies outside only where the end is exclusive. laps
  // must not be 0 if there are lengths, because of the modulo.
  for (std::size_t i = 0; i < lengths; ++i)
    swim.lengths.push_back({.startTime = FitTime{kMorning + 2 * std::uint32_t(i % laps) + 1},
                            .lengthType = LengthType::active});
  return writePoolSwim(swim, {});
}

std::vector<std::uint8_t> oneLongInterval(std::size_t lengths) {
  PoolSwim swim = poolOf25Metres();
  swim.laps.push_back({.startTime = FitTime{kMorning}, .firstLengthIndex = 0, .numLengths = std::uint16_t(lengths)});
  // Values vary but repeat from run to run: times lie from 15 to 34.99 s, strokes from 8 to 27.
  // Length 1 gets 15 + 1919 / 100 = 34.19 s and 8 + 11 = 19 strokes.
  for (std::size_t i = 0; i < lengths; ++i)
    swim.lengths.push_back({.messageIndex = std::uint16_t(i),
                            .totalElapsedTime = 15 + double(i * 7919 % 2000) / 100,
                            .lengthType = LengthType::active,
                            .swimStroke = SwimStroke(i % 5),
                            .totalStrokes = std::uint16_t(8 + i * 31 % 20)});
  return writePoolSwim(swim, {});
}

std::vector<std::uint8_t> oneByteLengths(std::size_t lengths) { return sameHeaderEachTime(kLengthMessage, {}, lengths); }

std::vector<std::uint8_t> messagesOfEmptyFields(std::size_t messages) {
  std::vector<FieldSpec> fields;
  // Stops at 255 fields, the most a definition's one-byte count can hold. Size 0 for each keeps
  // the messages at one byte, as sameHeaderEachTime needs.
  for (std::uint8_t number = 0; number < 255; ++number) fields.push_back({number, 0, kUint8});
  return sameHeaderEachTime(kRecordMessage, std::move(fields), messages);
}

// An interval takes 6 × 22 s of swimming and 45 s of rest, so 40 of them end after 7080 s, within
// the 7200 s that session and records cover.
std::vector<std::uint8_t> twoHourPractice() {
  PoolSwim swim = poolOf25Metres();
  swim.file = FileInfo{.type = FileType::activity, .manufacturer = 1, .timeCreated = FitTime{kMorning}};
  std::uint32_t time = kMorning;
  std::uint16_t lengthIndex = 0;
  for (std::uint16_t interval = 0; interval < 40; ++interval) {
    const std::uint32_t start = time;
    for (int length = 0; length < 6; ++length) {
      swim.lengths.push_back({.messageIndex = lengthIndex,
                              .timestamp = FitTime{time + 22},
                              .startTime = FitTime{time},
                              .totalElapsedTime = 22.4,
                              .totalTimerTime = 22.4,
                              .lengthType = LengthType::active,
                              .swimStroke = SwimStroke::freestyle,
                              .totalStrokes = 14});
      time += 22;
    }
    // Swims take the even lap numbers and rests the odd: interval 1 writes laps 2 and 3. The
    // distance is six lengths of 25 m.
    swim.laps.push_back({.messageIndex = std::uint16_t(2 * interval),
                         .timestamp = FitTime{time},
                         .startTime = FitTime{start},
                         .totalElapsedTime = double(time - start),
                         .totalDistance = 150,
                         .firstLengthIndex = lengthIndex,
                         .numLengths = 6,
                         .numActiveLengths = 6,
                         .swimStroke = SwimStroke::freestyle});
    lengthIndex += 6;
    // A rest: one idle length, its own lap.
    swim.lengths.push_back({.messageIndex = lengthIndex, .startTime = FitTime{time}, .totalElapsedTime = 45,
                            .lengthType = LengthType::idle});
    swim.laps.push_back({.messageIndex = std::uint16_t(2 * interval + 1),
                         .timestamp = FitTime{time + 45},
                         .startTime = FitTime{time},
                         .firstLengthIndex = lengthIndex,
                         .numLengths = 1});
    ++lengthIndex;
    time += 45;
  }
  swim.sessions[0].startTime = FitTime{kMorning};
  swim.sessions[0].timestamp = FitTime{kMorning + 7200};
  // Local time runs nine hours ahead, so localTimeOffset gives 32,400 s.
  swim.activity = Activity{.timestamp = FitTime{kMorning + 7200}, .localTimestamp = kMorning + 7200 + 9 * 3600};
  WriteOptions options;
  for (std::uint32_t second = 0; second < 7200; ++second) options.recordTimes.push_back(FitTime{kMorning + second});
  return writePoolSwim(swim, options);
}

}  // namespace mirlo::fit::test
