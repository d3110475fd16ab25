// SPDX-License-Identifier: GPL-3.0-or-later
// A path a test needs from the checkout or the build (a fixture folder, a program it starts).
// ctest hands it over in the environment (mirlo_test_paths in cmake/CloneIndependentTests.cmake):
// compiled in, it would make the test's sources differ from clone to clone and miss the compiler
// cache. `ctest -R TEST -V` prints the variables for a run by hand.
#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace mirlo::testing {

inline QString testPath(const char* name) {
  const QString path = qEnvironmentVariable(name);
  if (path.isEmpty()) qFatal("%s is not set: run the test through ctest, which sets it", name);
  return path;
}

}  // namespace mirlo::testing
