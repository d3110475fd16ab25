// SPDX-License-Identifier: GPL-3.0-or-later
// The sign-in page's one piece of logic: a tap on a provider button runs that provider's flow and
// then tells the home controller whether somebody is signed in now (judgeLogined). The page holds
// nothing else; taps are never blocked, so two taps run two flows and give two answers.
#pragma once

#include "session/session.h"
#include "shell/see_user.h"

#include <QtCore/QObject>
#include <QtQml/QJSValue>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace mirlo {

// Calls seeUser(true) when the session has a signed-in user, seeUser(false) otherwise.
void judgeLogined(const SeeUser& seeUser);

class SignInPageState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The home controller's seeUser callback: a function taking one bool.
  Q_PROPERTY(QJSValue seeUser READ seeUser WRITE setSeeUser NOTIFY seeUserChanged)

public:
  using QObject::QObject;

  QJSValue seeUser() const { return seeUserJs_; }
  void setSeeUser(const QJSValue& function);
  // For C++ callers and tests.
  void setSeeUser(SeeUser seeUser);

  // A tap on a provider's button: starts its flow and returns at once.
  Q_INVOKABLE void signIn(mirlo::Session::Provider provider);

  // The flow of provider, then judgeLogined with seeUser. Uses nothing of the page, so that a
  // flow that outlives the page (another flow signed the user in meanwhile) still answers.
  static QCoro::Task<> signInAndJudge(Session::Provider provider, SeeUser seeUser);

signals:
  void seeUserChanged();

private:
  QJSValue seeUserJs_;
  SeeUser seeUser_;
};

}  // namespace mirlo
