// SPDX-License-Identifier: GPL-3.0-or-later
// A browser for tests: opens the sign-in address the way a person's browser would (following
// redirects, keeping cookies) and comes back to the loopback redirect, optionally refusing at
// the provider, never coming back, altering the address it returns to, or letting another page
// send the loopback address a forged answer first.
#pragma once

#include <mirlo/sign_in/browser_presenter.h>

#include <QtCore/QObject>
#include <QtNetwork/QNetworkAccessManager>

#include <functional>
#include <list>

// Runs the event loop until done() holds or timeoutMs have passed; returns done(). (The keychain's
// asynchronous answers need a running event loop, which QTest::qWaitFor does not provide.)
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 10000);

// url with its query parameter name set to value (replacing any it had).
QUrl withParameter(QUrl url, const QString& name, const QString& value);

class TestBrowser : public QObject {
  Q_OBJECT

public:
  // Allow and Refuse: through the test-only answer of the automatic sign-in; PressContinue and
  // PressCancel: by pressing the consent page's buttons, as a person would.
  enum class Behaviour { Allow, Refuse, NeverReturn, PressContinue, PressCancel };

  Behaviour behaviour = Behaviour::Allow;
  // Applied to the loopback address before the browser goes there.
  std::function<QUrl(QUrl)> alterRedirect;
  bool opens = true;  // false: the launcher reports that no browser could be opened
  // Another page sends the loopback address an answer with a forged state just before the
  // browser comes back with the real one.
  bool forgedAnswerFirst = false;
  int forgedStatus = 0;  // HTTP status the forged answer got

  QList<QUrl> opened;    // every address handed to the launcher
  QList<QUrl> returned;  // every loopback address the browser went to (after alterRedirect)
  int lastStatus = 0;    // HTTP status of the page the browser ended on
  QString lastPage;      // that page's text

  // The ways a sign-in can go wrong in the browser, shared by the sign-in tests' tables.
  enum class BadAnswer { RefusedAtProvider, GarbageCode, NoBrowser };
  void answerBadly(BadAnswer answer);

  mirlo::sign_in::BrowserPresenter launcher();
  // Waits until every navigation started so far has ended.
  bool waitUntilIdle(int timeoutMs = 10000);

signals:
  void idle();

private:
  QCoro::Task<> navigate(QUrl url);

  QNetworkAccessManager network_;
  int running_ = 0;
  std::list<QCoro::Task<>> navigations_;
};
