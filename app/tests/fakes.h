// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-ins for the platform services and a window that shows the real scene, for the tests.
#pragma once

#include "session/session.h"

#include <mirlo/debug_log.h>
#include <mirlo/key_value_store.h>
#include <mirlo/secret_store.h>

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QStringList>
#include <QtCore/QSize>
#include <QtCore/QVariant>

#include <functional>
#include <memory>

class QPoint;
class QQuickView;
class QQuickItem;
class QWindow;


namespace mirlo::test {

// A key-value store in memory that can be made to fail.
class FakeKeyValueStore final : public KeyValueStore {
public:
  bool openFails = false;
  bool readFails = false;
  QMap<QString, QVariant> values;
  int writes = 0;

  QCoro::Task<bool> open() override;
  QCoro::Task<BoolRead> readBool(QString key) override;
  QCoro::Task<bool> writeBool(QString key, bool value) override;
  QCoro::Task<bool> clear() override;
};

// A keychain that does not answer until the test lets it, installed while it lives. Every call
// waits; once answering, each waiting and each later call is answered as an empty keychain
// answers (nothing found, every write and removal done).
class SilentKeychain final : public QObject, public Keychain {
  Q_OBJECT

public:
  SilentKeychain();
  ~SilentKeychain() override;

  int calls = 0;
  void startAnswering();

  QCoro::Task<SecretStore::ReadResult> read(QString service, QString key) override;
  QCoro::Task<std::optional<QString>> write(QString service, QString key, QByteArray secret) override;
  QCoro::Task<std::optional<QString>> remove(QString service, QString key) override;

signals:
  void answering();

private:
  QCoro::Task<> call();

  bool answering_ = false;
};

// Where a stand-in identity takes its tokens: nothing while nobody is signed in; throwing, a
// platform that cannot give a token.
using IdTokenSource = std::function<QCoro::Task<std::optional<QString>>(bool forceRefresh)>;

// An identity platform whose user the test signs in and out; its tokens come from the given
// source (none: no token).
class StandInIdentity final : public Identity {
public:
  explicit StandInIdentity(bool signedIn, IdTokenSource tokens = {});
  // Attaches a stand-in to the application's session and returns it (the session owns it).
  static StandInIdentity& attach(bool signedIn, IdTokenSource tokens = {});

  void setSignedIn(bool signedIn);
  bool hasUser() const override { return signedIn_; }
  QCoro::Task<std::optional<QString>> idToken(bool forceRefresh) override;
  QCoro::Task<> signOut() override;
  // Every sign-in succeeds.
  QCoro::Task<> signInWithGoogle(QString accessToken, QString idToken) override;
  QCoro::Task<> signInWithProvider(QString providerId, sign_in::BrowserPresenter browser) override;

private:
  bool signedIn_;
  IdTokenSource tokens_;
};

// Debug-log lines written while the object lives.
class LogLines {
public:
  LogLines();
  QStringList lines;

private:
  std::unique_ptr<mirlo::DebugLogCapture> capture_;
};

// Takes the device's language, as the application does at start, and fails the running test
// unless it is the one the environment names (LANGUAGE, when set): a machine whose account
// settings name another language would otherwise run a language's test in another unseen.
void useDeviceLanguage();

// The application's root (MyApp) in a window of the given logical size.
std::unique_ptr<QQuickView> showApp(QSize size = QSize(1280, 720));

// The first item below root with the object name; nullptr when there is none.
QQuickItem* findItem(QQuickItem* root, const QString& objectName);

// findItem, with a warning naming the object when there is none (for tests that read on).
QQuickItem* findNamedItem(QQuickItem* root, const QString& objectName);

// The item's "text" property; empty for nullptr.
QString itemText(QQuickItem* item);

// Clicks the middle of item through its window.
void click(QQuickItem* item);

// A press at from, the pointer moved by `by` in `steps` equal moves stepMs apart on the events'
// clock, and the release restMs after the last move: let go while moving, the pointer flicks;
// let go after a rest, it does not. afterMove runs after every move.
void drag(QWindow* window, QPoint from, QPoint by, int steps, int stepMs, int restMs,
          const std::function<void()>& afterMove = {});

// A turn of the mouse wheel over a point of the window, in eighths of a degree (a notch is 120,
// negative towards the user).
void turnMouseWheel(QWindow* window, QPoint at, int angleDelta);

// Opens a file in the toolkit's own file dialog, open in the window, as a person can by keys:
// its path field (Ctrl+L) takes the path, Enter accepts it.
void openInFileDialog(QWindow* window, const QString& path);

// Whether an Image item has its picture (Image.Ready): a missing or unreadable file is not.
bool imageLoaded(QQuickItem* image);

}  // namespace mirlo::test
