// SPDX-License-Identifier: GPL-3.0-or-later
// The two colour schemes and the animated change that follows the system's brightness.
#include "theme/color_scheme.h"
#include "theme/theme.h"

#include <mirlo/plugins/fake_system_colors.h>

#include <QtTest/QtTest>

using namespace mirlo;

// The tests compare the colour tables role by role, then drive the one shared Theme instance
// through a fake system source. That instance outlives each data row, so the state a row leaves
// behind is what the next one starts from.
class ThemeTest : public QObject {
  Q_OBJECT

private slots:
  void schemesRoleByRole_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QColor>("light");
    QTest::addColumn<QColor>("dark");
    // The values are 0xAARRGGBB, and fromRgba keeps the alpha byte: 0xFF3A5BA9 becomes alpha 255,
    // red 58, green 91, blue 169. The role serves as both row name and property name, so it must
    // match the property's spelling exactly.
    const auto row = [](const char* role, QRgb light, QRgb dark) {
      QTest::newRow(role) << QString(role) << QColor::fromRgba(light) << QColor::fromRgba(dark);
    };
    row("primary", 0xFF3A5BA9, 0xFFB2C5FF);
    row("onPrimary", 0xFFFFFFFF, 0xFF002B73);
    row("primaryContainer", 0xFFDAE2FF, 0xFF1E4390);
    row("onPrimaryContainer", 0xFF001847, 0xFFDAE2FF);
    row("secondary", 0xFF585E71, 0xFFC0C6DD);
    row("onSecondary", 0xFFFFFFFF, 0xFF2A3042);
    row("secondaryContainer", 0xFFDCE2F9, 0xFF404659);
    row("onSecondaryContainer", 0xFF151B2C, 0xFFDCE2F9);
    row("tertiary", 0xFF425AA9, 0xFFB6C4FF);
    row("onTertiary", 0xFFFFFFFF, 0xFF082978);
    row("tertiaryContainer", 0xFFDCE1FF, 0xFF284190);
    row("onTertiaryContainer", 0xFF00164F, 0xFFDCE1FF);
    row("error", 0xFFBA1A1A, 0xFFFFB4AB);
    row("onError", 0xFFFFFFFF, 0xFF690005);
    row("errorContainer", 0xFFFFDAD6, 0xFF93000A);
    row("onErrorContainer", 0xFF410002, 0xFFFFDAD6);
    row("background", 0xFFFEFBFF, 0xFF1B1B1F);
    row("onBackground", 0xFF1B1B1F, 0xFFE4E2E6);
    row("surface", 0xFFFEFBFF, 0xFF1B1B1F);
    row("onSurface", 0xFF1B1B1F, 0xFFE4E2E6);
    row("surfaceVariant", 0xFFE1E2EC, 0xFF45464F);
    row("onSurfaceVariant", 0xFF45464F, 0xFFC5C6D0);
    row("outline", 0xFF757780, 0xFF8F909A);
    row("outlineVariant", 0xFFC5C6D0, 0xFF45464F);
    row("shadow", 0xFF000000, 0xFF000000);
    row("scrim", 0xFF000000, 0xFF000000);
    row("inverseSurface", 0xFF303034, 0xFFE4E2E6);
    row("onInverseSurface", 0xFFF2F0F4, 0xFF1B1B1F);
    row("inversePrimary", 0xFFB2C5FF, 0xFF3A5BA9);
    row("surfaceTint", 0xFF3A5BA9, 0xFFB2C5FF);
  }

  void schemesRoleByRole() {
    QFETCH(QString, role);
    QFETCH(QColor, light);
    QFETCH(QColor, dark);
    // An unknown name gives index -1 and from it an invalid property, so a misspelt role fails at
    // the next check instead of comparing empty colours.
    const QMetaProperty property =
        ColorScheme::staticMetaObject.property(ColorScheme::staticMetaObject.indexOfProperty(role.toLatin1()));
    QVERIFY(property.isValid());
    QCOMPARE(property.readOnGadget(&ColorScheme::light()).value<QColor>(), light);
    QCOMPARE(property.readOnGadget(&ColorScheme::dark()).value<QColor>(), dark);
  }

  // The scheme has exactly the 30 roles of the table above.
  void theTableHoldsEveryRole() {
    const QMetaObject& meta = ColorScheme::staticMetaObject;
    // propertyOffset() counts inherited properties, so the difference is the scheme's own. A new
    // role makes this 31 and fails until the table and the number are both extended.
    QCOMPARE(meta.propertyCount() - meta.propertyOffset(), 30);
  }

  // The window opens in the system's scheme, and the system's first answer, also when it comes
  // after the window opened, applies at once; the change after it takes 200 ms.
  void followsTheSystemWithA200msChange_data() {
    // Each row ends in the opposite of firstDark. The first two therefore end light, which is what
    // the row after each expects before its first answer; the last one ends dark.
    QTest::addColumn<bool>("answeredBeforeOpening");
    QTest::addColumn<bool>("firstDark");
    QTest::newRow("answered before opening") << true << true;
    QTest::newRow("dark answer after opening") << false << true;
    QTest::newRow("light answer after opening") << false << false;
  }

  void followsTheSystemWithA200msChange() {
    QFETCH(bool, answeredBeforeOpening);
    QFETCH(bool, firstDark);
    const auto scheme = [](bool dark) { return dark ? ColorScheme::dark() : ColorScheme::light(); };
    Theme& theme = Theme::instance();
    plugins::FakeSystemColors system;
    if (answeredBeforeOpening) system.set(firstDark);
    QVERIFY(theme.follow(&system));
    if (!answeredBeforeOpening) {
      QCOMPARE(theme.colors(), ColorScheme::light());
      system.set(firstDark);
    }
    QCOMPARE(theme.dark(), firstDark);
    // Compared without waiting, so a first answer that was animated would fail here.
    QCOMPARE(theme.colors(), scheme(firstDark));

    QElapsedTimer elapsed;
    elapsed.start();
    system.set(!firstDark);
    QCOMPARE(theme.dark(), !firstDark);
    // dark() flips at once while colors() lags behind. No events are processed between the change
    // and this check, so the animation cannot have finished.
    QVERIFY(theme.colors() != scheme(!firstDark));  // on its way, not there yet
    QTRY_COMPARE_WITH_TIMEOUT(theme.colors(), scheme(!firstDark), 2000);
    // The 20 ms allow for timer granularity: a 200 ms change passes from 180 ms on. The wait above
    // sets the upper limit of 2000 ms.
    QVERIFY(elapsed.elapsed() >= Theme::kChangeDurationMs - 20);
    QCOMPARE(Theme::changeDuration(), 200);
    // Detaches the theme before the local source goes out of scope. The next change, back to
    // firstDark, must then leave dark() as it was.
    theme.follow(nullptr);
    system.set(firstDark);  // no longer followed
    QCOMPARE(theme.dark(), !firstDark);
  }

  void halfwayIsABlend() {
    const ColorScheme half = ColorScheme::lerp(ColorScheme::light(), ColorScheme::dark(), 0.5);
    const QColor a = ColorScheme::light().background, b = ColorScheme::dark().background;
    // The midpoint is rounded up: red 254 in light and 27 in dark give (254 + 27 + 1) / 2 = 141,
    // for an exact middle of 140.5.
    QCOMPARE(half.background.red(), (a.red() + b.red() + 1) / 2);
    // The end point must equal the dark scheme exactly, with no rounding left over.
    QCOMPARE(ColorScheme::lerp(ColorScheme::light(), ColorScheme::dark(), 1.0), ColorScheme::dark());
  }
};

QTEST_MAIN(ThemeTest)
#include "tst_theme.moc"
