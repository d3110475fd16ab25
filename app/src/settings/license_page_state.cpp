// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/license_page_state.h"

#include <QtCore/QFile>

namespace mirlo {
namespace {

QVariantMap license(const char* name, const char* licenseName, const char* file) {
  QFile text(QStringLiteral(":/qt/qml/Mirlo/static/licenses/") + QLatin1String(file));
  // The texts are compiled in; an unreadable one would be a broken build, shown as empty.
  const QString body = text.open(QIODevice::ReadOnly) ? QString::fromUtf8(text.readAll()) : QString();
  return {{QStringLiteral("name"), QString::fromLatin1(name)},
          {QStringLiteral("license"), QString::fromLatin1(licenseName)},
          {QStringLiteral("text"), body}};
}

}  // namespace

QVariantList LicensePageState::licenses() {
  return {license("MIRLO", "GNU General Public License v3.0 or later", "MIRLO.txt"),
          license("Qt", "GNU Lesser General Public License v3", "Qt.txt"),
          license("QCoro", "MIT License", "QCoro.txt"),
          license("QtKeychain", "BSD 2-Clause License", "QtKeychain.txt"),
          license("Material Icons", "Apache License 2.0", "MaterialIcons.txt")};
}

}  // namespace mirlo
