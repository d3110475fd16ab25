// SPDX-License-Identifier: GPL-3.0-or-later
// Addresses of the development-stack servers that the CTest fixtures started for this run.
#pragma once

#include <QtCore/QFile>
#include <QtCore/QUrl>

// The address in the file that the environment variable names; empty when there is none.
inline QUrl devstackUrl(const char* variable) {
  QFile file(QString::fromLocal8Bit(qgetenv(variable)));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QUrl(QString::fromUtf8(file.readAll().trimmed()));
}
