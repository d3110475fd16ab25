// SPDX-License-Identifier: GPL-3.0-or-later
// The one error type of the Firebase clients: the platform's error code (for example
// "USER_DISABLED", "NEED_CONFIRMATION", "NETWORK_REQUEST_FAILED") and a readable text.
#pragma once

#include <mirlo/firebase/export.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <exception>

namespace mirlo::firebase {

class MIRLO_FIREBASE_AUTH_EXPORT FirebaseException : public std::exception {
public:
  // message must never carry a token: it ends up in the debug log.
  FirebaseException(QString code, QString message);

  const QString& code() const noexcept { return code_; }
  const QString& message() const noexcept { return message_; }
  // "[CODE] message", in UTF-8.
  const char* what() const noexcept override { return what_.constData(); }

private:
  QString code_;
  QString message_;
  QByteArray what_;
};

// Codes of failures that happen before or beside the platform's own answers.
namespace errors {
inline constexpr char kNetworkRequestFailed[] = "NETWORK_REQUEST_FAILED";
inline constexpr char kInvalidResponse[] = "INVALID_RESPONSE";
inline constexpr char kNeedConfirmation[] = "NEED_CONFIRMATION";
inline constexpr char kNoCurrentUser[] = "NO_CURRENT_USER";
inline constexpr char kUserSignedOut[] = "USER_SIGNED_OUT";
inline constexpr char kInvalidOptions[] = "INVALID_OPTIONS";
inline constexpr char kDuplicateApp[] = "DUPLICATE_APP";
}  // namespace errors

}  // namespace mirlo::firebase
