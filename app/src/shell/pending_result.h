// SPDX-License-Identifier: GPL-3.0-or-later
// The result of remote work as a screen shows it: a progress indicator until the first outcome,
// then the last outcome (a value or a failure), kept while a newer request of the same kind
// runs, until that request's own outcome replaces it. Of overlapping requests only the newest
// one counts: an older one that ends late changes nothing.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace mirlo {

class PendingResult : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the screens' state objects.")
  // No outcome yet: show the progress indicator.
  Q_PROPERTY(bool waiting READ waiting NOTIFY changed)
  // A request runs (with or without an earlier outcome on screen).
  Q_PROPERTY(bool running READ running NOTIFY changed)
  // The outcome on screen is a failure.
  Q_PROPERTY(bool failed READ failed NOTIFY changed)
  // The outcome on screen is this value.
  Q_PROPERTY(QVariant value READ value NOTIFY changed)

public:
  using QObject::QObject;

  bool waiting() const { return outcome_ == Outcome::None; }
  bool running() const { return running_; }
  bool failed() const { return outcome_ == Outcome::Failure; }
  bool hasValue() const { return outcome_ == Outcome::Value; }
  QVariant value() const { return value_; }

  // Starts following request, which replaces every earlier one. what names the request in the
  // remote failure log (remote_failure_log.h), where a failure is written: a literal.
  void track(QCoro::Task<QVariant> request, const char* what);

signals:
  void changed();
  // A new outcome replaced the one on screen.
  void settled();

private:
  enum class Outcome { None, Value, Failure };

  QCoro::Task<> follow(QCoro::Task<QVariant> request, const char* what, quint64 generation);
  void settle(quint64 generation, Outcome outcome, QVariant value);

  Outcome outcome_ = Outcome::None;
  QVariant value_;
  bool running_ = false;
  quint64 generation_ = 0;
};

}  // namespace mirlo
