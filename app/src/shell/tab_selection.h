// SPDX-License-Identifier: GPL-3.0-or-later
// The one selection of the three kind tabs (race, practice, other) that the main frame's tab
// bar and the personal list's views share. It lives as long as the main frame is shown.
#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace mirlo {

class TabSelection : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
  Q_PROPERTY(int count READ count CONSTANT)

public:
  using QObject::QObject;
  static constexpr int kCount = 3;

  int index() const { return index_; }
  void setIndex(int index);
  static int count() { return kCount; }

signals:
  void indexChanged();

private:
  int index_ = 0;
};

}  // namespace mirlo
