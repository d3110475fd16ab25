// SPDX-License-Identifier: GPL-3.0-or-later
// The journey of a person through the shipped application: the staged `mirlo` with the real
// application library and the development build's configuration, against the development stack
// as scripts/devstack.sh starts it. The window is driven only by pointer events (xdotool) and
// read only from its pictures (tesseract); the browser is a stand-in registered as the desktop's
// default browser, so the application's URL launcher opens it as shipped. Results are read from
// the screen, from the browser's pages and from what the identity platform holds.
#include "application_under_test.h"
#include "keychain_session.h"
#include "screen_reader.h"
#include "screen_recording.h"

#include <mirlo/testing/test_path.h>

#include <QtCore/QDate>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLocale>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

namespace {

constexpr auto kEmulator = "http://127.0.0.1:9099";
constexpr auto kProject = "demo-mirlos";
constexpr auto kRecordService = "http://127.0.0.1:8080";
constexpr auto kPointsService = "http://127.0.0.1:8081";
// Sanitizer builds start and draw several times slower than the normal build.
constexpr int kScreenTimeoutMs = 90000;

const QString kGetStarted = QStringLiteral("Get Started!");
const QString kGoogle = QStringLiteral("Sign in with Google");
const QString kLogOut = QStringLiteral("Log out");
// The main frame: the kind tabs of the personal side.
const QStringList kMainFrame{QStringLiteral("Race"), QStringLiteral("Practice"), QStringLiteral("Other")};

// The identity platform's administrative API of the emulator (its "owner" credential).
QByteArray emulator(const QString& method, const QString& path, const QByteArray& body = {}) {
  QProcess curl;
  curl.start(QStringLiteral("curl"),
             {QStringLiteral("-sS"), QStringLiteral("-X"), method, QStringLiteral("-H"),
              QStringLiteral("Authorization: Bearer owner"), QStringLiteral("-H"),
              QStringLiteral("Content-Type: application/json"), QStringLiteral("--data-binary"),
              QString::fromUtf8(body.isEmpty() ? QByteArray("{}") : body),
              QString::fromLatin1(kEmulator) + path});
  curl.waitForFinished(30000);
  return curl.readAllStandardOutput();
}

// The provider IDs of every account the identity platform holds.
QStringList accountProviders() {
  const QJsonObject answer =
      QJsonDocument::fromJson(
          emulator(QStringLiteral("POST"),
                   QStringLiteral("/identitytoolkit.googleapis.com/v1/projects/%1/accounts:query")
                       .arg(QLatin1String(kProject))))
          .object();
  QStringList providers;
  for (const QJsonValue user : answer.value(QLatin1String("userInfo")).toArray())
    for (const QJsonValue info : user.toObject().value(QLatin1String("providerUserInfo")).toArray())
      providers << info.toObject().value(QLatin1String("providerId")).toString();
  return providers;
}

void clearAccounts() {
  emulator(QStringLiteral("DELETE"),
           QStringLiteral("/emulator/v1/projects/%1/accounts").arg(QLatin1String(kProject)));
}

// The signed-in user's ID token: the emulator signs the account that signed in last in again
// with its own provider identity (it takes unsigned provider tokens), as scripts/seed-swims.sh does.
QByteArray idTokenOfTheSignedInUser() {
  const QJsonArray users =
      QJsonDocument::fromJson(
          emulator(QStringLiteral("POST"),
                   QStringLiteral("/identitytoolkit.googleapis.com/v1/projects/%1/accounts:query")
                       .arg(QLatin1String(kProject))))
          .object()
          .value(QLatin1String("userInfo"))
          .toArray();
  if (users.isEmpty()) return {};
  const QJsonObject user = users.first().toObject();
  const QJsonObject provider = user.value(QLatin1String("providerUserInfo")).toArray().first().toObject();
  const QJsonObject claims{{QStringLiteral("sub"), provider.value(QLatin1String("rawId"))},
                           {QStringLiteral("email"), user.value(QLatin1String("email"))},
                           {QStringLiteral("email_verified"), true}};
  const QByteArray idToken = QJsonDocument(claims).toJson(QJsonDocument::Compact);
  const QByteArray postBody = "id_token=" + idToken.toPercentEncoding() +
                              "&providerId=" + provider.value(QLatin1String("providerId")).toString().toUtf8();
  const QJsonObject request{{QStringLiteral("requestUri"), QStringLiteral("http://localhost")},
                            {QStringLiteral("postBody"), QString::fromUtf8(postBody)},
                            {QStringLiteral("returnSecureToken"), true}};
  const QByteArray answer =
      emulator(QStringLiteral("POST"),
               QStringLiteral("/identitytoolkit.googleapis.com/v1/accounts:signInWithIdp?key=demo-api-key"),
               QJsonDocument(request).toJson(QJsonDocument::Compact));
  return QJsonDocument::fromJson(answer).object().value(QLatin1String("idToken")).toString().toUtf8();
}

// The rows the record service lists for the signed-in user.
QJsonArray serviceSwims() {
  QProcess curl;
  curl.start(QStringLiteral("curl"), {QStringLiteral("-sS"), QStringLiteral("-H"),
                                      QStringLiteral("firebase-id-token: ") + QString::fromUtf8(idTokenOfTheSignedInUser()),
                                      QString::fromLatin1(kRecordService) + QStringLiteral("/user/records/see/")});
  curl.waitForFinished(30000);
  return QJsonDocument::fromJson(curl.readAllStandardOutput()).object().value(QLatin1String("data")).toArray();
}

// The points service's answers for a freestyle swim, male then female, as the detail page
// shows them.
QString freestylePoints(int distance, const QString& time) {
  QStringList points;
  for (const char* gender : {"male", "female"}) {
    QProcess curl;
    curl.start(QStringLiteral("curl"), {QStringLiteral("-sS"), QString::fromLatin1(kPointsService) +
                                                                  QStringLiteral("/getFinaPoint?distance=%1&style=01&gender=%2&time=%3")
                                                                      .arg(distance)
                                                                      .arg(QLatin1String(gender), time)});
    curl.waitForFinished(30000);
    points << QJsonDocument::fromJson(curl.readAllStandardOutput()).object().value(QLatin1String("response")).toVariant().toString();
  }
  return points.join(u'/');
}

// The home controller's lines of a debug log: "false" as it starts, "true" at each render once
// the consent is known.
QList<QByteArray> homeLines(const QByteArray& log) {
  QList<QByteArray> lines = log.split('\n');
  for (QByteArray& line : lines) line = line.trimmed();  // a Windows console's lines end in CR LF
  lines.removeIf([](const QByteArray& line) { return line != "false" && line != "true"; });
  return lines;
}

// A step that failed ends the test function, not just the helper it failed in.
#define STEP(call)                  \
  do {                              \
    call;                           \
    if (QTest::currentTestFailed()) \
      return;                       \
  } while (false)

bool xdotool(const QStringList& arguments) {
  return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

}  // namespace

class JourneyTest : public QObject {
  Q_OBJECT

  ScreenReader reader_{mirlo::testing::testPath("PICTURE_DIR")};
  std::unique_ptr<QTemporaryDir> home_;  // one person's desktop: config, data, browser
  std::unique_ptr<KeychainSession> keychain_;  // and its keychain
  std::unique_ptr<ApplicationUnderTest> app_ = ApplicationUnderTest::fromEnvironment();
  ScreenArea screen_;  // where the window's content is
  QSize size_;         // and its size
  QByteArray log_;  // the application's debug log so far
  // A screen that never appeared leaves the stack or the desktop in a state the next journeys
  // cannot start from: they fail at once instead of waiting out every timeout.
  bool screenMissed_ = false;

  QString homePath(const QString& relative) const { return home_->filePath(relative); }

  // A fresh desktop with an empty keychain of its own, whose default browser is the stand-in,
  // registered with xdg-mime.
  void newDesktop() {
    QDir().mkpath(mirlo::testing::testPath("SCRATCH_DIR"));
    keychain_.reset();
    home_ = std::make_unique<QTemporaryDir>((mirlo::testing::testPath("SCRATCH_DIR") + QStringLiteral("/home-XXXXXX")));
    QVERIFY(home_->isValid());
    for (const char* folder : {"config", "data/applications", "cache", "browser"})
      QVERIFY(QDir(home_->path()).mkpath(QString::fromLatin1(folder)));
    if (app_->usesDesktopKeychain()) {
      keychain_ = std::make_unique<KeychainSession>(environment());
      QVERIFY2(keychain_->problem().isEmpty(), qPrintable(keychain_->problem()));
    }
    const QString forgotten = app_->forgetEarlierPeople(environment());
    QVERIFY2(forgotten.isEmpty(), qPrintable(forgotten));
    QFile entry(homePath(QStringLiteral("data/applications/mirlo-test-browser.desktop")));
    QVERIFY(entry.open(QIODevice::WriteOnly));
    entry.write(QByteArray("[Desktop Entry]\nType=Application\nName=Test browser\n"
                           "MimeType=x-scheme-handler/http;x-scheme-handler/https;\nExec=") +
                mirlo::testing::testPath("BROWSER_STAND_IN").toUtf8() + " %u\n");
    entry.close();
    QProcess mime;
    mime.setProcessEnvironment(environment());
    mime.start(QStringLiteral("xdg-mime"),
               {QStringLiteral("default"), QStringLiteral("mirlo-test-browser.desktop"),
                QStringLiteral("x-scheme-handler/http"), QStringLiteral("x-scheme-handler/https")});
    QVERIFY(mime.waitForFinished(30000) && mime.exitCode() == 0);
    STEP(answerInBrowser(QStringLiteral("Continue")));
  }

  QProcessEnvironment environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home_->path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), homePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), homePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), homePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("MIRLO_BROWSER_DIR"), homePath(QStringLiteral("browser")));
    if (keychain_) environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), keychain_->busAddress());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
    environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));  // xdg-open's generic desktop
    // The screens are read in English whatever this machine's language: the locale variables,
    // and no accounts service on a system bus to name another language.
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    environment.remove(QStringLiteral("LC_ALL"));
    environment.remove(QStringLiteral("LC_MESSAGES"));
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/mirlo-journey"));
    return environment;
  }

  void answerInBrowser(const QString& button) {
    QFile answer(homePath(QStringLiteral("browser/answer")));
    QVERIFY(answer.open(QIODevice::WriteOnly | QIODevice::Truncate));
    answer.write(button.toUtf8());
  }

  QString browserPages() const {
    QFile pages(homePath(QStringLiteral("browser/pages.log")));
    return pages.open(QIODevice::ReadOnly) ? QString::fromUtf8(pages.readAll()) : QString();
  }

  void startApplication() {
    log_.clear();
    const QString problem = app_->start(environment());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QElapsedTimer clock;
    clock.start();
    std::optional<ShownWindow> window;
    while (!(window = app_->shownWindow()) && clock.elapsed() < kScreenTimeoutMs && app_->running())
      QTest::qWait(50);
    QVERIFY2(window, "the application's window never appeared");
    QCOMPARE(window->title, QStringLiteral("MIRLO"));
    screen_ = window->area;
    size_ = window->size;
  }

  // Closes the window as its close button does; the application must end cleanly.
  void closeApplication() {
    app_->close();
    const QString problem = app_->endProblem(60000);
    log_ += app_->takeOutput();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
  }

  // Waits until every label is on the screen and stands still, as for a click; returns the
  // words then on it.
  QList<ScreenWord> waitForScreen(const QStringList& labels, const QString& picture) {
    QElapsedTimer clock;
    clock.start();
    QList<ScreenWord> words;
    // The labels' places in the previous reading: a page that slides in shows them at places
    // that a click would miss, so the screen counts once it stands still: the window unchanged
    // since the reading that found them all, or two readings that agree on their places (a
    // blinking cursor changes the pixels, not the places).
    QList<std::optional<QRect>> lastPlaces;
    while (clock.elapsed() < kScreenTimeoutMs && app_->running()) {
      words = reader_.read(screen_);
      QList<std::optional<QRect>> places;
      for (const QString& label : labels) places << ScreenReader::find(words, label);
      const bool allShown = std::all_of(places.begin(), places.end(), [](const auto& place) { return place.has_value(); });
      if (allShown && places == lastPlaces) {
        reader_.save(screen_, picture);
        return words;
      }
      lastPlaces = allShown ? places : QList<std::optional<QRect>>();
      QTest::qWait(allShown ? 100 : 250);
      if (allShown && reader_.unchangedSinceRead(screen_)) {
        reader_.save(screen_, picture);
        return words;
      }
    }
    return missed(labels, picture, words);
  }

  // Waits until a label shown for a moment (a toast: two seconds) has been on the screen: the
  // pictures are taken at a steady pace and read in turn, so a slow reading cannot miss it.
  // Returns the words of the picture that showed it.
  QList<ScreenWord> waitForPassing(const QString& label, const QString& picture) {
    ScreenRecording recording(screen_);
    QElapsedTimer clock;
    clock.start();
    QList<ScreenWord> words;
    for (;;) {
      const bool over = clock.elapsed() >= kScreenTimeoutMs || !app_->running();
      if (over)
        recording.stop();  // the pictures taken so far are still read
      const std::optional<QString> taken = recording.next();
      if (!taken) {
        if (over)
          break;
        QTest::qWait(100);
        continue;
      }
      words = ScreenReader::readPicture(*taken, screen_.faintText);
      if (ScreenReader::find(words, label)) {
        reader_.keep(*taken, picture);
        return words;
      }
    }
    return missed({label}, picture, words);
  }

  // A screen that never showed: its last picture, and what it showed instead.
  QList<ScreenWord> missed(const QStringList& labels, const QString& picture, const QList<ScreenWord>& words) {
    reader_.save(screen_, picture + QStringLiteral("-timeout"));
    screenMissed_ = true;
    QStringList seen;
    for (const ScreenWord& word : words)
      seen << word.text;
    qWarning().noquote() << "waiting for" << labels << "; the screen shows:" << seen.join(' ');
    if (!app_->running()) {
      const QString problem = app_->endProblem(0);
      qWarning().noquote() << "the application had ended:" << (problem.isEmpty() ? QStringLiteral("exit code 0") : problem);
    }
    return {};
  }

  // xdotool's words for moving the pointer to a point of the window's content.
  QStringList moveTo(QPoint point) const {
    const QPoint at = point + screen_.rect.topLeft();
    return {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(screen_.window),
            QString::number(at.x()), QString::number(at.y())};
  }

  // xdotool's words that send keys to the window: as events of its own, or, where those are
  // ignored (Wine), through the X server's keyboard once the window has it.
  QStringList keysTarget() {
    if (!screen_.keysThroughFocus) return {QStringLiteral("--window"), QString::number(screen_.window)};
    takeKeyboard();
    return {};
  }

  void click(QPoint point) {
    QVERIFY(xdotool(moveTo(point) << QStringLiteral("click") << QStringLiteral("1")));
  }

  void clickLabel(const QList<ScreenWord>& words, const QString& label) {
    const std::optional<QRect> where = ScreenReader::find(words, label);
    QVERIFY2(where, qPrintable(label));
    STEP(click(where->center()));
  }

  // Consent page: both boxes (left of their sentences), then the start button.
  void acceptTerms(const QString& prefix) {
    const QList<ScreenWord> words =
        waitForScreen({QStringLiteral("Accept our")}, prefix + QStringLiteral("-consent"));
    QVERIFY2(!words.isEmpty(), "the consent page never showed");
    int boxes = 0;
    for (const ScreenWord& word : words) {
      if (ScreenReader::find({word}, QStringLiteral("Accept"))) {
        STEP(click(QPoint(word.box.left() - 20, word.box.center().y())));
        ++boxes;
      }
    }
    QCOMPARE(boxes, 2);
    // The start button's text is readable once it is enabled, that is once both are ticked.
    const QList<ScreenWord> ticked = waitForScreen({kGetStarted}, prefix + QStringLiteral("-ticked"));
    QVERIFY2(!ticked.isEmpty(), "the start button did not become usable");
    STEP(clickLabel(ticked, kGetStarted));
  }

  void expectSignInPage(const QString& picture) {
    QVERIFY2(!waitForScreen({kGoogle, QStringLiteral("Log in with Kakao")}, picture).isEmpty(),
             "the sign-in page did not show");
  }

  void expectMainFrame(const QString& picture) {
    QVERIFY2(!waitForScreen(kMainFrame, picture).isEmpty(), "the main frame did not show");
  }

  // The settings button is the gear at the right end of the app bar.
  void logOut(const QString& prefix) {
    STEP(click(QPoint(size_.width() - 32, 32)));
    const QList<ScreenWord> words = waitForScreen({kLogOut}, prefix + QStringLiteral("-settings"));
    QVERIFY2(!words.isEmpty(), "the settings page did not open");
    STEP(clickLabel(words, kLogOut));
  }

  void readLog() {
    log_ += app_->takeOutput();
  }

  // A change sent to the record service writes two lines to the debug log after the log's first
  // `from` bytes, besides the home controller's: the answer's headers in braces, then its body.
  void expectServiceAnswerLogged(qsizetype from) {
    QList<QByteArray> lines;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
      readLog();
      lines = log_.mid(from).trimmed().split('\n');
      for (QByteArray& line : lines) line = line.trimmed();
      lines.removeIf([](const QByteArray& line) { return line == "true" || line == "false" || line.isEmpty(); });
      if (lines.size() >= 2 || clock.elapsed() > 30000) break;
      QTest::qWait(200);
    }
    QVERIFY2(lines.size() == 2, log_.mid(from).constData());
    QVERIFY2(lines[0].startsWith('{') && lines[0].endsWith('}') && lines[0].contains(": "), lines[0].constData());
    QCOMPARE(QJsonDocument::fromJson(lines[1]).object().value(QLatin1String("result")).toString(), QStringLiteral("Success"));
  }

  // The browser's pages.log lines that say which address it was given.
  QStringList openedAddresses() const {
    QStringList addresses;
    for (const QString& line : browserPages().split(u'\n'))
      if (line.startsWith(QLatin1String("open "))) addresses << line.mid(5);
    return addresses;
  }

  // Pulls the personal list down from under the tab bar and lets go.
  void pullToRefresh() {
    QStringList pull = moveTo(QPoint(640, 200)) << QStringLiteral("mousedown") << QStringLiteral("1");
    for (int y = 220; y <= 500; y += 20)
      pull << QStringLiteral("sleep") << QStringLiteral("0.03") << moveTo(QPoint(640, y));
    pull << QStringLiteral("mouseup") << QStringLiteral("1");
    QVERIFY(xdotool(pull));
    QTest::qWait(1000);
  }

  // A new person signs in with Google on a fresh desktop and sees the main frame.
  void signInWithGoogle(const QString& prefix) {
    clearAccounts();
    STEP(newDesktop());
    STEP(startApplication());
    STEP(acceptTerms(prefix));
    STEP(expectSignInPage(prefix + QStringLiteral("-sign-in")));
    STEP(clickLabel(reader_.read(screen_), kGoogle));
    STEP(expectMainFrame(prefix + QStringLiteral("-main-frame")));
  }

  // signInWithGoogle, then scripts/seed-swims.sh adds the person's swims (the list shows them
  // after a pull).
  void signInWithSeededSwims(const QString& prefix) {
    STEP(signInWithGoogle(prefix));
    QProcess seed;
    seed.setProcessChannelMode(QProcess::MergedChannels);
    seed.start(mirlo::testing::testPath("SEED_SWIMS"), {});
    QVERIFY(seed.waitForFinished(60000));
    QVERIFY2(seed.exitCode() == 0, seed.readAll().constData());
  }

  // Presses at from, moves slowly to to and lets go there (no fling).
  void drag(QPoint from, QPoint to) {
    QStringList moves = moveTo(from) << QStringLiteral("mousedown") << QStringLiteral("1");
    for (int step = 1; step <= 10; ++step) {
      const QPoint at = from + (to - from) * step / 10;
      moves << QStringLiteral("sleep") << QStringLiteral("0.05") << moveTo(at);
    }
    moves << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mouseup") << QStringLiteral("1");
    QVERIFY(xdotool(moves));
  }

  // Types into the control that has the keyboard focus; a tab after each text moves on.
  void typeAndTab(const QStringList& texts) {
    for (const QString& text : texts) {
      QVERIFY(xdotool(QStringList{QStringLiteral("type")} + keysTarget() + QStringList{text}));
      QVERIFY(xdotool(QStringList{QStringLiteral("key")} + keysTarget() + QStringList{QStringLiteral("Tab")}));
    }
  }

  // The window takes the keyboard, as a window manager gives it a new window (the suite's X
  // server has none).
  void takeKeyboard() {
    QVERIFY(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(screen_.window)}));
  }

  // Presses keys in the window, one after the other (xdotool's names: Tab, space, Return).
  void press(const QStringList& keys) {
    for (const QString& key : keys) {
      QVERIFY(xdotool(QStringList{QStringLiteral("key")} + keysTarget() + QStringList{key}));
      QTest::qWait(150);
    }
  }

  void expectTopToBottom(const QList<ScreenWord>& words, const QStringList& labels) {
    int above = -1;
    for (const QString& label : labels) {
      const std::optional<QRect> where = ScreenReader::find(words, label);
      QVERIFY2(where, qPrintable(label));
      QVERIFY2(where->top() > above, qPrintable(label + QStringLiteral(" is out of order")));
      above = where->top();
    }
  }

private slots:
  void initTestCase() {
    QVERIFY2(!emulator(QStringLiteral("GET"), QStringLiteral("/")).isEmpty(),
             "the development stack is not running");
  }

  void init() {
    if (screenMissed_) QFAIL("an earlier journey's screen never appeared");
  }

  void cleanup() {
    if (QTest::currentTestFailed()) {  // what the application said, for whoever reads the failure
      readLog();
      qWarning().noquote() << "the application's debug log:\n" << QString::fromUtf8(log_);
    }
    app_->kill();
    keychain_.reset();
  }

  void signInAndOut_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("providerId");
    struct Provider {
      const char* tag;
      QString button;
      QString id;
    };
    const Provider providers[] = {
        {"google", kGoogle, QStringLiteral("google.com")},
        {"microsoft", QStringLiteral("Sign in with Microsoft"), QStringLiteral("microsoft.com")},
        {"line", QStringLiteral("Log in with LINE"), QStringLiteral("oidc.line")},
        {"kakao", QStringLiteral("Log in with Kakao"), QStringLiteral("oidc.kakao")}};
    // MIRLO_JOURNEY_PROVIDERS (tags, comma-separated) narrows the rows: a build that repeats the
    // same flows under another compiler takes one, its sign-in page test covers all four.
    const QStringList only = qEnvironmentVariable("MIRLO_JOURNEY_PROVIDERS").split(u',', Qt::SkipEmptyParts);
    for (const Provider& provider : providers)
      if (only.isEmpty() || only.contains(QLatin1String(provider.tag)))
        QTest::newRow(provider.tag) << provider.button << provider.id;
  }

  // Consent, sign-in through the browser, the main frame, a restart that keeps the person
  // signed in, then settings and log-out back to the sign-in page.
  void signInAndOut() {
    QFETCH(QString, button);
    QFETCH(QString, providerId);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    clearAccounts();  // the stand-ins share one e-mail address
    STEP(newDesktop());

    STEP(startApplication());
    STEP(acceptTerms(name));
    STEP(expectSignInPage(name + QStringLiteral("-sign-in")));
    STEP(clickLabel(reader_.read(screen_), button));
    STEP(expectMainFrame(name + QStringLiteral("-main-frame")));
    QVERIFY2(browserPages().contains(QStringLiteral("MIRLO has the answer")), qPrintable(browserPages()));
    QCOMPARE(accountProviders(), QStringList{providerId});

    STEP(closeApplication());
    const QStringList kept = app_->keychainEntries(environment());
    QVERIFY2(!kept.isEmpty(), "the sign-in is not in the keychain");
    // The keychain and the key-value store carry the person over the restart: the main frame
    // without the browser, after the home controller read the consent.
    const QString pagesBefore = browserPages();
    STEP(startApplication());
    STEP(expectMainFrame(name + QStringLiteral("-restarted")));
    QCOMPARE(browserPages(), pagesBefore);
    readLog();
    QCOMPARE(homeLines(log_).mid(0, 2), (QList<QByteArray>{"false", "true"}));

    STEP(logOut(name));
    STEP(expectSignInPage(name + QStringLiteral("-signed-out")));
    STEP(closeApplication());
    QCOMPARE(app_->keychainEntries(environment()), QStringList());
    // Log-out empties the key-value store: the next start asks for the consent again, and
    // after it nobody is signed in.
    STEP(startApplication());
    QVERIFY2(!waitForScreen({QStringLiteral("Accept our")}, name + QStringLiteral("-consent-again")).isEmpty(),
             "the consent page did not show");
    readLog();
    QCOMPARE(homeLines(log_), QList<QByteArray>{"false"});
    STEP(acceptTerms(name + QStringLiteral("-signed-out-restarted")));
    STEP(expectSignInPage(name + QStringLiteral("-signed-out-restarted")));
    STEP(closeApplication());
  }

  // The consent page's two links open the person's browser at the terms and at the privacy
  // policy, the addresses exactly as the application names them.
  void consentLinks() {
    STEP(newDesktop());
    STEP(startApplication());
    const QList<ScreenWord> words = waitForScreen({QStringLiteral("Accept our")}, QStringLiteral("links-consent"));
    QVERIFY2(!words.isEmpty(), "the consent page never showed");
    // The links' light blue escapes the reader: each begins right after its row's "Accept our"
    // (the row's second word), the terms' row above the privacy policy's.
    QList<QRect> rows;
    for (qsizetype i = 0; i + 1 < words.size(); ++i)
      if (ScreenReader::find({words[i]}, QStringLiteral("Accept")) && words[i + 1].line == words[i].line)
        rows << words[i + 1].box;
    QCOMPARE(rows.size(), 2);
    const QStringList addresses{mirlo::testing::testPath("TERMS_DOCUMENT"),
                                mirlo::testing::testPath("DOCUMENTATION_SITE") + QStringLiteral("#privacyPolicy")};
    for (qsizetype link = 0; link < rows.size(); ++link) {
      STEP(click(QPoint(rows[link].right() + 30, rows[link].center().y())));
      QTRY_COMPARE_WITH_TIMEOUT(openedAddresses(), addresses.mid(0, link + 1), 30000);
    }
    STEP(closeApplication());
  }

  // A 50 m freestyle race of 29"87 entered by hand with the pointer (the form's stroke, kind and
  // distance as they come): after F5 its card, its page with both points, Delete, and after F5
  // it is gone; each change leaves the service's answer in the debug log. Then the log-out.
  void addAndDeleteByHand() {
    STEP(signInWithGoogle(QStringLiteral("by-hand")));

    STEP(click(QPoint(size_.width() - 44, size_.height() - 80 - 44)));  // the floating add button
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    QList<ScreenWord> words = waitForScreen({QStringLiteral("Add your records"), QStringLiteral("Lap Time"), today},
                                            QStringLiteral("by-hand-form"));
    QVERIFY2(!words.isEmpty(), "the entry form did not open");
    // The first minutes field, as in addASwimByHand.
    STEP(click(ScreenReader::find(words, QStringLiteral("Lap Time"))->center() + QPoint(-193, 68)));
    STEP(typeAndTab({QStringLiteral("0"), QStringLiteral("29"), QStringLiteral("87")}));
    reader_.save(screen_, QStringLiteral("by-hand-typed"));
    readLog();
    qsizetype logged = log_.size();
    STEP(click(QPoint(size_.width() / 2, size_.height() - 76)));  // Add
    QVERIFY2(!waitForPassing(QStringLiteral("Grant Success!"), QStringLiteral("by-hand-success")).isEmpty(),
             "no success toast");
    STEP(expectMainFrame(QStringLiteral("by-hand-back-home")));
    STEP(expectServiceAnswerLogged(logged));
    const QJsonArray swims = serviceSwims();
    QCOMPARE(swims.size(), 1);
    const QJsonArray row = swims.first().toArray();
    QCOMPARE(row.at(0).toString(), today);
    QCOMPARE(row.at(1).toString(), QStringLiteral("02"));  // as addASwimByHand's race
    QCOMPARE(row.at(2).toString(), QStringLiteral("01"));
    QCOMPARE(row.at(3).toInt(), 50);
    QCOMPARE(row.at(4).toArray(), QJsonArray{29.87});

    STEP(takeKeyboard());
    STEP(press({"F5"}));
    // The card's large time is not read reliably with the swim picture over its first digit (the
    // service's row above holds it): its day and its line of kind, stroke and distance.
    words = waitForScreen({today, QStringLiteral("Race Freestyle 50[m]")}, QStringLiteral("by-hand-listed"));
    QVERIFY2(!words.isEmpty(), "the swim is not listed");
    STEP(clickLabel(words, today));
    const QString points = freestylePoints(50, QStringLiteral("29.87"));
    words = waitForScreen({QStringLiteral("Detail View"), points, QStringLiteral("Delete")}, QStringLiteral("by-hand-detail"));
    QVERIFY2(!words.isEmpty(), qPrintable(QStringLiteral("the detail page does not show %1").arg(points)));
    readLog();
    logged = log_.size();
    STEP(clickLabel(words, QStringLiteral("Delete")));
    STEP(expectMainFrame(QStringLiteral("by-hand-deleted")));
    STEP(expectServiceAnswerLogged(logged));
    QTRY_COMPARE_WITH_TIMEOUT(serviceSwims().size(), 0, 30000);
    STEP(takeKeyboard());
    STEP(press({"F5"}));
    QElapsedTimer clock;
    clock.start();
    do {
      words = waitForScreen(kMainFrame, QStringLiteral("by-hand-after-delete"));
    } while (ScreenReader::find(words, today) && clock.elapsed() < kScreenTimeoutMs);
    QVERIFY2(!words.isEmpty() && !ScreenReader::find(words, today), "the deleted swim is still listed");

    STEP(logOut(QStringLiteral("by-hand")));
    STEP(expectSignInPage(QStringLiteral("by-hand-signed-out")));
    STEP(closeApplication());
  }

  // Start and close again and again while signed in, the identity platform's and the keychain's
  // work in flight at every close: each run ends with exit code 0 (and, in the sanitizer build,
  // without a report). MIRLO_JOURNEY_CLOSES sets how often (10 by default).
  void closesCleanlyWhileSignedIn() {
    STEP(signInWithGoogle(QStringLiteral("closes")));
    STEP(closeApplication());
    const int closes = qEnvironmentVariableIntValue("MIRLO_JOURNEY_CLOSES");
    for (int run = 0; run < (closes > 0 ? closes : 10); ++run) {
      STEP(startApplication());
      QTest::qWait(run * 37 % 400);  // closes at different moments of the start-up
      STEP(closeApplication());
    }
    // Still signed in after every close.
    STEP(startApplication());
    STEP(expectMainFrame(QStringLiteral("closes-last-start")));
    STEP(closeApplication());
  }

  // "Cancel" in the browser: back on the sign-in page with one line in the debug log, and
  // nothing kept, neither by the identity platform nor across a restart.
  void cancelInBrowser() {
    STEP(clearAccounts());
    STEP(newDesktop());
    STEP(answerInBrowser(QStringLiteral("Cancel")));

    STEP(startApplication());
    STEP(acceptTerms(QStringLiteral("cancel")));
    STEP(expectSignInPage(QStringLiteral("cancel-sign-in")));
    readLog();
    const QByteArray before = log_;
    STEP(clickLabel(reader_.read(screen_), kGoogle));

    QTRY_VERIFY_WITH_TIMEOUT((readLog(), log_.mid(before.size()).contains("access_denied")), 30000);
    QTest::qWait(1000);  // nothing more follows
    readLog();
    // Besides the home controller's "true" of each render, one line: the refusal.
    QList<QByteArray> added = log_.mid(before.size()).trimmed().split('\n');
    added.removeAll("true");
    QVERIFY2(added.size() == 1 && added.first().contains("access_denied"),
             log_.mid(before.size()).constData());
    STEP(expectSignInPage(QStringLiteral("cancel-back-on-sign-in")));
    QVERIFY(accountProviders().isEmpty());

    STEP(closeApplication());
    STEP(startApplication());
    STEP(expectSignInPage(QStringLiteral("cancel-restarted")));
    STEP(closeApplication());
  }

  // Swims added through the record service show in their tabs, newest first, after a pull; a
  // 100 m freestyle race shows its points for both genders from the points service; deleting it
  // closes its page, and after another pull it is gone from the screen and from the service.
  void swimLog() {
    STEP(signInWithSeededSwims(QStringLiteral("swims")));
    QCOMPARE(serviceSwims().size(), 6);

    STEP(pullToRefresh());
    // Each tab newest first: race, practice, other.
    const QStringList races{"2023/10/01", "2023/09/05", "2022/12/31"};
    QList<ScreenWord> words = waitForScreen(races, QStringLiteral("swims-race"));
    STEP(expectTopToBottom(words, races));
    STEP(clickLabel(words, QStringLiteral("Practice")));
    const QStringList practices{"2023/10/03", "2023/09/28"};
    words = waitForScreen(practices, QStringLiteral("swims-practice"));
    STEP(expectTopToBottom(words, practices));
    STEP(clickLabel(words, QStringLiteral("Other")));
    words = waitForScreen({QStringLiteral("2023/07/22")}, QStringLiteral("swims-other"));
    QVERIFY2(!words.isEmpty(), "the other tab does not show its swim");
    STEP(clickLabel(words, QStringLiteral("Race")));

    // The 100 m freestyle race of 2023/09/05 (1'05"57): male points, then female.
    words = waitForScreen(races, QStringLiteral("swims-race-again"));
    STEP(clickLabel(words, QStringLiteral("2023/09/05")));
    const QString points = freestylePoints(100, QStringLiteral("65.57"));
    words = waitForScreen({QStringLiteral("Detail View"), points, QStringLiteral("Delete")},
                          QStringLiteral("swims-detail"));
    QVERIFY2(!words.isEmpty(), qPrintable(QStringLiteral("the detail page does not show %1").arg(points)));

    STEP(clickLabel(words, QStringLiteral("Delete")));
    STEP(expectMainFrame(QStringLiteral("swims-deleted")));
    STEP(pullToRefresh());
    const QStringList left{"2023/10/01", "2022/12/31"};
    QElapsedTimer clock;
    clock.start();
    do {
      words = waitForScreen(left, QStringLiteral("swims-after-delete"));
    } while (ScreenReader::find(words, QStringLiteral("2023/09/05")) && clock.elapsed() < kScreenTimeoutMs);
    QVERIFY2(!words.isEmpty() && !ScreenReader::find(words, QStringLiteral("2023/09/05")),
             "the deleted swim is still listed");
    const QJsonArray swims = serviceSwims();
    QCOMPARE(swims.size(), 5);
    for (const QJsonValue swim : swims)
      QVERIFY(swim.toArray().at(0).toString() != QLatin1String("2023/09/05"));
    STEP(closeApplication());
  }

  // The insights page over the seeded swims, and the export of every swim through the save
  // dialog, accepted as proposed: the file lands in the person's folder with each swim a row.
  void insightsAndExport() {
    STEP(signInWithSeededSwims(QStringLiteral("insights")));
    STEP(pullToRefresh());
    QVERIFY2(!waitForScreen({QStringLiteral("2023/10/01")}, QStringLiteral("insights-listed")).isEmpty(),
             "the seeded swims are not listed");
    // The insights button stands left of the settings gear (48 px each, 8 from the right).
    const QSize size = size_;
    STEP(click(QPoint(size.width() - 80, 32)));
    QVERIFY2(!waitForScreen({QStringLiteral("Personal Bests"), QStringLiteral("Progress")},
                            QStringLiteral("insights-page")).isEmpty(),
             "the insights page did not open");
    // The export button ends the page: the wheel scrolls down to it.
    QStringList scroll = moveTo(QPoint(size.width() / 2, size.height() / 2));
    for (int notch = 0; notch < 30; ++notch) scroll << QStringLiteral("click") << QStringLiteral("5");
    QVERIFY(xdotool(scroll));
    QList<ScreenWord> words = waitForScreen({QStringLiteral("Export as CSV")}, QStringLiteral("insights-export"));
    STEP(clickLabel(words, QStringLiteral("Export as CSV")));
    // Material's dialog buttons show their labels in capitals.
    words = waitForScreen({QStringLiteral("CANCEL"), QStringLiteral("SAVE")},
                          QStringLiteral("insights-save-dialog"));
    QVERIFY2(!words.isEmpty(), "the save dialog did not open");
    STEP(clickLabel(words, QStringLiteral("SAVE")));
    QVERIFY2(!waitForScreen({QStringLiteral("Saved.")}, QStringLiteral("insights-saved")).isEmpty(),
             "the page does not say the file was saved");
    QFile csv(homePath(QStringLiteral("mirlo-swims.csv")));
    QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(csv.fileName()));
    const QString text = QString::fromUtf8(csv.readAll());
    for (const char* date : {"2023-10-01", "2023-09-05", "2022-12-31", "2023-10-03", "2023-09-28", "2023-07-22"})
      QVERIFY2(text.contains(QLatin1String(date)), date);
    STEP(closeApplication());
  }

  // The same person's road without the pointer: the consent's boxes and start button, Google's
  // sign-in button, the add button, a 50 m lap typed, "Add"; then F5 lists the swim, Enter on its
  // card opens it and its delete button deletes it. Tab moves, Space and Enter press.
  void keyboardOnly() {
    clearAccounts();
    STEP(newDesktop());
    STEP(startApplication());
    QVERIFY2(!waitForScreen({QStringLiteral("Accept our")}, QStringLiteral("keys-consent")).isEmpty(),
             "the consent page never showed");
    STEP(takeKeyboard());
    // Each box, its link, the other box, its link, the start button.
    STEP(press({"Tab", "space", "Tab", "Tab", "space", "Tab", "Tab", "Return"}));
    STEP(expectSignInPage(QStringLiteral("keys-sign-in")));
    STEP(press({"Tab", "Return"}));  // Google's button comes first
    STEP(expectMainFrame(QStringLiteral("keys-main-frame")));
    STEP(takeKeyboard());  // back from the browser

    // The bottom items, the insights and settings buttons, the three kind tabs, then the add
    // button.
    STEP(press({"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Return"}));
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    QVERIFY2(!waitForScreen({QStringLiteral("Add your records"), today}, QStringLiteral("keys-entry-form")).isEmpty(),
             "the entry form did not open");
    // The back arrow, the three drop-downs and the day, then the fields of the 50 m lap.
    STEP(press({"Tab", "Tab", "Tab", "Tab", "Tab", "Tab"}));
    STEP(typeAndTab({QStringLiteral("0"), QStringLiteral("31"), QStringLiteral("05")}));
    reader_.save(screen_, QStringLiteral("keys-entry-typed"));
    STEP(press({"Return"}));  // the add button
    QVERIFY2(!waitForPassing(QStringLiteral("Grant Success!"), QStringLiteral("keys-entry-success")).isEmpty(),
             "no success toast");
    STEP(expectMainFrame(QStringLiteral("keys-back-home")));
    QCOMPARE(serviceSwims().size(), 1);

    STEP(press({"F5"}));
    QVERIFY2(!waitForScreen({today, QStringLiteral("31\"05")}, QStringLiteral("keys-listed")).isEmpty(),
             "the swim is not listed");
    // The bottom items, the insights and settings buttons, the three kind tabs, then the swim's
    // card.
    STEP(press({"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Return"}));
    QVERIFY2(!waitForScreen({QStringLiteral("Detail View"), QStringLiteral("Delete")}, QStringLiteral("keys-detail")).isEmpty(),
             "the detail page did not open");
    STEP(press({"Tab", "Tab", "Return"}));  // the close cross, then the delete button
    STEP(expectMainFrame(QStringLiteral("keys-deleted")));
    QTRY_COMPARE_WITH_TIMEOUT(serviceSwims().size(), 0, 30000);
    STEP(press({"F5"}));
    QElapsedTimer clock;
    clock.start();
    QList<ScreenWord> words;
    do {
      words = waitForScreen(kMainFrame, QStringLiteral("keys-after-delete"));
    } while (ScreenReader::find(words, today) && clock.elapsed() < kScreenTimeoutMs);
    QVERIFY2(!words.isEmpty() && !ScreenReader::find(words, today), "the deleted swim is still listed");
    STEP(closeApplication());
  }

  // A 100 m freestyle race entered by hand on the day a year before today: the form from the
  // floating add button, the distance and the day picked, two laps typed, "Add"; after the
  // form's waits the success toast, and after a pull the swim heads the race tab, newer than
  // the seeded ones, with the typed splits.
  void addASwimByHand() {
    STEP(signInWithSeededSwims(QStringLiteral("entry")));

    // The floating add button: 56 px, 16 from the right and from the navigation bar (80 high).
    const QSize size = size_;
    STEP(click(QPoint(size.width() - 44, size.height() - 80 - 44)));
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    QList<ScreenWord> words = waitForScreen({QStringLiteral("Add your records"), QStringLiteral("50m"), today},
                                            QStringLiteral("entry-form"));
    QVERIFY2(!words.isEmpty(), "the entry form did not open");

    // The distance drop-down (its entry "50m" stands left of the day), then "100m".
    const QRect day = *ScreenReader::find(words, today);
    QRect distance;
    for (const ScreenWord& word : words)
      if (ScreenReader::find({word}, QStringLiteral("50m")) && word.box.center().x() < day.left() &&
          std::abs(word.box.center().y() - day.center().y()) < 20)
        distance = word.box;
    QVERIFY2(distance.isValid(), "no distance drop-down");
    STEP(click(distance.center()));
    words = waitForScreen({QStringLiteral("100m"), QStringLiteral("1500m")}, QStringLiteral("entry-distances"));
    STEP(clickLabel(words, QStringLiteral("100m")));

    // The day: the sheet's year wheel turned back by one entry. The wheels' numbers stand
    // alone, which the reader does not take for words: the year wheel is found right of the
    // month's name.
    STEP(click(day.center()));
    const QString month = QLocale(QLocale::English).monthName(QDate::currentDate().month());
    words = waitForScreen({month}, QStringLiteral("entry-date-sheet"));
    QRect yearWheel;
    for (const ScreenWord& word : words)
      if (word.text == month && word.box.top() > size.height() - 300) yearWheel = word.box.translated(154, 0);
    QVERIFY2(yearWheel.isValid(), "no year wheel");
    STEP(drag(yearWheel.center(), yearWheel.center() + QPoint(0, 52)));
    STEP(click(QPoint(size.width() / 2, 100)));  // outside the sheet: it closes
    const QString picked = QDate::currentDate().addYears(-1).toString(QStringLiteral("yyyy/MM/dd"));
    words = waitForScreen({picked, QStringLiteral("Lap Time")}, QStringLiteral("entry-date-picked"));
    QVERIFY2(!words.isEmpty(), qPrintable(QStringLiteral("the form does not show %1").arg(picked)));

    // The first minutes field lies under "Lap Time", left of the middle; tab moves on.
    const QRect lapTime = *ScreenReader::find(words, QStringLiteral("Lap Time"));
    STEP(click(lapTime.center() + QPoint(-193, 68)));
    STEP(typeAndTab({QStringLiteral("0"), QStringLiteral("31"), QStringLiteral("05"), QStringLiteral("1"),
                     QStringLiteral("05"), QStringLiteral("57")}));
    reader_.save(screen_, QStringLiteral("entry-typed"));
    // The add button stands in the middle above the form's bottom gap of 50 (its small label in
    // a thin outline escapes the reader).
    STEP(click(QPoint(size.width() / 2, size.height() - 76)));
    // 5 s for each of the two laps and 2 s more, then the answer.
    QVERIFY2(!waitForPassing(QStringLiteral("Grant Success!"), QStringLiteral("entry-success")).isEmpty(),
             "no success toast");

    STEP(expectMainFrame(QStringLiteral("entry-back-home")));
    STEP(pullToRefresh());
    const QStringList newestFirst{picked, QStringLiteral("2023/10/01")};
    // Its final time on the card (the reader does not take the small splits reliably; the
    // record service's row below holds both).
    words = waitForScreen(newestFirst + QStringList{QStringLiteral("1'05\"57")}, QStringLiteral("entry-listed"));
    STEP(expectTopToBottom(words, newestFirst));
    bool found = false;
    for (const QJsonValue swim : serviceSwims()) {
      const QJsonArray row = swim.toArray();
      if (row.at(0).toString() != picked) continue;
      found = true;
      QCOMPARE(row.at(1).toString(), QStringLiteral("02"));
      QCOMPARE(row.at(2).toString(), QStringLiteral("01"));
      QCOMPARE(row.at(3).toInt(), 100);
      QCOMPARE(row.at(4).toArray(), (QJsonArray{31.05, 65.57}));
    }
    QVERIFY2(found, "the record service does not hold the swim");
    STEP(closeApplication());
  }

  // A practice imported from a watch's file: 8 x 100 m in a 25 m pool in Tokyo, whose third
  // interval has a missed turn (one length of twice the time). The form's import button, the
  // file dialog's path field (Ctrl+L), the third interval (75 m as recorded), its long length
  // split in two, "Use this swim", Add; after F5 the swim heads the race tab on its local day,
  // and the record service holds the splits the lengths give.
  void importFromAWatch() {
    STEP(signInWithSeededSwims(QStringLiteral("import")));
    const QSize size = size_;
    STEP(click(QPoint(size.width() - 44, size.height() - 80 - 44)));  // the floating add button
    QList<ScreenWord> words = waitForScreen({QStringLiteral("Add your records"), QStringLiteral("Import from file")},
                                            QStringLiteral("import-entry-form"));
    STEP(clickLabel(words, QStringLiteral("Import from file")));
    // Material's dialog buttons show their labels in capitals.
    QVERIFY2(!waitForScreen({QStringLiteral("CANCEL"), QStringLiteral("OPEN")}, QStringLiteral("import-dialog")).isEmpty(),
             "the file dialog did not open");
    STEP(takeKeyboard());
    STEP(press({"ctrl+l"}));
    QVERIFY(xdotool(QStringList{QStringLiteral("type")} + keysTarget() + QStringList{
                     (mirlo::testing::testPath("FIT_FIXTURES") + QStringLiteral("/practice_25m_8x100_missed_turn.fit"))}));
    STEP(press({"Return"}));

    // "Use this swim" and the corrections are greyed until an interval and a length are chosen.
    words = waitForScreen({QStringLiteral("Intervals"), QStringLiteral("75m")}, QStringLiteral("import-page"));
    STEP(clickLabel(words, QStringLiteral("75m")));
    words = waitForScreen({QStringLiteral("Much slower than the others")}, QStringLiteral("import-interval-chosen"));
    STEP(clickLabel(words, QStringLiteral("Much slower than the others")));
    words = waitForScreen({QStringLiteral("Split in two")}, QStringLiteral("import-length-chosen"));
    STEP(clickLabel(words, QStringLiteral("Split in two")));
    words = waitForScreen({QStringLiteral("Elapsed Time")}, QStringLiteral("import-split"));
    QElapsedTimer clock;
    clock.start();
    while (ScreenReader::find(words, QStringLiteral("Much slower than the others")) && clock.elapsed() < kScreenTimeoutMs)
      words = waitForScreen({QStringLiteral("Elapsed Time")}, QStringLiteral("import-split"));
    QVERIFY2(!ScreenReader::find(words, QStringLiteral("Much slower than the others")), "the length was not split");
    STEP(clickLabel(words, QStringLiteral("Use this swim")));

    // The local day in Tokyo, the day after the UTC one; 100 m from the four lengths.
    words = waitForScreen({QStringLiteral("Add your records"), QStringLiteral("2024/05/14"), QStringLiteral("100m")},
                          QStringLiteral("import-form-filled"));
    QVERIFY2(!words.isEmpty(), "the form was not filled");
    STEP(click(QPoint(size.width() / 2, size.height() - 76)));  // Add, as in addASwimByHand
    QVERIFY2(!waitForPassing(QStringLiteral("Grant Success!"), QStringLiteral("import-success")).isEmpty(),
             "no success toast");
    STEP(expectMainFrame(QStringLiteral("import-back-home")));
    STEP(takeKeyboard());
    STEP(press({"F5"}));
    // The card's large time is not read reliably with the swim picture behind its first digit
    // (1'24"92 came out as 1124892): the record service's row below holds the time and splits.
    const QStringList newestFirst{QStringLiteral("2024/05/14"), QStringLiteral("2023/10/01")};
    words = waitForScreen(newestFirst, QStringLiteral("import-listed"));
    STEP(expectTopToBottom(words, newestFirst));
    bool found = false;
    for (const QJsonValue swim : serviceSwims()) {
      const QJsonArray row = swim.toArray();
      if (row.at(0).toString() != QLatin1String("2024/05/14")) continue;
      found = true;
      QCOMPARE(row.at(2).toString(), QStringLiteral("01"));
      QCOMPARE(row.at(3).toInt(), 100);
      // 20.12 s, then 43.27 s shared by the two halves' 17 strokes each, then 21.53 s.
      QCOMPARE(row.at(4).toArray(), (QJsonArray{41.76, 84.92}));
    }
    QVERIFY2(found, "the record service does not hold the swim");
    STEP(closeApplication());
  }
};

QTEST_GUILESS_MAIN(JourneyTest)
#include "tst_journey.moc"
