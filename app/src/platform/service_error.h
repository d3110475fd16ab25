// SPDX-License-Identifier: GPL-3.0-or-later
// The one error type of the record and points services as the screens meet it: every failure
// of an operation, or of reading its answer, is a ServiceError. The kinds below say which, for
// the remote failure log (remote_failure_log.h) and for tests; a screen reacts the same to each.
#pragma once

#include <stdexcept>

namespace mirlo {

class ServiceError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
  // The kind's name, as the remote failure log writes it.
  virtual const char* kind() const noexcept { return "ServiceError"; }
};

// No answer came: no network, a refused connection, a name that does not resolve, TLS, the
// time limit, or an answer too large to be one of ours.
class TransportError : public ServiceError {
public:
  using ServiceError::ServiceError;
  const char* kind() const noexcept override { return "TransportError"; }
};

// newUser, postUserRecords or deleteUserRecord without a token; nothing was sent.
class MissingToken : public ServiceError {
public:
  MissingToken() : ServiceError("no ID token") {}
  const char* kind() const noexcept override { return "MissingToken"; }
};

// A time the points service cannot read (no decimal text reads back as it); nothing was sent.
class UnreadableTime : public ServiceError {
public:
  UnreadableTime() : ServiceError("a time the points service cannot read") {}
  const char* kind() const noexcept override { return "UnreadableTime"; }
};

// The list answer is not a JSON object with a "data" array.
class MalformedListAnswer : public ServiceError {
public:
  MalformedListAnswer() : ServiceError("not a list answer") {}
  const char* kind() const noexcept override { return "MalformedListAnswer"; }
};

// The list answer came after the session that asked for it had ended: it is the last user's.
class SessionEnded : public ServiceError {
public:
  SessionEnded() : ServiceError("the session ended before the answer came") {}
  const char* kind() const noexcept override { return "SessionEnded"; }
};

}  // namespace mirlo
