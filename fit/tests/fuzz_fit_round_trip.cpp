// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target, two ways: any bytes as a FIT file, and as the records of a file whose
// header and CRCs are right (the fuzzer would seldom find those), which the reader must read or
// refuse without a step outside them; and a swim made from the bytes, written by our test
// writer in a way the bytes also choose (byte orders, local types, compressed times, developer
// fields, invalid values, headers and protocol versions, message order, a second chained
// file), which must read back as the same swim.
#include "pool_swim_writer.h"

#include <mirlo/fit/reader.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace {

using namespace mirlo::fit;
using mirlo::fit::test::kKinds;
using mirlo::fit::test::WriteOptions;

// Absent, or a value from lowest to highest: the callers leave out the type's invalid value.
template <class T>
std::optional<T> maybe(FuzzedDataProvider& data, T lowest, T highest) {
  if (!data.ConsumeBool()) return std::nullopt;
  return data.ConsumeIntegralInRange<T>(lowest, highest);
}

std::optional<std::uint16_t> count(FuzzedDataProvider& data) { return maybe<std::uint16_t>(data, 0, 0xFFFE); }
std::optional<std::uint32_t> whole(FuzzedDataProvider& data) { return maybe<std::uint32_t>(data, 0, 0xFFFF'FFFE); }

std::optional<FitTime> time(FuzzedDataProvider& data) {
  const auto value = whole(data);
  if (!value) return std::nullopt;
  return FitTime{*value};
}

std::optional<double> scaled(FuzzedDataProvider& data, double scale, std::uint32_t highest = 0xFFFF'FFFE) {
  const auto value = maybe<std::uint32_t>(data, 0, highest);
  if (!value) return std::nullopt;
  return *value / scale;
}

template <class E>
std::optional<E> enumeration(FuzzedDataProvider& data) {
  const auto value = maybe<std::uint8_t>(data, 0, 0xFE);
  if (!value) return std::nullopt;
  return static_cast<E>(*value);
}

PoolSwim swimFrom(FuzzedDataProvider& data) {
  PoolSwim swim;
  if (data.ConsumeBool())
    swim.file = FileInfo{.type = enumeration<FileType>(data), .manufacturer = count(data), .product = count(data),
                         .serialNumber = maybe<std::uint32_t>(data, 1, 0xFFFF'FFFF), .timeCreated = time(data)};
  swim.sessions.resize(data.ConsumeIntegralInRange<std::size_t>(0, 3));
  for (Session& session : swim.sessions)
    session = {.timestamp = time(data), .startTime = time(data), .sport = enumeration<Sport>(data),
               .subSport = enumeration<SubSport>(data), .totalElapsedTime = scaled(data, 1000),
               .totalTimerTime = scaled(data, 1000), .totalDistance = scaled(data, 100),
               .poolLength = scaled(data, 100, 0xFFFE), .poolLengthUnit = enumeration<DisplayMeasure>(data),
               .numLaps = count(data), .firstLapIndex = count(data), .numActiveLengths = count(data)};
  swim.laps.resize(data.ConsumeIntegralInRange<std::size_t>(0, 16));
  for (Lap& lap : swim.laps)
    lap = {.messageIndex = count(data), .timestamp = time(data), .startTime = time(data),
           .totalElapsedTime = scaled(data, 1000), .totalTimerTime = scaled(data, 1000),
           .totalDistance = scaled(data, 100), .totalCycles = whole(data), .firstLengthIndex = count(data),
           .numLengths = count(data), .numActiveLengths = count(data), .swimStroke = enumeration<SwimStroke>(data)};
  // Lengths seconds apart, as compressed timestamps need.
  std::uint32_t clock = data.ConsumeIntegralInRange<std::uint32_t>(0, 0xFFFF'0000);
  swim.lengths.resize(data.ConsumeIntegralInRange<std::size_t>(0, 64));
  for (Length& length : swim.lengths) {
    clock += data.ConsumeIntegralInRange<std::uint32_t>(0, 40);
    length = {.messageIndex = count(data), .timestamp = data.ConsumeBool() ? std::optional(FitTime{clock}) : std::nullopt,
              .startTime = time(data), .totalElapsedTime = scaled(data, 1000), .totalTimerTime = scaled(data, 1000),
              .lengthType = enumeration<LengthType>(data), .swimStroke = enumeration<SwimStroke>(data),
              .totalStrokes = count(data)};
  }
  if (data.ConsumeBool())
    swim.activity = Activity{.timestamp = time(data), .localTimestamp = whole(data),
                             .totalTimerTime = scaled(data, 1000), .numSessions = count(data)};
  return swim;
}

WriteOptions optionsFrom(FuzzedDataProvider& data) {
  WriteOptions options{.header = {.shortHeader = data.ConsumeBool(),
                                  .leaveOutHeaderCrc = data.ConsumeBool(),
                                  .extraBytes = data.ConsumeIntegralInRange<std::uint8_t>(0, 255 - 14),
                                  .protocolVersion = data.ConsumeIntegralInRange<std::uint8_t>(0x10, 0x2F)},
                       .absentAsInvalid = data.ConsumeBool(),
                       .compressedLengthTimes = data.ConsumeBool(),
                       .developerBytes = data.ConsumeIntegralInRange<std::uint8_t>(0, 4)};
  for (std::size_t kind = 0; kind < kKinds; ++kind) {
    options.bigEndian[kind] = data.ConsumeBool();
    options.localType[kind] = data.ConsumeIntegralInRange<std::uint8_t>(0, 15);
  }
  options.recordTimes.resize(data.ConsumeIntegralInRange<std::size_t>(0, 4));
  for (FitTime& record : options.recordTimes) record = FitTime{data.ConsumeIntegralInRange<std::uint32_t>(0, 0xFFFF'FFFE)};
  options.chainAfter = data.ConsumeIntegralInRange<std::size_t>(0, 100);
  options.pickNext = [&data](std::size_t waiting) { return data.ConsumeIntegralInRange<std::size_t>(0, waiting - 1); };
  return options;
}

// The bytes as records between a right header and a right CRC, in a buffer of their size, so
// that a read past the end is a read outside it.
std::vector<std::uint8_t> framed(std::span<const std::uint8_t> records) {
  mirlo::fit::test::FitWriter writer;
  writer.raw(records);
  const std::vector<std::uint8_t> file = writer.file();
  return {file.begin(), file.end()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  readPoolSwim({bytes, size});
  readPoolSwim(framed({bytes, size}));
  FuzzedDataProvider data(bytes, size);
  const PoolSwim swim = swimFrom(data);
  const std::vector<std::uint8_t> file = mirlo::fit::test::writePoolSwim(swim, optionsFrom(data));
  const ReadResult read = readPoolSwim(file);
  if (!std::holds_alternative<PoolSwim>(read) || std::get<PoolSwim>(read) != swim) __builtin_trap();
  return 0;
}
