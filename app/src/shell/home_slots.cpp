// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/home_slots.h"

#include <QtQml/QJSEngine>

namespace mirlo {
namespace {

// Keeps the addresses of the replaceable home pages in one process-wide object that C++ and QML
// share. The constructor fills the slots through restoreDefaults, and the four setters go through
// set, which emits the common changed signal only when an address differs.
QUrl modulePage(const char* file) {
  return QUrl(QStringLiteral("qrc:/qt/qml/Mirlo/qml/") + QLatin1String(file));
}

}  // namespace

HomeSlots& HomeSlots::instance() {
  static auto* instance = new HomeSlots;
  return *instance;
}

HomeSlots* HomeSlots::create(QQmlEngine*, QJSEngine*) {
  // Without this the QML engine would take ownership of the singleton and delete it along with
  // itself.
  QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
  return &instance();
}

HomeSlots::HomeSlots() { restoreDefaults(); }

void HomeSlots::restoreDefaults() {
  signIn_ = modulePage("SignInPage.qml");
  settings_ = modulePage("SettingPage.qml");
  entry_ = modulePage("DataAddPart.qml");
  personal_ = modulePage("UserHomePage.qml");
  emit changed();
}

// slot refers to one of the members, so the assignment below changes the object itself.
void HomeSlots::set(QUrl& slot, const QUrl& page) {
  if (slot == page) return;
  slot = page;
  emit changed();
}

void HomeSlots::setSignIn(const QUrl& page) { set(signIn_, page); }
void HomeSlots::setSettings(const QUrl& page) { set(settings_, page); }
void HomeSlots::setEntry(const QUrl& page) { set(entry_, page); }
void HomeSlots::setPersonal(const QUrl& page) { set(personal_, page); }

}  // namespace mirlo
