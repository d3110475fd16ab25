// SPDX-License-Identifier: GPL-3.0-or-later
// A test that needs a piece of the machine (a keychain, a message bus): the README's test command
// installs and starts all of them and says so with MIRLO_TEST_REQUIRE_ALL=1, so a missing piece
// fails the test there; a developer's quick run may lack it and skips the test instead (ctest
// counts it as skipped through the test's SKIP_REGULAR_EXPRESSION).
#pragma once

#include <QtCore/QString>
#include <QtTest/QTest>

#define MIRLO_MISSING_PIECE(message)                                                  \
  do {                                                                                \
    if (qEnvironmentVariable("MIRLO_TEST_REQUIRE_ALL") == QLatin1String("1")) QFAIL(message); \
    QSKIP(message);                                                                   \
  } while (false)
