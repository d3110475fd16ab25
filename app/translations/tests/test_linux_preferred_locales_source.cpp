// Following systemd's locale service: a stand-in owns its bus name on the session bus of the
// test session and announces locale changes the way the real service does.
#include <mirlo/translations/linux_preferred_locales_source.h>

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using mirlo::LinuxPreferredLocalesSource;

namespace {

const QString service = u"org.freedesktop.locale1"_qs;
const QString path = u"/org/freedesktop/locale1"_qs;

// Answers Get("org.freedesktop.locale1", "Locale") like the locale service.
class LocaleServiceStandIn : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.locale1")
  Q_PROPERTY(QStringList Locale READ locale)

public:
  QStringList locale() const { return locale_; }
  void setLocale(QStringList locale) { locale_ = std::move(locale); }

private:
  QStringList locale_;
};

void announce(const QDBusConnection& from, const QVariantMap& changed,
              const QStringList& invalidated) {
  QDBusMessage signal =
      QDBusMessage::createSignal(path, u"org.freedesktop.DBus.Properties"_qs,
                                 u"PropertiesChanged"_qs);
  signal << u"org.freedesktop.locale1"_qs << changed << invalidated;
  QVERIFY(from.send(signal));
}

}  // namespace

class LinuxPreferredLocalesSourceTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    if (!QDBusConnection::sessionBus().isConnected())
      QSKIP("needs a D-Bus session bus (run the tests inside dbus-run-session)");
    service_ = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"locale-service"_qs);
    QVERIFY(service_.registerService(service));
    QVERIFY(service_.registerObject(path, &standIn_, QDBusConnection::ExportAllProperties));
  }

  void cleanupTestCase() {
    QDBusConnection::disconnectFromBus(u"locale-service"_qs);
    QDBusConnection::disconnectFromBus(u"impostor"_qs);
  }

  void readsLanguageTagsFromLocaleAssignments_data() {
    QTest::addColumn<QStringList>("assignments");
    QTest::addColumn<QStringList>("tags");
    QTest::newRow("LANG") << QStringList{"LANG=ja_JP.UTF-8"} << QStringList{"ja-JP"};
    QTest::newRow("LANGUAGE list first")
        << QStringList{"LANG=en_US.UTF-8", "LANGUAGE=es_MX:es:en_US"}
        << QStringList{"es-MX", "es", "en-US"};
    QTest::newRow("LC_MESSAGES before LANG")
        << QStringList{"LANG=en_US.UTF-8", "LC_MESSAGES=ja_JP.UTF-8"}
        << QStringList{"ja-JP", "en-US"};
    QTest::newRow("other categories ignored")
        << QStringList{"LC_TIME=ja_JP.UTF-8", "LANG=en_GB.UTF-8"} << QStringList{"en-GB"};
    QTest::newRow("modifier dropped") << QStringList{"LANG=sr_RS@latin"} << QStringList{"sr-RS"};
    QTest::newRow("C locale kept for the parser to refuse")
        << QStringList{"LANG=C.UTF-8"} << QStringList{"C"};
    QTest::newRow("empty LANGUAGE") << QStringList{"LANGUAGE=", "LANG=de_DE.UTF-8"}
                                    << QStringList{"de-DE"};
    QTest::newRow("no assignment") << QStringList{"nonsense", "="} << QStringList{};
    QTest::newRow("nothing set") << QStringList{} << QStringList{};
  }

  void readsLanguageTagsFromLocaleAssignments() {
    QFETCH(QStringList, assignments);
    QFETCH(QStringList, tags);
    QCOMPARE(LinuxPreferredLocalesSource::languageTagsFromLocaleAssignments(assignments), tags);
  }

  void reportsAnnouncedLocale() {
    LinuxPreferredLocalesSource source(QDBusConnection::sessionBus(), {u"en-US"_qs});
    QCOMPARE(source.preferredLocales(), QStringList{u"en-US"_qs});
    QSignalSpy reports(&source, &mirlo::PreferredLocalesSource::preferredLocalesChanged);

    announce(service_, {{u"Locale"_qs, QStringList{u"LANG=ja_JP.UTF-8"_qs}}}, {});
    QVERIFY(reports.wait());
    QCOMPARE(reports.takeFirst().at(0).toStringList(), QStringList{u"ja-JP"_qs});
    QCOMPARE(source.preferredLocales(), QStringList{u"ja-JP"_qs});
  }

  void asksForLocaleAnnouncedWithoutValue() {
    LinuxPreferredLocalesSource source(QDBusConnection::sessionBus(), {u"en-US"_qs});
    QSignalSpy reports(&source, &mirlo::PreferredLocalesSource::preferredLocalesChanged);
    standIn_.setLocale({u"LANG=es_ES.UTF-8"_qs, u"LANGUAGE=es_ES:es"_qs});

    announce(service_, {}, {u"Locale"_qs});
    QVERIFY(reports.wait());
    QCOMPARE(reports.takeFirst().at(0).toStringList(), (QStringList{u"es-ES"_qs, u"es"_qs}));
  }

  void ignoresOtherPropertiesAndSenders() {
    LinuxPreferredLocalesSource source(QDBusConnection::sessionBus(), {u"en-US"_qs});
    QSignalSpy reports(&source, &mirlo::PreferredLocalesSource::preferredLocalesChanged);

    QDBusConnection impostor =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"impostor"_qs);
    announce(impostor, {{u"Locale"_qs, QStringList{u"LANG=fr_FR.UTF-8"_qs}}}, {});
    // A round trip through the bus: the impostor's signal is delivered before anything the
    // service sends next.
    QVERIFY(impostor.interface()->isServiceRegistered(service).value());
    announce(service_, {{u"X11Layout"_qs, u"us"_qs}}, {});
    announce(service_, {{u"Locale"_qs, QStringList{u"LANG=ja_JP.UTF-8"_qs}}}, {});

    QVERIFY(reports.wait());
    QCOMPARE(reports.count(), 1);
    QCOMPARE(reports.takeFirst().at(0).toStringList(), QStringList{u"ja-JP"_qs});
  }

  void keepsStartingLocalesWithoutBus() {
    LinuxPreferredLocalesSource source(QDBusConnection(u"never-connected"_qs), {u"ja"_qs});
    QCOMPARE(source.preferredLocales(), QStringList{u"ja"_qs});
  }

private:
  QDBusConnection service_{QString()};
  LocaleServiceStandIn standIn_;
};

QTEST_GUILESS_MAIN(LinuxPreferredLocalesSourceTest)
#include "test_linux_preferred_locales_source.moc"
