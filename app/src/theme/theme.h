// SPDX-License-Identifier: GPL-3.0-or-later
// The application's light and dark colour schemes, the one in use, and the 200 ms animated
// change between them when the system's light/dark setting changes while the application runs.
#pragma once

#include "theme/color_scheme.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtCore/QVariantAnimation>
#include <QtQml/qqmlregistration.h>

#include <mirlo/plugins/system_colors.h>

class QQmlEngine;
class QJSEngine;

namespace mirlo {

class Theme : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
  // The colours to draw with: during a change, a blend on its way to the new scheme.
  Q_PROPERTY(mirlo::ColorScheme colors READ colors NOTIFY colorsChanged)
  Q_PROPERTY(int changeDuration READ changeDuration CONSTANT)
  // The logo for the current brightness, for pages that draw it outside the home controller.
  Q_PROPERTY(QUrl logo READ logo NOTIFY darkChanged)

public:
  static constexpr int kChangeDurationMs = 200;

  static Theme& instance();
  static Theme* create(QQmlEngine*, QJSEngine*);

  bool dark() const { return dark_; }
  ColorScheme colors() const { return colors_; }
  static int changeDuration() { return kChangeDurationMs; }
  QUrl logo() const;

  // The system's brightness changed; animates to the matching scheme.
  void setDark(bool dark);

  // Takes the scheme from the system colour reader plug-in from now on (at once, without an
  // animation) and follows its changes. The system's first answer also applies at once, when it
  // comes later; only the changes after it fade. Returns false (and follows nothing) for nullptr.
  bool follow(plugins::SystemColors* source);

signals:
  void darkChanged();
  void colorsChanged();

private:
  void readSource();
  Theme();
  void change(bool dark, bool animated);

  bool dark_ = false;
  ColorScheme colors_;
  ColorScheme from_;
  QVariantAnimation change_;
  QPointer<plugins::SystemColors> source_;
  bool sourceAnswered_ = false;  // the source has given the system's first answer
};

}  // namespace mirlo
