// SPDX-License-Identifier: GPL-3.0-or-later
// The base times that FINA points are measured against: one table per season and course,
// kept as data (a JSON file) so that a new season is a new file, not new code.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>

#include <optional>

namespace mirlo::points {

enum class Gender { Male, Female };

class BaseTimeTable {
public:
  // Reads {"season", "course", "events": [{"style", "distance", "male", "female"}]} with times
  // as decimal texts of seconds. Nothing (and error) when any part is malformed.
  static std::optional<BaseTimeTable> fromJson(const QByteArray& json, QString& error);

  QString season() const { return season_; }
  QString course() const { return course_; }
  qsizetype eventCount() const { return hundredths_.size() / 2; }

  // Base time in hundredths of a second, or nothing for an event without one.
  std::optional<qint64> baseTime(Gender gender, const QString& style, int distance) const;

private:
  static QString key(Gender gender, const QString& style, int distance);

  QString season_;
  QString course_;
  QHash<QString, qint64> hundredths_;
};

}  // namespace mirlo::points
