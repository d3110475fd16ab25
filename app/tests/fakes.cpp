// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakes.h"

#include "platform/module_registration.h"

#include <mirlo/debug_log.h>
#include <mirlo/translations/locale_settings.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QWheelEvent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QTest>

#include <qcoro/qcorosignal.h>

namespace mirlo::test {

StandInIdentity::StandInIdentity(bool signedIn, IdTokenSource tokens)
    : signedIn_(signedIn), tokens_(std::move(tokens)) {}

// The reference is taken before the move, which leaves the local pointer null. The object itself
// stays at the same heap address, so the result is good for as long as the session keeps it.
StandInIdentity& StandInIdentity::attach(bool signedIn, IdTokenSource tokens) {
  auto identity = std::make_unique<StandInIdentity>(signedIn, std::move(tokens));
  StandInIdentity& attached = *identity;
  Session::instance().attach(std::move(identity));
  return attached;
}

// The flag changes before the signal, so a slot that asks hasUser() sees the new state. The signal
// goes out even when the value stays the same.
void StandInIdentity::setSignedIn(bool signedIn) {
  signedIn_ = signedIn;
  emit userChanged();
}

// An empty token source is checked first because calling an empty std::function throws. What the
// source itself throws passes on to the awaiting caller.
QCoro::Task<std::optional<QString>> StandInIdentity::idToken(bool forceRefresh) {
  if (!signedIn_ || !tokens_) co_return std::nullopt;
  co_return co_await tokens_(forceRefresh);
}

QCoro::Task<> StandInIdentity::signOut() {
  setSignedIn(false);
  co_return;
}

QCoro::Task<> StandInIdentity::signInWithGoogle(QString, QString) {
  setSignedIn(true);
  co_return;
}

QCoro::Task<> StandInIdentity::signInWithProvider(QString, sign_in::BrowserPresenter) {
  setSignedIn(true);
  co_return;
}

QCoro::Task<bool> FakeKeyValueStore::open() { co_return !openFails; }

// A failing read wins over a missing key. The stored type must be exactly bool: an int 1 or the
// text "true" gives NotABool instead of being converted.
QCoro::Task<KeyValueStore::BoolRead> FakeKeyValueStore::readBool(QString key) {
  if (readFails) co_return BoolRead::Unreadable;
  if (!values.contains(key)) co_return BoolRead::Absent;
  const QVariant value = values.value(key);
  if (value.typeId() != QMetaType::Bool) co_return BoolRead::NotABool;
  co_return value.toBool() ? BoolRead::True : BoolRead::False;
}

QCoro::Task<bool> FakeKeyValueStore::writeBool(QString key, bool value) {
  ++writes;
  values.insert(key, value);
  co_return true;
}

QCoro::Task<bool> FakeKeyValueStore::clear() {
  values.clear();
  co_return true;
}

SilentKeychain::SilentKeychain() { Keychain::setInstance(this); }

SilentKeychain::~SilentKeychain() { Keychain::setInstance(nullptr); }

// The flag is set before the signal, so a further call made by a resumed caller goes straight
// through instead of waiting for a signal that has already passed.
void SilentKeychain::startAnswering() {
  answering_ = true;
  emit answering();
  // Awaiting a signal resumes from the event loop: let every waiting call run on.
  QCoreApplication::processEvents();
}

// Counted before the wait, so a test can see that a call has arrived while it is still unanswered.
QCoro::Task<> SilentKeychain::call() {
  ++calls;
  if (!answering_) co_await qCoro(this, &SilentKeychain::answering);
}

QCoro::Task<SecretStore::ReadResult> SilentKeychain::read(QString, QString) {
  co_await call();
  co_return SecretStore::ReadResult{SecretStore::Status::NotFound, {}, {}};
}

QCoro::Task<std::optional<QString>> SilentKeychain::write(QString, QString, QByteArray) {
  co_await call();
  co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> SilentKeychain::remove(QString, QString) {
  co_await call();
  co_return std::nullopt;
}

// The callback holds this, so the object must stay where it was built. capture_ is declared after
// lines and is therefore destroyed first, while the list still exists.
LogLines::LogLines()
    : capture_(std::make_unique<DebugLogCapture>([this](const QString& line) { lines << line; })) {}

void useDeviceLanguage() {
  LocaleSettings::instance().useDeviceLocale();
  // Takes the first entry and drops its territory: "ja_JP:en" gives "ja".
  const QString language = qEnvironmentVariable("LANGUAGE").section(u':', 0, 0).section(u'_', 0, 0);
  if (!language.isEmpty())
    QCOMPARE(LocaleSettings::instance().currentTranslations()->localeName(), language);
}

std::unique_ptr<QQuickView> showApp(QSize size) {
  auto view = std::make_unique<QQuickView>();
  // The engine needs the module before setSource loads the scene.
  registerMirloModule(view->engine());
  view->setResizeMode(QQuickView::SizeRootObjectToView);
  view->resize(size);
  view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Mirlo/qml/MyApp.qml")));
  view->show();
  if (!QTest::qWaitForWindowExposed(view.get())) return nullptr;
  return view;
}

QQuickItem* findItem(QQuickItem* root, const QString& objectName) {
  if (!root) return nullptr;
  if (root->objectName() == objectName) return root;
  // Goes depth first through the visual children, not the QObject children.
  for (QQuickItem* child : root->childItems())
    if (QQuickItem* found = findItem(child, objectName)) return found;
  return nullptr;
}

QQuickItem* findNamedItem(QQuickItem* root, const QString& objectName) {
  QQuickItem* item = findItem(root, objectName);
  if (!item) qWarning("no item %s", qPrintable(objectName));
  return item;
}

QString itemText(QQuickItem* item) { return item ? item->property("text").toString() : QString(); }

void click(QQuickItem* item) {
  const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
  QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void drag(QWindow* window, QPoint from, QPoint by, int steps, int stepMs, int restMs,
          const std::function<void()>& afterMove) {
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
  for (int step = 1; step <= steps; ++step) {
    // Multiplying before dividing keeps rounding from adding up: 10 px in 4 steps gives 3, 5, 8
    // and 10, so the last move lands exactly on the release point.
    QTest::mouseMove(window, from + by * step / steps, stepMs);
    if (afterMove) afterMove();
  }
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, from + by, restMs);
}

// The pixel delta stays null, so the angle alone carries the turn. sendEvent delivers before it
// returns, so callers can check the result at once.
void turnMouseWheel(QWindow* window, QPoint at, int angleDelta) {
  QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, angleDelta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(window, &wheel);
}

void openInFileDialog(QWindow* window, const QString& path) {
  QTest::keyClick(window, Qt::Key_L, Qt::ControlModifier);
  // Keys are sent as Latin-1, so the path must hold no other characters.
  for (QChar c : path) QTest::keyClick(window, c.toLatin1());
  QTest::keyClick(window, Qt::Key_Return);
}

bool imageLoaded(QQuickItem* image) {
  constexpr int kReady = 1;  // Image.Ready
  return image && image->property("status").toInt() == kReady;
}

}  // namespace mirlo::test
