// SPDX-License-Identifier: GPL-3.0-or-later
#include "translation/ui_font.h"

#include <QtGui/QFont>
#include <QtGui/QGuiApplication>

namespace mirlo {

QStringList windowsUiFontFamilies(QLocale::Language language, const QString& systemFamily) {
  QStringList families;
  if (language == QLocale::Japanese)
    families << QStringLiteral("Yu Gothic UI") << QStringLiteral("Meiryo UI") << QStringLiteral("MS UI Gothic");
  families << systemFamily << QStringLiteral("Segoe UI") << QStringLiteral("Tahoma");
  families.removeAll(QString());
  families.removeDuplicates();
  return families;
}

void applyUiFont(QLocale::Language language) {
#ifdef Q_OS_WIN
  // The system's font as the toolkit read it, before this function first replaced it.
  static const QFont systemFont = QGuiApplication::font();
  QFont font = systemFont;
  font.setFamilies(windowsUiFontFamilies(language, systemFont.family()));
  QGuiApplication::setFont(font);
#else
  Q_UNUSED(language);
#endif
}

}  // namespace mirlo
