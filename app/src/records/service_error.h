// SPDX-License-Identifier: GPL-3.0-or-later
// The one error type of the record and points services as the screens meet it: every failure
// of an operation, or of reading its answer, is a ServiceError. The kinds below say which, for
// the debug log and for tests; a screen reacts the same to each.
#pragma once

#include <stdexcept>

namespace mirlo {

class ServiceError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// No answer came: no network, a refused connection, a name that does not resolve, TLS, the
// time limit, or an answer too large to be one of ours.
class TransportError : public ServiceError {
public:
  using ServiceError::ServiceError;
};

// newUser, postUserRecords or deleteUserRecord without a token; nothing was sent.
class MissingToken : public ServiceError {
public:
  MissingToken() : ServiceError("no ID token") {}
};

// A time the points service cannot read (no decimal text reads back as it); nothing was sent.
class UnreadableTime : public ServiceError {
public:
  UnreadableTime() : ServiceError("a time the points service cannot read") {}
};

// The list answer is not a JSON object with a "data" array.
class MalformedListAnswer : public ServiceError {
public:
  MalformedListAnswer() : ServiceError("not a list answer") {}
};

// The list answer came after the session that asked for it had ended: it is the last user's.
class SessionEnded : public ServiceError {
public:
  SessionEnded() : ServiceError("the session ended before the answer came") {}
};

}  // namespace mirlo
