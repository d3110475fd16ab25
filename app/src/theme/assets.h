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

// The logo for the platform brightness: white on dark backgrounds, black on light ones. Each
// file has @2x, @3x and @4x siblings that Qt loads for the screen's scale, so pages draw it
// without a source size.
inline QUrl logoFor(bool dark) {
  return assetUrl(dark ? QStringLiteral("static/img/logo_white.png")
                       : QStringLiteral("static/img/logo_black.png"));
}

}  // namespace mirlo
