// SPDX-License-Identifier: GPL-3.0-or-later
// The signing keys kept from a certificates file while a hand-moved clock runs: a file caught
// half-written is read again once whole, expired certificates are not trusted, and kept keys
// stop being trusted a while after the file can no longer be read.
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include "certificate_source.h"
#include "mirlo/clock.h"
#include "support/tokens.h"

using namespace mirlo::records;
using namespace mirlo::testing;
using namespace std::chrono_literals;

namespace {
// Whether source's keys take key ID keyId's signature by pair.
bool trusts(const CertificateSource& source, const QString& keyId, const SigningKeyPair& pair) {
  const QByteArray signedBytes = "header.payload";
  const auto keys = source.keys();
  return keys && keys->verifyRs256(keyId, signedBytes, pair.signature(signedBytes));
}
}  // namespace

class CertificateSourceTest : public QObject {
  Q_OBJECT

private:
  QTemporaryDir scratch_;
  QString path_ = scratch_.filePath(QStringLiteral("certificates.json"));
  SigningKeyPair first_;
  SigningKeyPair second_;

  // Writes bytes as the file's whole content, last modified at modified.
  bool write(const QByteArray& bytes, const QDateTime& modified) {
    QFile file(path_);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() &&
           file.flush() && file.setFileTime(modified, QFileDevice::FileModificationTime);
  }

private slots:
  void initTestCase() { QVERIFY(scratch_.isValid()); }

  void fileCaughtHalfWrittenIsReadAgain() {
    mirlo::ManualClock clock(QDateTime::currentDateTimeUtc());  // the certificates' own time
    mirlo::ScopedClock scoped(clock);
    const QDateTime written = QDateTime::currentDateTimeUtc().addSecs(-100);
    QVERIFY(write(certificatesJson({{QStringLiteral("first"), &first_}}), written));
    CertificateSource source(path_);
    source.start();
    QVERIFY(trusts(source, QStringLiteral("first"), first_));
    // The next look finds the new set half-written, and its writer finishes within the same
    // tick of the file's clock.
    const QByteArray rotated = certificatesJson({{QStringLiteral("second"), &second_}});
    QVERIFY(write(rotated.left(rotated.size() / 2), written.addSecs(10)));
    clock.advance(61s);
    QVERIFY(trusts(source, QStringLiteral("first"), first_));
    QVERIFY(write(rotated, written.addSecs(10)));
    clock.advance(5s);
    QVERIFY(trusts(source, QStringLiteral("second"), second_));
  }

  void expiredCertificatesAreNotTrusted() {
    mirlo::ManualClock clock(QDateTime::currentDateTimeUtc());  // the certificates' own time
    mirlo::ScopedClock scoped(clock);
    const SigningKeyPair brief(2h);
    QVERIFY(write(certificatesJson({{QStringLiteral("brief"), &brief}, {QStringLiteral("lasting"), &first_}}),
                  QDateTime::currentDateTimeUtc()));
    CertificateSource source(path_);
    source.start();
    QVERIFY(trusts(source, QStringLiteral("brief"), brief));
    // The file stays as it is while the brief certificate runs out, and then the other.
    clock.advance(3h);
    QVERIFY(!trusts(source, QStringLiteral("brief"), brief));
    QVERIFY(trusts(source, QStringLiteral("lasting"), first_));
    CertificateSource late(path_);
    late.start();
    QCOMPARE(late.keys() ? late.keys()->size() : 0, 1);
    clock.advance(24h);
    QVERIFY(!source.keys());  // requests with tokens are answered 503, not 401
    CertificateSource later(path_);
    later.start();
    QVERIFY(!later.keys());
  }

  void keptKeysAreTrustedForALimitedTime() {
    mirlo::ManualClock clock(QDateTime::currentDateTimeUtc());  // the certificates' own time
    mirlo::ScopedClock scoped(clock);
    QVERIFY(write(certificatesJson({{QStringLiteral("first"), &first_}}), QDateTime::currentDateTimeUtc()));
    CertificateSource source(path_);
    source.start();
    QVERIFY(QFile::remove(path_));
    // Kept for the file's usual minute between looks and an hour's grace, and no longer.
    clock.advance(60s + 1h - 5s);
    QVERIFY(trusts(source, QStringLiteral("first"), first_));
    clock.advance(10s);
    QVERIFY(!source.keys());
    // Trusted again as soon as the file can be read.
    QVERIFY(write(certificatesJson({{QStringLiteral("first"), &first_}}), QDateTime::currentDateTimeUtc()));
    clock.advance(60s);
    QVERIFY(trusts(source, QStringLiteral("first"), first_));
  }
};

QTEST_GUILESS_MAIN(CertificateSourceTest)
#include "tst_certificate_source.moc"
