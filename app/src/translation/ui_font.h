// SPDX-License-Identifier: GPL-3.0-or-later
// The typeface the pages ask for. On Windows the toolkit takes the system's message font (Segoe
// UI), whose Japanese then falls back to the dated MS UI Gothic, while Windows' own pages use
// its Japanese UI fonts for Japanese. Elsewhere the desktop's font configuration chooses.
#pragma once

#include <QtCore/QLocale>
#include <QtCore/QStringList>

namespace mirlo {

// The families to ask for, best first, for pages in language on a Windows whose UI font is
// systemFamily: Windows' Japanese UI fonts first for Japanese; then the system's font; then the
// UI fonts Windows has shipped since XP, so that a missing one never ends in a serif fallback.
QStringList windowsUiFontFamilies(QLocale::Language language, const QString& systemFamily);

// Gives the application the font of windowsUiFontFamilies for language, at the system font's
// size (Windows only; elsewhere nothing changes).
void applyUiFont(QLocale::Language language);

}  // namespace mirlo
