// SPDX-License-Identifier: GPL-3.0-or-later
// The licences of what the application ships, with their full texts, for the licence page:
// MIRLO's own first, then the components it is built on.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace mirlo {

class LicensePageState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // One map per shipped component, in the order shown: "name", "license" (the licence's name)
  // and "text" (the licence text as shipped in the application's resources).
  Q_PROPERTY(QVariantList licenses READ licenses CONSTANT)

public:
  using QObject::QObject;

  static QVariantList licenses();
};

}  // namespace mirlo
