// SPDX-License-Identifier: GPL-3.0-or-later
// The settings page's logic: its six entries in their fixed order and what a tap on each does.
// Log-out is the session's sign-out; once it is done, or kLogOutWait has passed, false goes to
// the home controller once and the page asks to close.
#pragma once

#include "shell/see_user.h"

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/QJSValue>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <chrono>

namespace mirlo {

class SettingPageState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QJSValue seeUser READ seeUser WRITE setSeeUser NOTIFY seeUserChanged)
  // The entries in order, each a map with "entry" (Entry), "titleKey" (catalogue key; empty when
  // the title is the same in every language), "title" (that fixed title) and "glyph" (icon).
  Q_PROPERTY(QVariantList entries READ entries CONSTANT)

public:
  enum class Entry { LogOut, TermsOfUse, PrivacyPolicy, Licenses, InquiryForm, Donation };
  Q_ENUM(Entry)

  // How long log-out waits for the sign-out. Its clean-up is local (the keychain and two files)
  // and takes milliseconds; a keychain that does not answer (a hung daemon, a locked one waiting
  // for its password) must not hold the person on the page, and three seconds is still short of
  // seeming frozen. What is left runs on by itself: the user and the consent flag are gone before
  // the sign-out's first wait, and the Google tokens' removal keeps its place before any later
  // use of them in this run.
  static constexpr std::chrono::seconds kLogOutWait{3};

  using QObject::QObject;

  QJSValue seeUser() const { return seeUserJs_; }
  void setSeeUser(const QJSValue& function);
  void setSeeUser(SeeUser seeUser);
  static QVariantList entries();

  // A tap on entry. Links open without waiting; a second tap on log-out while one runs is
  // ignored, so that the home controller hears false once.
  Q_INVOKABLE void activate(mirlo::SettingPageState::Entry entry);

  QCoro::Task<> logOut();

signals:
  void seeUserChanged();
  // The licence page should be shown on top of this page.
  void licensesRequested();
  // Log-out is done: the page should close.
  void closeRequested();

private:
  QJSValue seeUserJs_;
  SeeUser seeUser_;
  bool loggingOut_ = false;
};

}  // namespace mirlo
