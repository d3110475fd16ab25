// SPDX-License-Identifier: GPL-3.0-or-later
// List answers of the record service for the screens' tests, pictures and benchmarks.
#pragma once

#include <QtCore/QByteArray>

namespace mirlo::test {

// A handful of realistic swims: races, practices and one other, among them a 100 m freestyle
// race (id "race-100-free") and a 1500 m freestyle race with 30 splits (id "race-1500").
QByteArray sampleListAnswer();

// count swims of every kind, stroke and distance, dated over several years, in no order.
QByteArray generatedListAnswer(int count);

}  // namespace mirlo::test
