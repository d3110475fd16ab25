// SPDX-License-Identifier: GPL-3.0-or-later
#include "translation/toolkit_localization.h"

#include "translation/ui_font.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLibraryInfo>
#include <QtQml/QQmlEngine>

namespace mirlo {

ToolkitLocalization& ToolkitLocalization::instance() {
  static auto* localization = new ToolkitLocalization;
  return *localization;
}

bool ToolkitLocalization::apply(const QLocale& locale, QQmlEngine* engine) {
  locale_ = locale;
  QLocale::setDefault(locale);
  // Taking the old catalogue out before the new one loads means a switch to English, or a load
  // that fails, shows the source texts and not the previous language.
  if (translator_) QCoreApplication::removeTranslator(translator_.get());
  translator_.reset();
  // English needs no catalogue because the toolkit's source texts are English, so it counts as
  // translated.
  bool translated = locale.language() == QLocale::English;
  if (!translated) {
    auto translator = std::make_unique<QTranslator>();
    // "qt_<language>" is the toolkit's catalogue of catalogues (base, declarative, ...).
    if (translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      QCoreApplication::installTranslator(translator.get());
      // installTranslator() takes no ownership, so the member keeps the translator alive until the
      // next apply().
      translator_ = std::move(translator);
      translated = true;
    }
  }
  applyUiFont(locale.language());
  // Bindings run again last, once locale, catalogue and font are all in place.
  if (engine) engine->retranslate();
  return translated;
}

}  // namespace mirlo
