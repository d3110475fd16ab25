// SPDX-License-Identifier: GPL-3.0-or-later
// Tests and benchmarks only: FIT files shaped to make a reader or an import do the most work
// for their size, each at the size asked for, and a real-sized practice to set against them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mirlo::fit::test {

// Every lap names the same lengths (all of them), which hold no field at all.
std::vector<std::uint8_t> lapsNamingTheSameLengths(std::size_t laps, std::size_t lengths);
// Laps that name no lengths and lengths that start between them: nothing belongs anywhere.
std::vector<std::uint8_t> lapsAndLengthsMatchingNothing(std::size_t laps, std::size_t lengths);
// One interval of many lengths in every stroke, their times and stroke counts spread.
std::vector<std::uint8_t> oneLongInterval(std::size_t lengths);
// Length messages of one byte each: a definition without fields, then their headers.
std::vector<std::uint8_t> oneByteLengths(std::size_t lengths);
// One-byte messages (of a kind the import skips) under a definition of 255 fields of no size,
// each of which the reader must look through for a time.
std::vector<std::uint8_t> messagesOfEmptyFields(std::size_t messages);
// Two hours of practice in a 25 m pool as a watch writes it: 40 intervals of 150 m with rests,
// a record every second.
std::vector<std::uint8_t> twoHourPractice();

}  // namespace mirlo::fit::test
