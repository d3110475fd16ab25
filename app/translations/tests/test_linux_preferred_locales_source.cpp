// SPDX-License-Identifier: GPL-3.0-or-later
// Following the account's language: a stand-in of AccountsService owns its bus name on the
// session bus of the test session, holds a user object with a Language and says "Changed" the
// way the real service does.
#include <mirlo/testing/missing_piece.h>
#include <mirlo/translations/linux_preferred_locales_source.h>

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using mirlo::LinuxPreferredLocalesSource;

namespace {

const QString service = u"org.freedesktop.Accounts"_qs;
const QString userPath = u"/org/freedesktop/Accounts/User1000"_qs;

// Answers Get("org.freedesktop.Accounts.User", "Language") like the accounts service.
class AccountStandIn : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Accounts.User")
  Q_PROPERTY(QString Language READ language)

public:
  QString language() const { return language_; }
  void setLanguage(QString language) { language_ = std::move(language); }

private:
  QString language_;
};

void sayChanged(const QDBusConnection& from) {
  QVERIFY(from.send(QDBusMessage::createSignal(userPath, u"org.freedesktop.Accounts.User"_qs,
                                               u"Changed"_qs)));
}

}  // namespace

class LinuxPreferredLocalesSourceTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    if (!QDBusConnection::sessionBus().isConnected())
      MIRLO_MISSING_PIECE("needs a D-Bus session bus (run the tests inside dbus-run-session)");
    service_ = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"accounts-service"_qs);
    QVERIFY(service_.registerService(service));
    QVERIFY(service_.registerObject(userPath, &account_, QDBusConnection::ExportAllProperties));
  }

  void cleanupTestCase() {
    QDBusConnection::disconnectFromBus(u"accounts-service"_qs);
    QDBusConnection::disconnectFromBus(u"impostor"_qs);
  }

  void readsLanguageTagsOfAnAccountLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("tags");
    QTest::newRow("one locale") << u"ja_JP.UTF-8"_qs << QStringList{"ja-JP"};
    QTest::newRow("a list") << u"es_MX:es:en_US.UTF-8"_qs << QStringList{"es-MX", "es", "en-US"};
    QTest::newRow("modifier dropped") << u"sr_RS@latin"_qs << QStringList{"sr-RS"};
    QTest::newRow("C locale kept for the parser to refuse") << u"C.UTF-8"_qs << QStringList{"C"};
    QTest::newRow("repeated and empty entries") << u"de_DE::de_DE.UTF-8"_qs << QStringList{"de-DE"};
    QTest::newRow("none of its own") << QString() << QStringList{};
  }

  void readsLanguageTagsOfAnAccountLanguage() {
    QFETCH(QString, language);
    QFETCH(QStringList, tags);
    QCOMPARE(LinuxPreferredLocalesSource::languageTagsOfAccountLanguage(language), tags);
  }

  // The environment at once, then the account's own language when it differs.
  void startsFromTheEnvironmentThenTheAccount() {
    account_.setLanguage(u"ja_JP.UTF-8"_qs);
    LinuxPreferredLocalesSource source(QDBusConnection::sessionBus(), userPath, {u"en-US"_qs});
    QCOMPARE(source.preferredLocales(), QStringList{u"en-US"_qs});
    QSignalSpy reports(&source, &mirlo::PreferredLocalesSource::preferredLocalesChanged);
    QVERIFY(reports.wait());
    QCOMPARE(reports.takeFirst().at(0).toStringList(), QStringList{u"ja-JP"_qs});
    QCOMPARE(source.preferredLocales(), QStringList{u"ja-JP"_qs});
  }

  void followsTheAccountsChanges() {
    account_.setLanguage(QString());
    LinuxPreferredLocalesSource source(QDBusConnection::sessionBus(), userPath, {u"en-US"_qs});
    QSignalSpy reports(&source, &mirlo::PreferredLocalesSource::preferredLocalesChanged);

    account_.setLanguage(u"es_ES.UTF-8"_qs);
    sayChanged(service_);
    QVERIFY(reports.wait());
    QCOMPARE(reports.takeFirst().at(0).toStringList(), QStringList{u"es-ES"_qs});

    // Another property changed: the language is the same, nothing is reported. Then the
    // account gives up its own language: the session's starting one again.
    sayChanged(service_);
    QTest::qWait(200);  // answered while the language is still the same
    account_.setLanguage(QString());
    sayChanged(service_);
    QVERIFY(reports.wait());
    QCOMPARE(reports.count(), 1);
    QCOMPARE(reports.takeFirst().at(0).toStringList(), QStringList{u"en-US"_qs});
  }

  void ignoresOtherSenders() {
    account_.setLanguage(QString());
    LinuxPreferredLocalesSource source(QDBusConnection::sessionBus(), userPath, {u"en-US"_qs});
    QSignalSpy reports(&source, &mirlo::PreferredLocalesSource::preferredLocalesChanged);
    QTest::qWait(200);  // the source's first reading is done
    account_.setLanguage(u"fr_FR.UTF-8"_qs);

    QDBusConnection impostor =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"impostor"_qs);
    sayChanged(impostor);
    // A round trip through the bus: the impostor's signal is delivered before anything the
    // service sends next.
    QVERIFY(impostor.interface()->isServiceRegistered(service).value());
    QTest::qWait(200);
    QCOMPARE(reports.count(), 0);
    sayChanged(service_);
    QVERIFY(reports.wait());
    QCOMPARE(reports.takeFirst().at(0).toStringList(), QStringList{u"fr-FR"_qs});
  }

  void keepsStartingLocalesWithoutBus() {
    LinuxPreferredLocalesSource source(QDBusConnection(u"never-connected"_qs), userPath, {u"ja"_qs});
    QCOMPARE(source.preferredLocales(), QStringList{u"ja"_qs});
  }

private:
  QDBusConnection service_{QString()};
  AccountStandIn account_;
};

QTEST_GUILESS_MAIN(LinuxPreferredLocalesSourceTest)
#include "test_linux_preferred_locales_source.moc"
