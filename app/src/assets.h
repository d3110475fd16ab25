// SPDX-License-Identifier: GPL-3.0-or-later
// Addresses of the images compiled into the application's QML module.
#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

namespace mirlo {

// path is relative to the asset root, as in "static/img/logo_black.png".
inline QUrl assetUrl(const QString& path) {
  return QUrl(QStringLiteral("qrc:/qt/qml/Mirlo/") + path);
}

// The logo for the platform brightness: white on dark backgrounds, black on light ones.
inline QUrl logoFor(bool dark) {
  return assetUrl(dark ? QStringLiteral("static/img/logo_white.png")
                       : QStringLiteral("static/img/logo_black.png"));
}

}  // namespace mirlo
