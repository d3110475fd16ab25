// SPDX-License-Identifier: GPL-3.0-or-later
#include "home_slots.h"

#include <QtCore/QFile>
#include <QtQml/QJSEngine>

namespace mirlo {
namespace {

// Keeps the address of the page in each slot in one object for the whole process, shared by C++
// and QML. A slot starts with its bundled page if the resources hold one, else with the empty
// page. The setters go through one helper, and one signal covers all four slots, so a listener
// reads again whichever it uses.
const QString kModule = QStringLiteral("qrc:/qt/qml/Mirlo/qml/");

QUrl pageOrEmpty(const char* file) {
  // The check below drops "qrc" but keeps the colon, as QFile knows resources by paths like
  // ":/qt/qml".
  const QString page = kModule + QLatin1String(file);
  // The resource system is asked by path, without the scheme.
  if (QFile::exists(page.mid(3))) return QUrl(page);
  return QUrl(kModule + QStringLiteral("EmptySlotPage.qml"));
}

}  // namespace

HomeSlots& HomeSlots::instance() {
  // Made on first use and never deleted, so references to it stay valid until the process ends.
  static auto* instance = new HomeSlots;
  return *instance;
}

HomeSlots* HomeSlots::create(QQmlEngine*, QJSEngine*) {
  // Without this the engine would count the singleton as its own and delete it, leaving instance()
  // with a dangling object.
  QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
  return &instance();
}

HomeSlots::HomeSlots() { restoreDefaults(); }

void HomeSlots::restoreDefaults() {
  signIn_ = pageOrEmpty("SignInPage.qml");
  settings_ = pageOrEmpty("SettingPage.qml");
  entry_ = pageOrEmpty("DataAddPart.qml");
  personal_ = pageOrEmpty("UserHomePage.qml");
  emit changed();
}

void HomeSlots::set(QUrl& slot, const QUrl& page) {
  // Setting the same page again sends no signal, so bindings don't reload it.
  if (slot == page) return;
  slot = page;
  emit changed();
}

void HomeSlots::setSignIn(const QUrl& page) { set(signIn_, page); }
void HomeSlots::setSettings(const QUrl& page) { set(settings_, page); }
void HomeSlots::setEntry(const QUrl& page) { set(entry_, page); }
void HomeSlots::setPersonal(const QUrl& page) { set(personal_, page); }

}  // namespace mirlo
