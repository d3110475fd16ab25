// SPDX-License-Identifier: GPL-3.0-or-later
#include "consent/consent_page_state.h"

#include "theme/assets.h"

namespace mirlo {

// Holds the two ticks and the brightness for the page. A brightness that stays the same emits
// nothing; a real change emits the one signal that the ticks, canStart, the logo and the text
// colour share.
void ConsentPageState::setDarkBrightness(bool dark) {
  if (dark == dark_) return;
  dark_ = dark;
  emit changed();
}

QUrl ConsentPageState::logo() const { return logoFor(dark_); }

QColor ConsentPageState::textColor() const { return dark_ ? QColor(Qt::white) : QColor(Qt::black); }

// Material's blue, as links are drawn in both brightnesses.
QColor ConsentPageState::linkColor() { return QColor::fromRgb(0x21, 0x96, 0xF3); }

void ConsentPageState::toggleTerms() {
  termsAccepted_ = !termsAccepted_;
  emit changed();
}

void ConsentPageState::togglePrivacy() {
  privacyAccepted_ = !privacyAccepted_;
  emit changed();
}

void ConsentPageState::start() {
  // Checked again here, so a call with a tick missing emits nothing.
  if (canStart()) emit accepted();
}

}  // namespace mirlo
