// SPDX-License-Identifier: GPL-3.0-or-later
// The consent page's ticks and start button.
#include "theme/assets.h"
#include "consent/consent_page_state.h"

#include <QtGui/QImageReader>
#include <QtTest/QtTest>

using namespace mirlo;

class ConsentPageStateTest : public QObject {
  Q_OBJECT

private slots:
  void startIsUsableExactlyWhenBothBoxesAreTicked_data() {
    QTest::addColumn<QString>("taps");  // t: terms box, p: privacy box
    QTest::addColumn<bool>("canStart");
    QTest::newRow("fresh") << "" << false;
    QTest::newRow("terms only") << "t" << false;
    QTest::newRow("privacy only") << "p" << false;
    QTest::newRow("terms then privacy") << "tp" << true;
    QTest::newRow("privacy then terms") << "pt" << true;
    QTest::newRow("terms unticked again") << "tpt" << false;
    QTest::newRow("privacy unticked again") << "tpp" << false;
    QTest::newRow("back and forth") << "tptptp" << true;
  }

  void startIsUsableExactlyWhenBothBoxesAreTicked() {
    QFETCH(QString, taps);
    QFETCH(bool, canStart);
    ConsentPageState page;
    for (QChar tap : taps) tap == 't' ? page.toggleTerms() : page.togglePrivacy();
    QCOMPARE(page.canStart(), canStart);
    QSignalSpy accepted(&page, &ConsentPageState::accepted);
    page.start();
    QCOMPARE(accepted.size(), canStart ? 1 : 0);
  }

  void coloursFollowBrightness() {
    ConsentPageState page;
    QCOMPARE(page.logo(), assetUrl("static/img/logo_black.png"));
    QCOMPARE(page.textColor(), QColor("#000000"));
    page.setDarkBrightness(true);
    QCOMPARE(page.logo(), assetUrl("static/img/logo_white.png"));
    QCOMPARE(page.textColor(), QColor("#FFFFFF"));
    QCOMPARE(page.linkColor(), QColor("#2196F3"));
  }

  // Pages draw the logo without a source size and Qt takes the file for the screen's scale
  // ("@2x" and so on): each scale up to 4 has its file, the 320 x 100 logo drawn at that scale.
  void logoHasAFileForEachScreenScale() {
    for (const bool dark : {false, true}) {
      const QString file = QLatin1Char(':') + logoFor(dark).path();
      for (int scale = 1; scale <= 4; ++scale) {
        const QString scaled =
            scale == 1 ? file : file.chopped(4) + QStringLiteral("@%1x.png").arg(scale);
        QCOMPARE(QImageReader(scaled).size(), QSize(320, 100) * scale);
      }
    }
  }
};

QTEST_GUILESS_MAIN(ConsentPageStateTest)
#include "tst_consent_page_state.moc"
