// SPDX-License-Identifier: GPL-3.0-or-later
// Where the operating system's preferred locales come from, and how their changes arrive.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <memory>

namespace mirlo {

class PreferredLocalesSource : public QObject {
  Q_OBJECT

public:
  using QObject::QObject;

  // The preferred locales as language tags ("ja-JP", "es-419"), most preferred first.
  virtual QStringList preferredLocales() const = 0;

signals:
  // The operating system reported a new list of preferred locales, whole and in its order.
  void preferredLocalesChanged(const QStringList& languageTags);
};

// The source of the operating system the application runs on. Needs the application object.
std::unique_ptr<PreferredLocalesSource> makeSystemPreferredLocalesSource();

}  // namespace mirlo
