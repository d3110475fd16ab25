// SPDX-License-Identifier: GPL-3.0-or-later
// The consent page's state: the two ticks, which live only as long as the page is shown, and
// the colours for the platform brightness.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

namespace mirlo {

class ConsentPageState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool termsAccepted READ termsAccepted NOTIFY changed)
  Q_PROPERTY(bool privacyAccepted READ privacyAccepted NOTIFY changed)
  Q_PROPERTY(bool canStart READ canStart NOTIFY changed)
  Q_PROPERTY(bool darkBrightness READ darkBrightness WRITE setDarkBrightness NOTIFY changed)
  Q_PROPERTY(QUrl logo READ logo NOTIFY changed)
  Q_PROPERTY(QColor textColor READ textColor NOTIFY changed)
  Q_PROPERTY(QColor linkColor READ linkColor CONSTANT)

public:
  static constexpr int kLogoHeight = 100;

  using QObject::QObject;

  bool termsAccepted() const { return termsAccepted_; }
  bool privacyAccepted() const { return privacyAccepted_; }
  bool canStart() const { return termsAccepted_ && privacyAccepted_; }
  bool darkBrightness() const { return dark_; }
  void setDarkBrightness(bool dark);
  QUrl logo() const;
  QColor textColor() const;
  static QColor linkColor();

  // A tap on a box flips its flag, whatever the box itself shows.
  Q_INVOKABLE void toggleTerms();
  Q_INVOKABLE void togglePrivacy();
  // The start button: emits accepted() once when both boxes are ticked, else nothing.
  Q_INVOKABLE void start();

signals:
  void changed();
  void accepted();

private:
  bool termsAccepted_ = false;
  bool privacyAccepted_ = false;
  bool dark_ = false;
};

}  // namespace mirlo
