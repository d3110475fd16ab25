// SPDX-License-Identifier: GPL-3.0-or-later
// The progress-and-toast overlay drawn over every page: one message at a time, either a
// blocking loading indicator (until another message replaces it or it is dismissed) or a short
// success or error toast that goes away by itself after two seconds.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>

class QQmlEngine;
class QJSEngine;

namespace mirlo {

class OverlayHost : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(Kind kind READ kind NOTIFY changed)
  Q_PROPERTY(QString text READ text NOTIFY changed)
  // True while the overlay takes every input (the loading indicator).
  Q_PROPERTY(bool blocking READ blocking NOTIFY changed)

public:
  enum class Kind { None, Loading, Success, Error };
  Q_ENUM(Kind)

  static constexpr std::chrono::milliseconds kToastDuration{2000};

  static OverlayHost& instance();
  static OverlayHost* create(QQmlEngine*, QJSEngine*);

  Kind kind() const { return kind_; }
  QString text() const { return text_; }
  bool blocking() const { return kind_ == Kind::Loading; }

  Q_INVOKABLE void showLoading(const QString& text = QStringLiteral("loading..."));
  Q_INVOKABLE void showSuccess(const QString& text);
  Q_INVOKABLE void showError(const QString& text);
  Q_INVOKABLE void dismiss();

signals:
  void changed();

private:
  OverlayHost() = default;
  void show(Kind kind, const QString& text);
  void showToast(Kind kind, const QString& text);

  Kind kind_ = Kind::None;
  QString text_;
  quint64 shown_ = 0;  // counts messages, so that an old toast's timer leaves a newer one alone
};

}  // namespace mirlo
