// SPDX-License-Identifier: GPL-3.0-or-later
// For tests: the Firebase Authentication emulator of the CTest fixture "auth_emulator"
// (devstack/auth-emulator/AuthEmulator.cmake), its admin calls, and a way to wait for
// identity platform calls that keeps their FirebaseException.
#pragma once

#include <mirlo/firebase/firebase_auth.h>
#include <mirlo/firebase/firebase_exception.h>

#include <QtCore/QJsonObject>
#include <QtCore/QUrl>

#include <qcoro/qcorotask.h>

#include <optional>
#include <variant>

namespace mirlo::firebase::testing {

class AuthEmulator {
public:
  static constexpr char kProjectId[] = "demo-mirlos";

  // The fixture's emulator: the port from the file named by MIRLO_AUTH_EMULATOR_PORT_FILE;
  // nothing when the variable is unset or the file holds no port.
  static std::optional<AuthEmulator> fromEnvironment();

  explicit AuthEmulator(quint16 port) : port_(port) {}

  quint16 port() const { return port_; }
  QUrl baseUrl() const;
  AuthEndpoints endpoints() const;
  // Options of an app in the emulator's demo project (the emulator takes any API key).
  static FirebaseOptions options();

  // A new email/password account; returns its localId. Used to make accounts that a Google
  // sign-in with the same email must not silently take over.
  QCoro::Task<QString> signUp(QString email, QString password);
  QCoro::Task<> disableUser(QString localId);
  QCoro::Task<> deleteUser(QString localId);

  // A Google id_token in the form the emulator accepts in place of a signed one: the claims as
  // strict JSON.
  static QString fakeGoogleIdToken(const QString& subject, const QString& email,
                                   bool emailVerified = true, const QString& name = {});
  // A fresh identifier, so that tests sharing the emulator never meet each other's users.
  static QString uniqueId();

private:
  QCoro::Task<QJsonObject> post(QString path, QJsonObject body) const;

  quint16 port_;
};

// The outcome of an identity platform call: its value or the FirebaseException it threw.
template <typename T>
using Outcome = std::variant<T, FirebaseException>;

namespace detail {
template <typename T>
QCoro::Task<Outcome<T>> capture(QCoro::Task<T> task) {
  try {
    co_return Outcome<T>(std::in_place_index<0>, co_await std::move(task));
  } catch (const FirebaseException& error) {
    co_return Outcome<T>(std::in_place_index<1>, error);
  }
}
inline QCoro::Task<Outcome<std::monostate>> captureVoid(QCoro::Task<> task) {
  try {
    co_await std::move(task);
    co_return Outcome<std::monostate>(std::in_place_index<0>);
  } catch (const FirebaseException& error) {
    co_return Outcome<std::monostate>(std::in_place_index<1>, error);
  }
}
}  // namespace detail

// Runs the event loop until task ends (QCoro::waitFor alone would lose an exception).
template <typename T>
Outcome<T> wait(QCoro::Task<T> task) {
  return QCoro::waitFor(detail::capture(std::move(task)));
}
inline Outcome<std::monostate> wait(QCoro::Task<> task) {
  return QCoro::waitFor(detail::captureVoid(std::move(task)));
}

}  // namespace mirlo::firebase::testing
