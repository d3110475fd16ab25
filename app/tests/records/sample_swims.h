// SPDX-License-Identifier: GPL-3.0-or-later
// List answers of the record service for the screens' tests, pictures and benchmarks.
#pragma once

#include <QtCore/QByteArray>

namespace mirlo::test {

// A handful of realistic swims: races, practices and one other, among them a 100 m freestyle
// race (id "race-100-free") and a 1500 m freestyle race with 30 splits (id "race-1500").
QByteArray sampleListAnswer();

// The sample swims and two seasons of a swimmer getting faster: 100 m freestyle races and
// practices from 2022/04 to 2024/03 (personal bests, and swims that were not), and a few 200 m
// individual medley races.
QByteArray seasonsListAnswer();

// count swims of every kind, stroke and distance, dated over several years, in no order.
QByteArray generatedListAnswer(int count);

}  // namespace mirlo::test
