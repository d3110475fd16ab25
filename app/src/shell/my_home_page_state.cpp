// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/my_home_page_state.h"

#include "theme/assets.h"
#include "shell/kind_tab_labels.h"
#include "platform/platform_services.h"
#include "session/session.h"

#include <mirlo/debug_log.h>
#include <mirlo/key_value_store.h>

#include <QtCore/QPointer>

namespace mirlo {

// Chooses between consent, sign-in and main frame. The first render runs in the constructor, and a
// queued call then reads the stored flag through getIsConsent. Callbacks from the pages change one
// field and call render, which works out the content from all the fields and emits rendered. The
// coroutines may resume after this object has gone, so they check a QPointer before touching
// members.
MyHomePageState::MyHomePageState(QObject* parent)
    : MyHomePageState(PlatformServices::keyValueStore(), [] { return Session::instance().signedIn(); },
                      currentKindTabLabels(), parent) {}

MyHomePageState::MyHomePageState(KeyValueStore* store, std::function<bool()> userSignedIn,
                                 QStringList kindTabLabels, QObject* parent)
    : QObject(parent),
      store_(store),
      userSignedIn_(std::move(userSignedIn)),
      kindTabLabels_(std::move(kindTabLabels)),
      logo_(logoFor(false)) {
  debugLog(isConsent_ ? u"true" : u"false");
  render();
  // Started only after the first render, which therefore always shows the consent page.
  QMetaObject::invokeMethod(this, [this] { getIsConsent(); }, Qt::QueuedConnection);
}

void MyHomePageState::setDarkBrightness(bool dark) {
  if (dark == darkBrightness_) return;
  darkBrightness_ = dark;
  render();
}

QCoro::Task<> MyHomePageState::getIsConsent() {
  QPointer<MyHomePageState> self(this);
  // The local copy lets readBool run after the first co_await without reading a member of an
  // object that may be gone; the store itself must outlive the coroutine.
  KeyValueStore* store = store_;
  if (!store) co_return;
  KeyValueStore::BoolRead stored = KeyValueStore::BoolRead::Unreadable;
  try {
    if (!co_await store->open()) co_return;
    stored = co_await store->readBool(QString::fromLatin1(kConsentKey));
  } catch (...) {
    co_return;  // an unreadable store keeps the consent page, as an absent flag does
  }
  if (!self) co_return;
  using Read = KeyValueStore::BoolRead;
  // Unreadable leaves the state as it is, whereas Absent goes on and counts as no consent.
  if (stored != Read::True && stored != Read::False && stored != Read::Absent) co_return;
  isConsent_ = stored == Read::True;
  render();
}

void MyHomePageState::setIsConsent() { setIsConsentAsync(); }

QCoro::Task<> MyHomePageState::setIsConsentAsync() {
  QPointer<MyHomePageState> self(this);
  KeyValueStore* store = store_;
  if (!store) co_return;
  bool opened = false;
  try {
    opened = co_await store->open();
  } catch (...) {
  }
  // The object may have been destroyed while the store was opening, so self is tested before
  // isConsent_ is written.
  if (!self || !opened) co_return;
  // A failed write goes unnoticed: this run goes on, the next start asks again.
  store->writeBool(QString::fromLatin1(kConsentKey), true);
  isConsent_ = true;
  render();
}

void MyHomePageState::seeUser(bool value) {
  isLogined_ = value;
  render();
}

void MyHomePageState::selectBottom(int index) {
  // The main frame has two bottom items; other indexes are dropped without a render.
  if (index != 0 && index != 1) return;
  bottomIndex_ = index;
  render();
}

void MyHomePageState::render() {
  logo_ = logoFor(darkBrightness_);
  // This can only raise the flag. After seeUser(false), isLogined_ stays false if userSignedIn_
  // answers false, but goes back to true here if it still answers true.
  if (userSignedIn_ && userSignedIn_()) isLogined_ = true;
  if (!isConsent_) {
    content_ = Content::ConsentPage;
  } else {
    debugLog(u"true");
    content_ = isLogined_ ? Content::MainFrame : Content::SignInPage;
  }
  emit rendered();
}

}  // namespace mirlo
