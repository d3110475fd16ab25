// SPDX-License-Identifier: GPL-3.0-or-later
#include "theme/theme.h"

#include "theme/assets.h"


#include <QtQml/QJSEngine>

#include <utility>

namespace mirlo {

Theme& Theme::instance() {
  static auto* theme = new Theme;  // lives as long as the process, like the root
  return *theme;
}

Theme* Theme::create(QQmlEngine*, QJSEngine*) {
  QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
  return &instance();
}

Theme::Theme() : colors_(ColorScheme::light()) {
  change_.setDuration(kChangeDurationMs);
  change_.setStartValue(0.0);
  change_.setEndValue(1.0);
  change_.setEasingCurve(QEasingCurve::InOutQuad);
  connect(&change_, &QVariantAnimation::valueChanged, this, [this](const QVariant& t) {
    colors_ = ColorScheme::lerp(from_, dark_ ? ColorScheme::dark() : ColorScheme::light(),
                                t.toReal());
    emit colorsChanged();
  });
}

QUrl Theme::logo() const { return logoFor(dark_); }

void Theme::setDark(bool dark) { change(dark, true); }

void Theme::change(bool dark, bool animated) {
  if (dark == dark_) return;
  dark_ = dark;
  emit darkChanged();
  change_.stop();
  if (!animated) {
    colors_ = dark ? ColorScheme::dark() : ColorScheme::light();
    emit colorsChanged();
    return;
  }
  from_ = colors_;  // a change that interrupts another starts from what is on screen
  change_.start();
}

bool Theme::follow(plugins::SystemColors* source) {
  if (source_) disconnect(source_, nullptr, this, nullptr);
  source_ = source;
  if (!source) return false;
  connect(source, &plugins::SystemColors::darkChanged, this, &Theme::readSource);
  // The window must open in the system's scheme, not fade into it.
  sourceAnswered_ = source->hasAnswered();
  change(source->isDark(), false);
  return true;
}

void Theme::readSource() {
  if (!source_) return;
  // An answer that comes after the window opened (the portal answers asynchronously) is what
  // the system had all along: it applies at once. Only the changes after it fade.
  const bool animated = std::exchange(sourceAnswered_, source_->hasAnswered());
  change(source_->isDark(), animated);
}

}  // namespace mirlo
