// SPDX-License-Identifier: GPL-3.0-or-later
// The progress-and-toast overlay: one message at a time, toasts gone after two seconds.
#include "shell/overlay_host.h"

#include <mirlo/clock.h>

#include <QtTest/QtTest>

using namespace mirlo;
using namespace std::chrono_literals;
using Kind = OverlayHost::Kind;

// Checks which message the one shared OverlayHost shows as time passes. A manual clock replaces
// the real one, so the two seconds of a toast elapse only through advance() and the limits can be
// tested to the millisecond. As the host outlives each test, init() dismisses whatever the
// previous one left.
class OverlayHostTest : public QObject {
  Q_OBJECT

private slots:
  void init() { OverlayHost::instance().dismiss(); }

  void loadingBlocksUntilReplaced() {
    ManualClock clock;
    ScopedClock scoped(clock);
    OverlayHost& host = OverlayHost::instance();
    host.showLoading();
    QCOMPARE(host.kind(), Kind::Loading);
    QCOMPARE(host.text(), QString("loading..."));
    QVERIFY(host.blocking());
    // Thirty times a toast's life: loading has no time limit and goes only when something replaces
    // it.
    clock.advance(60s);
    QCOMPARE(host.kind(), Kind::Loading);
    host.showSuccess("Grant Success!");
    QVERIFY(!host.blocking());
    QCOMPARE(host.text(), QString("Grant Success!"));
  }

  void toastsLastTwoSeconds_data() {
    QTest::addColumn<bool>("error");
    QTest::newRow("success") << false;
    QTest::newRow("error") << true;
  }

  void toastsLastTwoSeconds() {
    QFETCH(bool, error);
    ManualClock clock;
    ScopedClock scoped(clock);
    OverlayHost& host = OverlayHost::instance();
    error ? host.showError("Invaild number") : host.showSuccess("OK!");
    QCOMPARE(host.kind(), error ? Kind::Error : Kind::Success);
    // One millisecond short of the limit the toast still stands; at exactly 2000 ms it is gone.
    clock.advance(1999ms);
    QCOMPARE(host.kind(), error ? Kind::Error : Kind::Success);
    clock.advance(1ms);
    QCOMPARE(host.kind(), Kind::None);
  }

  void anOlderToastDoesNotCutANewerOneShort() {
    ManualClock clock;
    ScopedClock scoped(clock);
    OverlayHost& host = OverlayHost::instance();
    host.showSuccess("first");
    clock.advance(1500ms);
    host.showError("second");
    // The first toast is now 2100 ms old, the second 600 ms; the 1400 ms below bring the second to
    // exactly 2000.
    clock.advance(600ms);  // the first toast's time is up, not the second's
    QCOMPARE(host.kind(), Kind::Error);
    QCOMPARE(host.text(), QString("second"));
    clock.advance(1400ms);
    QCOMPARE(host.kind(), Kind::None);
  }
};

QTEST_GUILESS_MAIN(OverlayHostTest)
#include "tst_overlay_host.moc"
