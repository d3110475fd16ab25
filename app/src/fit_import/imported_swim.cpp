// SPDX-License-Identifier: GPL-3.0-or-later
#include "fit_import/imported_swim.h"

#include <QtCore/QDateTime>

#include <algorithm>
#include <cmath>

namespace mirlo {
namespace {

using Reason = fit::Refusal::Reason;

ImportProblem problemOf(Reason reason) {
  switch (reason) {
    case Reason::unreadable: return ImportProblem::unreadable;
    case Reason::tooLarge: return ImportProblem::tooLarge;
    case Reason::notFit: return ImportProblem::notFit;
    case Reason::truncated: return ImportProblem::truncated;
    case Reason::headerChecksum:
    case Reason::trailingData:
    case Reason::fileChecksum:
    case Reason::malformed:
    case Reason::unknownVersion:
    case Reason::tooManyMessages: break;
  }
  return ImportProblem::damaged;
}

// The session of the swim: swimming with a pool length, not in open water.
const fit::Session* poolSession(const fit::PoolSwim& swim) {
  const auto found = std::find_if(swim.sessions.begin(), swim.sessions.end(), [](const fit::Session& session) {
    return session.poolLength && session.subSport != fit::SubSport::openWater &&
           (!session.sport || session.sport == fit::Sport::swimming);
  });
  return found == swim.sessions.end() ? nullptr : &*found;
}

// The watch keeps the pool in metres, to the centimetre (25 yd as 22.86).
bool isPool(double metres, int pool) { return std::abs(metres - pool) < 0.01; }

// The day of a FIT time where the swim took place: UTC moved by the file's offset; without one
// (no activity message), the computer's own time zone is the nearest guess.
QDate localDate(fit::FitTime time, std::optional<std::chrono::seconds> offset) {
  const qint64 utc = time.utc().time_since_epoch().count();
  if (offset) return QDateTime::fromSecsSinceEpoch(utc + offset->count(), Qt::UTC).date();
  return QDateTime::fromSecsSinceEpoch(utc, Qt::LocalTime).date();
}

// A length lasts less than a day: a longer time is a damaged field, kept at a day so that sums
// of lengths stay far inside their integers.
constexpr qint64 kLongestLength = 24 * 3600 * 1000;

qint64 millisecondsOf(const fit::Length& length) {
  qint64 milliseconds = 0;
  if (length.totalElapsedTime)
    milliseconds = std::llround(*length.totalElapsedTime * 1000);
  else if (length.startTime && length.timestamp)
    milliseconds = (qint64{length.timestamp->sinceFitEpoch} - length.startTime->sinceFitEpoch) * 1000;
  return std::clamp<qint64>(milliseconds, 0, kLongestLength);
}

// Whether the length belongs to the lap: one of those its first index and count name, or, when
// it names none, one that starts while the lap runs.
bool inLap(const fit::Lap& lap, const fit::Length& length, std::size_t position) {
  if (lap.firstLengthIndex && lap.numLengths) {
    const std::size_t index = length.messageIndex.value_or(position);
    return index >= *lap.firstLengthIndex && index < std::size_t{*lap.firstLengthIndex} + *lap.numLengths;
  }
  return lap.startTime && lap.timestamp && length.startTime &&
         length.startTime->sinceFitEpoch >= lap.startTime->sinceFitEpoch &&
         length.startTime->sinceFitEpoch < lap.timestamp->sinceFitEpoch;
}

SwimInterval intervalOf(const fit::Lap& lap, const fit::PoolSwim& swim) {
  SwimInterval interval;
  std::optional<fit::FitTime> start = lap.startTime;
  for (std::size_t position = 0; position < swim.lengths.size(); ++position) {
    const fit::Length& length = swim.lengths[position];
    if (!inLap(lap, length, position) || length.lengthType == fit::LengthType::idle) continue;
    if (!start) start = length.startTime;
    interval.lengths.push_back({millisecondsOf(length), length.totalStrokes, length.swimStroke});
  }
  if (start) interval.localDate = localDate(*start, swim.localTimeOffset());
  return interval;
}

}  // namespace

ImportOutcome importPoolSwim(const fit::ReadResult& read) {
  if (const auto* refusal = std::get_if<fit::Refusal>(&read)) return problemOf(refusal->reason);
  const fit::PoolSwim& swim = std::get<fit::PoolSwim>(read);
  const fit::Session* session = poolSession(swim);
  if (!session) return ImportProblem::noPoolSwim;
  if (session->poolLengthUnit == fit::DisplayMeasure::statute) return ImportProblem::yardsPool;
  ImportedSwim imported;
  for (int pool : {25, 50})
    if (isPool(*session->poolLength, pool)) imported.poolMetres = pool;
  if (!imported.poolMetres) return ImportProblem::otherPool;
  for (const fit::Lap& lap : swim.laps) {
    SwimInterval interval = intervalOf(lap, swim);
    if (!interval.lengths.empty()) imported.intervals.push_back(std::move(interval));
  }
  if (imported.intervals.empty()) return ImportProblem::noPoolSwim;
  return imported;
}

}  // namespace mirlo
