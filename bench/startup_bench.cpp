// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up benchmark (not a test): for each program, time from process start to its first
// frame on screen and its peak resident memory, over a few runs taken in turns, printed side by
// side with each program's ratios to the first one.
//
// usage: mirlo_startup_bench <probe.so> <runs> <name>=<program> [<name>=<program> ...]
// Run it under the same X server for every program (see run-startup-bench.sh).
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

long long monotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

long long readNumber(const std::string& path) {
  std::ifstream file(path);
  long long value = -1;
  file >> value;
  return file ? value : -1;
}

// VmHWM of a running process, in KiB.
long long peakResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0)
      return std::atoll(line.c_str() + 6);
  }
  return -1;
}

struct Run {
  double firstFrameMs = -1;
  double peakMiB = -1;
};

Run measure(const std::string& probe, const std::string& program, int index) {
  const std::string marker = "/tmp/mirlo-bench-" + std::to_string(getpid()) + "-" +
                             std::to_string(index);
  std::remove(marker.c_str());
  std::fflush(stdout);
  const long long start = monotonicNanoseconds();
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("LD_PRELOAD", probe.c_str(), 1);
    setenv("MIRLO_BENCH_FIRST_FRAME_FILE", marker.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    freopen("/dev/null", "w", stdout);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  Run run;
  long long frame = -1;
  for (auto waited = 0ms; waited < 60s && frame < 0; waited += 5ms) {
    std::this_thread::sleep_for(5ms);
    if (waitpid(pid, nullptr, WNOHANG) == pid)
      return run;  // ended before drawing
    frame = readNumber(marker);
  }
  if (frame >= 0) {
    run.firstFrameMs = (frame - start) / 1e6;
    std::this_thread::sleep_for(2s);  // what settles after the first frame counts too
    run.peakMiB = peakResidentKiB(pid) / 1024.0;
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  std::remove(marker.c_str());
  return run;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

struct Program {
  std::string name;
  std::string path;
  std::vector<double> frames;
  std::vector<double> peaks;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <probe.so> <runs> <name>=<program>...\n", argv[0]);
    return 2;
  }
  const std::string probe = argv[1];
  const int runs = std::max(1, std::atoi(argv[2]));
  std::vector<Program> programs;
  for (int i = 3; i < argc; ++i) {
    const std::string namedProgram = argv[i];
    const auto equals = namedProgram.find('=');
    programs.push_back({namedProgram.substr(0, equals), namedProgram.substr(equals + 1), {}, {}});
  }
  // The programs take turns, so that a change of load on the machine touches them alike.
  int index = 0;
  for (int r = 0; r < runs; ++r) {
    for (Program& program : programs) {
      const Run run = measure(probe, program.path, index++);
      if (run.firstFrameMs < 0) {
        std::fprintf(stderr, "%s drew no frame\n", program.name.c_str());
        return 1;
      }
      program.frames.push_back(run.firstFrameMs);
      program.peaks.push_back(run.peakMiB);
    }
  }
  std::printf("%-10s %8s %22s %16s\n", "program", "runs", "first frame ms (median)",
              "peak RSS MiB");
  for (const Program& program : programs) {
    std::printf("%-10s %8zu %22.0f %16.1f   (first frames:", program.name.c_str(),
                program.frames.size(), median(program.frames), median(program.peaks));
    for (double frame : program.frames)
      std::printf(" %.0f", frame);
    std::printf(")\n");
  }
  // Against the first program: the ratio of the medians, and the median of each turn's ratio.
  const Program& yardstick = programs.front();
  for (std::size_t p = 1; p < programs.size(); ++p) {
    std::vector<double> turns;
    for (int r = 0; r < runs; ++r)
      turns.push_back(programs[p].frames[r] / yardstick.frames[r]);
    std::printf("%s / %s: first frame %.2f (median of each turn's ratio %.2f), peak memory %.2f\n",
                programs[p].name.c_str(), yardstick.name.c_str(),
                median(programs[p].frames) / median(yardstick.frames), median(turns),
                median(programs[p].peaks) / median(yardstick.peaks));
  }
  return 0;
}
