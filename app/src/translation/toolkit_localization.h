// SPDX-License-Identifier: GPL-3.0-or-later
// Localises the toolkit's own controls (standard dialogs, pickers, context menus), its number and
// date formats and, on Windows, its typeface to the application's current locale.
#pragma once

#include <QtCore/QLocale>
#include <QtCore/QTranslator>

#include <memory>

class QQmlEngine;

namespace mirlo {

class ToolkitLocalization {
public:
  static ToolkitLocalization& instance();

  // Makes locale the default locale, installs the toolkit's translations for its language
  // (none for English), gives the application the UI font for it and retranslates engine's
  // bindings. Returns false when the toolkit ships no translation for the language (its
  // controls then stay in English).
  bool apply(const QLocale& locale, QQmlEngine* engine);

  QLocale locale() const { return locale_; }

private:
  ToolkitLocalization() = default;

  QLocale locale_ = QLocale::c();
  std::unique_ptr<QTranslator> translator_;
};

}  // namespace mirlo
