// SPDX-License-Identifier: GPL-3.0-or-later
#include "fit_import/imported_swim.h"

#include <QtCore/QDateTime>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace mirlo {
namespace {

using Reason = fit::Refusal::Reason;

ImportProblem problemOf(Reason reason) {
  switch (reason) {
    case Reason::unreadable: return ImportProblem::unreadable;
    case Reason::tooLarge: return ImportProblem::tooLarge;
    case Reason::notFit: return ImportProblem::notFit;
    case Reason::truncated: return ImportProblem::truncated;
    case Reason::unknownVersion: return ImportProblem::unknownVersion;
    case Reason::tooManyMessages: return ImportProblem::tooMany;
    case Reason::headerChecksum:
    case Reason::trailingData:
    case Reason::fileChecksum:
    case Reason::malformed: break;
  }
  return ImportProblem::damaged;
}

constexpr int kNoOne = -1;

// A session of swimming with a pool length, not in open water: its pool in metres, or why its
// swims cannot be imported.
struct PoolSession {
  const fit::Session* session;
  std::variant<int, ImportProblem> pool;
};

// The watch keeps the pool in metres, to the centimetre (25 yd as 22.86).
bool isPool(double metres, int pool) { return std::abs(metres - pool) < 0.01; }

std::vector<PoolSession> poolSessions(const fit::PoolSwim& swim) {
  std::vector<PoolSession> pools;
  for (const fit::Session& session : swim.sessions) {
    if (!session.poolLength || session.subSport == fit::SubSport::openWater ||
        (session.sport && session.sport != fit::Sport::swimming))
      continue;
    std::variant<int, ImportProblem> pool = ImportProblem::otherPool;
    if (session.poolLengthUnit == fit::DisplayMeasure::statute) pool = ImportProblem::yardsPool;
    else
      for (int metres : {25, 50})
        if (isPool(*session.poolLength, metres)) pool = metres;
    pools.push_back({&session, pool});
  }
  return pools;
}

// A lap's or a length's place among its kind: its message index, else its place in the file.
std::size_t indexOf(const std::optional<std::uint16_t>& messageIndex, std::size_t position) {
  return messageIndex.value_or(position);
}

bool during(const std::optional<fit::FitTime>& time, const fit::Session& session) {
  return time && session.startTime && session.timestamp && time->sinceFitEpoch >= session.startTime->sinceFitEpoch &&
         time->sinceFitEpoch <= session.timestamp->sinceFitEpoch;
}

// The pool session of each lap: the one whose first lap and count take it in, else the one
// during which it started; a session that says neither takes every lap no other one takes, as
// a file of one session holds all its laps.
std::vector<int> sessionOfEachLap(const fit::PoolSwim& swim, const std::vector<PoolSession>& pools) {
  std::vector<int> sessions(swim.laps.size(), kNoOne);
  for (std::size_t position = 0; position < swim.laps.size(); ++position) {
    const fit::Lap& lap = swim.laps[position];
    const std::size_t index = indexOf(lap.messageIndex, position);
    int fallback = kNoOne;
    for (std::size_t p = 0; p < pools.size() && sessions[position] == kNoOne; ++p) {
      const fit::Session& session = *pools[p].session;
      if (session.firstLapIndex && session.numLaps) {
        if (index >= *session.firstLapIndex && index < std::size_t{*session.firstLapIndex} + *session.numLaps)
          sessions[position] = int(p);
      } else if (session.startTime && session.timestamp) {
        if (during(lap.startTime, session)) sessions[position] = int(p);
      } else if (fallback == kNoOne) {
        fallback = int(p);
      }
    }
    if (sessions[position] == kNoOne) sessions[position] = fallback;
  }
  return sessions;
}

// The lap of each length. A lap that names its lengths (a first index and a count) takes
// those; of laps naming the same index, the first in the file. A length no lap names goes to
// the lap without names that was running when it started; laps overlapping in time end where
// the next one starts. One pass over the laps' names and one over the lengths, so that laps
// crafted to name the same lengths over and over cost nothing more.
std::vector<int> lapOfEachLength(const fit::PoolSwim& swim) {
  std::size_t named = 0;
  for (const fit::Lap& lap : swim.laps)
    if (lap.firstLengthIndex && lap.numLengths) named = std::max(named, std::size_t{*lap.firstLengthIndex} + *lap.numLengths);
  std::vector<int> lapOfIndex(named, kNoOne);
  // The next index at or after each one that no lap has taken yet, with paths shortened as they
  // are walked: every index is taken once.
  std::vector<std::size_t> untaken(named + 1);
  std::iota(untaken.begin(), untaken.end(), std::size_t{0});
  const auto nextUntaken = [&untaken](std::size_t index) {
    while (untaken[index] != index) index = untaken[index] = untaken[untaken[index]];
    return index;
  };
  struct Running {
    std::uint32_t start, end;
    int lap;
  };
  std::vector<Running> running;
  for (std::size_t position = 0; position < swim.laps.size(); ++position) {
    const fit::Lap& lap = swim.laps[position];
    if (lap.firstLengthIndex && lap.numLengths) {
      const std::size_t end = std::size_t{*lap.firstLengthIndex} + *lap.numLengths;
      for (std::size_t index = nextUntaken(*lap.firstLengthIndex); index < end; index = nextUntaken(index)) {
        lapOfIndex[index] = int(position);
        untaken[index] = index + 1;
      }
    } else if (lap.startTime && lap.timestamp && lap.startTime->sinceFitEpoch < lap.timestamp->sinceFitEpoch) {
      running.push_back({lap.startTime->sinceFitEpoch, lap.timestamp->sinceFitEpoch, int(position)});
    }
  }
  std::stable_sort(running.begin(), running.end(), [](const Running& a, const Running& b) { return a.start < b.start; });
  for (std::size_t i = 0; i + 1 < running.size(); ++i) running[i].end = std::min(running[i].end, running[i + 1].start);

  std::vector<int> laps(swim.lengths.size(), kNoOne);
  for (std::size_t position = 0; position < swim.lengths.size(); ++position) {
    const fit::Length& length = swim.lengths[position];
    const std::size_t index = indexOf(length.messageIndex, position);
    if (index < named && lapOfIndex[index] != kNoOne) {
      laps[position] = lapOfIndex[index];
    } else if (length.startTime) {
      const std::uint32_t start = length.startTime->sinceFitEpoch;
      const auto after = std::upper_bound(running.begin(), running.end(), start,
                                          [](std::uint32_t time, const Running& lap) { return time < lap.start; });
      if (after != running.begin() && start < std::prev(after)->end) laps[position] = std::prev(after)->lap;
    }
  }
  return laps;
}

// The day of a FIT time where the swim took place: UTC moved by the file's offset; without one
// (no activity message, or an offset no place has), the computer's own time zone is the
// nearest guess. A time counted from the device's start is no date at all.
QDate localDate(fit::FitTime time, std::optional<std::chrono::seconds> offset) {
  if (!time.isDate()) return {};
  const qint64 utc = time.utc().time_since_epoch().count();
  if (offset) return QDateTime::fromSecsSinceEpoch(utc + offset->count(), Qt::UTC).date();
  return QDateTime::fromSecsSinceEpoch(utc, Qt::LocalTime).date();
}

qint64 millisecondsOf(const fit::Length& length) {
  qint64 milliseconds = 0;
  if (length.totalElapsedTime)
    milliseconds = std::llround(*length.totalElapsedTime * 1000);
  else if (length.startTime && length.timestamp)
    milliseconds = (qint64{length.timestamp->sinceFitEpoch} - length.startTime->sinceFitEpoch) * 1000;
  return std::clamp<qint64>(milliseconds, 0, kLongestLengthMilliseconds);
}

}  // namespace

ImportOutcome importPoolSwim(const fit::ReadResult& read) {
  if (const auto* refusal = std::get_if<fit::Refusal>(&read)) return problemOf(refusal->reason);
  const fit::PoolSwim& swim = std::get<fit::PoolSwim>(read);
  const std::vector<PoolSession> pools = poolSessions(swim);
  if (pools.empty()) return ImportProblem::noPoolSwim;
  const std::vector<int> sessionOfLap = sessionOfEachLap(swim, pools);
  const std::vector<int> lapOfLength = lapOfEachLength(swim);

  std::vector<SwimInterval> intervalOfLap(swim.laps.size());
  std::vector<std::optional<fit::FitTime>> startOfLap(swim.laps.size());
  for (std::size_t lap = 0; lap < swim.laps.size(); ++lap) startOfLap[lap] = swim.laps[lap].startTime;
  for (std::size_t position = 0; position < swim.lengths.size(); ++position) {
    const fit::Length& length = swim.lengths[position];
    const int lap = lapOfLength[position];
    if (lap == kNoOne || sessionOfLap[lap] == kNoOne || length.lengthType == fit::LengthType::idle) continue;
    if (!startOfLap[lap]) startOfLap[lap] = length.startTime;
    intervalOfLap[lap].lengths.push_back({millisecondsOf(length), length.totalStrokes, length.swimStroke});
  }

  ImportedSwim imported;
  std::optional<ImportProblem> problem;
  const std::optional<std::chrono::seconds> offset = swim.localTimeOffset();
  for (std::size_t lap = 0; lap < swim.laps.size(); ++lap) {
    SwimInterval& interval = intervalOfLap[lap];
    if (interval.lengths.empty()) continue;
    const auto& pool = pools[sessionOfLap[lap]].pool;
    if (const auto* why = std::get_if<ImportProblem>(&pool)) {
      if (!problem) problem = *why;
      continue;
    }
    interval.poolMetres = std::get<int>(pool);
    if (startOfLap[lap]) interval.localDate = localDate(*startOfLap[lap], offset);
    imported.intervals.push_back(std::move(interval));
  }
  if (!imported.intervals.empty()) return imported;
  // Nothing to import: a pool the record cannot keep says so before an empty file does.
  for (const PoolSession& session : pools)
    if (const auto* why = std::get_if<ImportProblem>(&session.pool); why && !problem) problem = *why;
  return problem.value_or(ImportProblem::noPoolSwim);
}

}  // namespace mirlo
