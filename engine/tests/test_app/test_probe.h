// SPDX-License-Identifier: GPL-3.0-or-later
// What the test application library reports back to the engine test. The test publishes a
// probe under kTestProbeName before the application starts; the application finds it through
// the engine, as a real application finds its plug-ins.
#pragma once

#include <string>
#include <vector>

inline constexpr char kTestProbeName[] = "test_probe";

struct TestProbe {
  std::vector<std::string> calls;      // "register_platform_services", "main", in call order
  std::vector<std::string> arguments;  // what main received
  bool viewReadyAtMain = false;        // QML engine and window were there when main ran
  bool mounted = false;                // main mounted argv[0] as the root
};
