// SPDX-License-Identifier: GPL-3.0-or-later
#include "pool_swim_writer.h"

#include <cmath>
#include <optional>

namespace mirlo::fit::test {
namespace {

// Turns a swim into FIT bytes in three steps. Each struct becomes a list of field number, base
// type and optional value; the lists wait in one queue per kind; and a loop takes one message at a
// time from the queues and hands it to a writer. The writer decides, by the options, how absent
// fields and times are written, and sends out a definition only when the layout of a local type
// changes. It remembers the last time and the layouts of the current file, so the order of
// messages shapes the bytes.
constexpr std::uint8_t kTimestamp = 253;
constexpr std::uint8_t kMessageIndex = 254;
// Global message numbers in the order of Kind, which indexes them; a new kind needs its number at
// the same place.
constexpr std::array<std::uint16_t, kKinds> kGlobal{0, 18, 19, 101, 34, 20};

struct Value {
  std::uint8_t number;
  std::uint8_t baseType;
  std::optional<std::uint64_t> value;
};
using Message = std::vector<Value>;

// Types not listed count as one byte, so a wider type needs a case here before a message may use
// it.
std::uint8_t sizeOf(std::uint8_t baseType) {
  switch (baseType) {
    case kUint16: return 2;
    case kUint32:
    case kUint32z: return 4;
    default: return 1;
  }
}

// The value that stands for "no value" in each type. For uint32z it is 0, not all bits set.
std::uint64_t invalidOf(std::uint8_t baseType) {
  switch (baseType) {
    case kUint16: return 0xFFFF;
    case kUint32: return 0xFFFF'FFFF;
    case kUint32z: return 0;
    default: return 0xFF;
  }
}

template <class T>
std::optional<std::uint64_t> raw(const std::optional<T>& value) {
  if (!value) return std::nullopt;
  return static_cast<std::uint64_t>(*value);
}

// As a non-template this wins over the template for an equal match, so times give their seconds
// since the FIT epoch.
std::optional<std::uint64_t> raw(const std::optional<FitTime>& time) {
  if (!time) return std::nullopt;
  return time->sinceFitEpoch;
}

// Rounds rather than cuts off: 0.29 times 100 is a little under 29 as a double and would otherwise
// be written as 28.
std::optional<std::uint64_t> raw(const std::optional<double>& value, double scale) {
  if (!value) return std::nullopt;
  return static_cast<std::uint64_t>(std::llround(*value * scale));
}

Message message(const FileInfo& m) {
  return {{0, kEnum, raw(m.type)}, {1, kUint16, raw(m.manufacturer)}, {2, kUint16, raw(m.product)},
          {3, kUint32z, raw(m.serialNumber)}, {4, kUint32, raw(m.timeCreated)}};
}

Message message(const Session& m) {
  return {{kTimestamp, kUint32, raw(m.timestamp)},         {2, kUint32, raw(m.startTime)},
          {5, kEnum, raw(m.sport)},                        {6, kEnum, raw(m.subSport)},
          {7, kUint32, raw(m.totalElapsedTime, 1000)},     {8, kUint32, raw(m.totalTimerTime, 1000)},
          {9, kUint32, raw(m.totalDistance, 100)},         {44, kUint16, raw(m.poolLength, 100)},
          {46, kEnum, raw(m.poolLengthUnit)},              {26, kUint16, raw(m.numLaps)},
          {25, kUint16, raw(m.firstLapIndex)},             {47, kUint16, raw(m.numActiveLengths)}};
}

Message message(const Lap& m) {
  return {{kMessageIndex, kUint16, raw(m.messageIndex)},   {kTimestamp, kUint32, raw(m.timestamp)},
          {2, kUint32, raw(m.startTime)},                  {7, kUint32, raw(m.totalElapsedTime, 1000)},
          {8, kUint32, raw(m.totalTimerTime, 1000)},       {9, kUint32, raw(m.totalDistance, 100)},
          {10, kUint32, raw(m.totalCycles)},               {35, kUint16, raw(m.firstLengthIndex)},
          {32, kUint16, raw(m.numLengths)},                {40, kUint16, raw(m.numActiveLengths)},
          {38, kEnum, raw(m.swimStroke)}};
}

Message message(const Length& m) {
  return {{kMessageIndex, kUint16, raw(m.messageIndex)},   {kTimestamp, kUint32, raw(m.timestamp)},
          {2, kUint32, raw(m.startTime)},                  {3, kUint32, raw(m.totalElapsedTime, 1000)},
          {4, kUint32, raw(m.totalTimerTime, 1000)},       {12, kEnum, raw(m.lengthType)},
          {7, kEnum, raw(m.swimStroke)},                   {5, kUint16, raw(m.totalStrokes)}};
}

Message message(const Activity& m) {
  return {{kTimestamp, kUint32, raw(m.timestamp)}, {5, kUint32, raw(m.localTimestamp)},
          {0, kUint32, raw(m.totalTimerTime, 1000)}, {1, kUint16, raw(m.numSessions)}};
}

Message message(const FitTime& record) { return {{kTimestamp, kUint32, record.sinceFitEpoch}}; }

template <class T>
std::vector<Message> messages(const std::vector<T>& items) {
  std::vector<Message> all;
  for (const T& item : items) all.push_back(message(item));
  return all;
}

// An absent item gives an empty queue, so no message of that kind is written.
template <class T>
std::vector<Message> messages(const std::optional<T>& item) {
  if (!item) return {};
  return {message(*item)};
}

// Writes messages one by one and keeps what the current file has defined and the last time it
// held. Finished files are kept as bytes in front of it.
class Writer {
public:
  explicit Writer(const WriteOptions& options) : options_(options) {}

  void write(Kind kind, Message message) {
    // Counts before it compares, so with chainAfter at 5 the sixth message is the first of the
    // second file; 0 means no chaining.
    if (written_++ == options_.chainAfter && options_.chainAfter != 0) chain();
    std::optional<std::uint64_t> time;
    // Taken before any field is removed, as both the header and lastTime_ need it below.
    for (const Value& value : message)
      if (value.number == kTimestamp) time = value.value;
    const std::uint8_t localType = options_.localType[kind];
    // Such a header has two bits for the local type and five for the time, so the type must be
    // below 4 and the time at most 31 s after the last. After 100, 131 still fits, but 132 has the
    // same low five bits as 100 and could not be told from it.
    const bool compressed = kind == kLength && options_.compressedLengthTimes && localType < 4 && time && lastTime_ &&
                            *time >= *lastTime_ && *time - *lastTime_ < 32;
    if (compressed) std::erase_if(message, [](const Value& value) { return value.number == kTimestamp; });
    // Leaving out fields changes the layout, so messages of one kind may need a new definition
    // between them.
    if (!options_.absentAsInvalid) std::erase_if(message, [](const Value& value) { return !value.value; });
    Layout layout{kGlobal[kind], {}, options_.bigEndian[kind], {}};
    std::vector<std::uint64_t> values;
    for (const Value& value : message) {
      layout.fields.push_back({value.number, sizeOf(value.baseType), value.baseType});
      values.push_back(value.value.value_or(invalidOf(value.baseType)));
    }
    if (kind == kLength && options_.developerBytes > 0) layout.developerSizes.push_back(options_.developerBytes);
    if (defined_[localType] != layout) {
      fit_.define(localType, layout.global, layout.fields, layout.bigEndian, layout.developerSizes);
      defined_[localType] = layout;
    }
    if (compressed)
      fit_.compressedData(localType, static_cast<std::uint8_t>(*time & 0x1F), values);
    else
      fit_.data(localType, values);
    // A message without a time leaves the last one standing.
    if (time) lastTime_ = time;
  }

  std::vector<std::uint8_t> file() const {
    std::vector<std::uint8_t> bytes = chained_;
    const std::vector<std::uint8_t> last = fit_.file(options_.header);
    bytes.insert(bytes.end(), last.begin(), last.end());
    return bytes;
  }

private:
  // Ends the file so far; the next one knows none of its local types and times.
  void chain() {
    // file() already starts with the earlier files, so its result replaces chained_ rather than
    // being added to it.
    chained_ = file();
    fit_ = FitWriter{};
    defined_ = {};
    lastTime_.reset();
  }

  struct Layout {
    std::uint16_t global;
    std::vector<FieldSpec> fields;
    bool bigEndian;
    std::vector<std::uint8_t> developerSizes;
    bool operator==(const Layout&) const = default;
  };

  // Held by reference, so the options must outlive the writer.
  const WriteOptions& options_;
  FitWriter fit_;
  std::array<std::optional<Layout>, 16> defined_;
  std::optional<std::uint64_t> lastTime_;
  std::size_t written_ = 0;
  std::vector<std::uint8_t> chained_;  // the files before fit_'s
};

}  // namespace

std::vector<std::uint8_t> writePoolSwim(const PoolSwim& swim, const WriteOptions& options) {
  // The queues must stand in the order of Kind, because the loop below turns an index into a kind.
  std::array<std::vector<Message>, kKinds> queues{messages(swim.file),    messages(swim.sessions),
                                                  messages(swim.laps),    messages(swim.lengths),
                                                  messages(swim.activity), messages(options.recordTimes)};
  std::array<std::size_t, kKinds> next{};
  Writer writer(options);
  for (;;) {
    std::vector<Kind> waiting;
    for (std::size_t kind = 0; kind < kKinds; ++kind)
      if (next[kind] < queues[kind].size()) waiting.push_back(static_cast<Kind>(kind));
    if (waiting.empty()) break;
    // The remainder keeps any number that pickNext returns within the waiting kinds; order within
    // one kind is kept either way.
    const Kind kind = waiting[options.pickNext ? options.pickNext(waiting.size()) % waiting.size() : 0];
    writer.write(kind, queues[kind][next[kind]++]);
  }
  return writer.file();
}

}  // namespace mirlo::fit::test
