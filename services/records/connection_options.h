// SPDX-License-Identifier: GPL-3.0-or-later
// The PostgreSQL connection string as libpq will read it, to check what it holds before the
// service starts and to add what it leaves out.
#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace mirlo::records {

using ConnectionOption = std::pair<QString, QString>;  // keyword, value

// The keyword/value pairs of connectOptions as they reach libpq: Qt's driver first turns every
// ";" into a blank, then libpq reads "keyword = value" pairs separated by blanks, a value
// either bare (backslash escapes the next character) or in single quotes (backslash escapes
// there too). Nothing when libpq would find it malformed.
std::optional<QList<ConnectionOption>> libpqConnectionOptions(QString connectOptions);

// connectOptions with time limits for the connection itself where it sets none (nor
// PGCONNECT_TIMEOUT): an attempt to connect gives up after 5 s, and TCP keepalives notice
// within about a minute a database that has gone away while a request waits for it.
QString withConnectionTimeLimits(const QString& connectOptions);

}  // namespace mirlo::records
