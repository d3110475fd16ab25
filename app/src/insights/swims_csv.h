// SPDX-License-Identifier: GPL-3.0-or-later
// The swim log as a CSV file for spreadsheets (RFC 4180): UTF-8, a header row, one row per swim.
#pragma once

#include "records/record_row.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>

namespace mirlo {

class Translations;

// Columns: date (ISO 8601, 2023-09-05), kind, stroke, distance, final time in seconds, final time as text, then every
// split in seconds (as many split columns as the longest swim has). Kind and stroke are the
// texts of the catalogue given; numbers are written with a point, shortest exact form (a
// number without one, see secondsText, leaves its field empty); a text that a spreadsheet
// would take for a formula starts with an apostrophe. The
// file starts with a byte order mark: without it Excel, common on Windows, reads UTF-8 as the
// system's code page and garbles every non-ASCII letter.
QByteArray swimsCsv(const QList<RecordRow>& swims, const Translations& texts);

}  // namespace mirlo
