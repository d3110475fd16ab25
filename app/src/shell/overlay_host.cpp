// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/overlay_host.h"

#include <mirlo/clock.h>

#include <QtQml/QJSEngine>

namespace mirlo {

// Holds the single overlay message for the process. The public calls all end in show, which
// numbers the message, stores it and emits changed; toasts also start a timer that dismisses them.
OverlayHost& OverlayHost::instance() {
  static auto* host = new OverlayHost;
  return *host;
}

OverlayHost* OverlayHost::create(QQmlEngine*, QJSEngine*) {
  QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
  return &instance();
}

void OverlayHost::showLoading(const QString& text) { show(Kind::Loading, text); }

void OverlayHost::showSuccess(const QString& text) { showToast(Kind::Success, text); }

void OverlayHost::showError(const QString& text) { showToast(Kind::Error, text); }

void OverlayHost::showToast(Kind kind, const QString& text) {
  show(kind, text);
  const quint64 toast = shown_;
  Clock::instance().callAfter(kToastDuration, this, [this, toast] {
    // If toast 5 is followed by message 6 within the two seconds, the timer of 5 finds shown_ at 6
    // and does nothing. A dismissal raises the number too.
    if (shown_ == toast) dismiss();
  });
}

void OverlayHost::dismiss() { show(Kind::None, {}); }

void OverlayHost::show(Kind kind, const QString& text) {
  ++shown_;
  kind_ = kind;
  text_ = text;
  emit changed();
}

}  // namespace mirlo
