// SPDX-License-Identifier: GPL-3.0-or-later
// The FIT reader on a file of the largest size it reads, made to cost it: one-byte length
// messages all through, under a definition of one field, or of 255 fields of no size (each
// looked up for every message). Prints the time of the read, what it gave, and the process's
// peak memory; one case a run, so that the peak is that case's.
//   mirlo_bench_fit_reader one-field|255-empty-fields
#include "fit_writer.h"

#include <mirlo/fit/reader.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string_view>

namespace {

using namespace mirlo::fit;
using test::FieldSpec;

std::vector<std::uint8_t> lengthsFillingTheFile(const std::vector<FieldSpec>& fields) {
  constexpr std::size_t kFraming = 14 + 2;  // header and CRC
  const std::size_t definition = 6 + 3 * fields.size();
  test::FitWriter fit;
  fit.define(0, 101, fields);
  const std::vector<std::uint64_t> values(fields.size(), 0);
  for (std::size_t i = 0; i < kMaxFileSize - kFraming - definition; ++i) fit.data(0, values);
  return fit.file();
}

double peakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;  // ru_maxrss is in KiB
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view which = argc > 1 ? argv[1] : "";
  std::vector<FieldSpec> fields;
  if (which == "one-field") {
    fields = {{5, 0, test::kUint16}};
  } else if (which == "255-empty-fields") {
    for (int number = 0; number < 255; ++number) fields.push_back({static_cast<std::uint8_t>(number), 0, test::kUint16});
  } else {
    std::fprintf(stderr, "usage: %s one-field|255-empty-fields\n", argv[0]);
    return 2;
  }
  const std::vector<std::uint8_t> file = lengthsFillingTheFile(fields);
  const double before = peakMiB();
  const auto start = std::chrono::steady_clock::now();
  const ReadResult read = readPoolSwim(file);
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  const auto* refusal = std::get_if<Refusal>(&read);
  std::printf("%s: %zu bytes read in %.1f ms, peak memory %.1f MiB (%.1f MiB before reading): %s\n",
              std::string(which).c_str(), file.size(), took.count(), peakMiB(), before,
              refusal ? refusal->message.c_str() : "read");
  return 0;
}
