// SPDX-License-Identifier: GPL-3.0-or-later
// Proof Key for Code Exchange (RFC 7636, method S256) and the random state of a browser sign-in.
#pragma once

#include <QtCore/QString>

namespace mirlo::sign_in {

struct Pkce {
  QString verifier;   // 43 unreserved characters from 32 random bytes
  QString challenge;  // BASE64URL(SHA-256(verifier)) without padding

  static Pkce generate();
  static QString challengeFor(const QString& verifier);
};

// An unguessable value that ties the browser's answer to the request that this process made.
QString randomState();

}  // namespace mirlo::sign_in
