// SPDX-License-Identifier: GPL-3.0-or-later
#include "token_verifier.h"

#include "certificate_source.h"
#include "id_token_claims.h"
#include "jwt.h"
#include "mirlo/clock.h"

namespace mirlo::records {

// Checks a token's form, then its algorithm and signature, then its claims, and stops with a
// reason at the first step that fails. Both verifiers share the decoding and the claim check,
// which yields the user ID. They differ in between: one demands an RS256 signature by a held key,
// the other "none" with an empty signature, so neither accepts the other's tokens.
std::optional<QString> FirebaseTokenVerifier::verify(const QByteArray& token, QString& reason) const {
  const auto jwt = decodeJwt(token);
  if (!jwt) {
    reason = QStringLiteral("malformed token");
    return std::nullopt;
  }
  if (jwt->header.value(QStringLiteral("alg")).toString() != u"RS256") {
    reason = QStringLiteral("token not signed with RS256");
    return std::nullopt;
  }
  const auto keys = certificates_.keys();
  const QString keyId = jwt->header.value(QStringLiteral("kid")).toString();
  // Without loaded keys this refuses as well, so a caller that skips canVerify() still gets no
  // user ID.
  if (!keys || !keys->verifyRs256(keyId, jwt->signingInput, jwt->signature)) {
    reason = QStringLiteral("signature not made by a current signing key");
    return std::nullopt;
  }
  return checkIdTokenClaims(jwt->payload, projectId_, Clock::instance().now(), allowedSkew_, reason);
}

bool FirebaseTokenVerifier::canVerify() const { return certificates_.keys() != nullptr; }

std::optional<QString> EmulatorTokenVerifier::verify(const QByteArray& token, QString& reason) const {
  const auto jwt = decodeJwt(token);
  if (!jwt) {
    reason = QStringLiteral("malformed token");
    return std::nullopt;
  }
  if (jwt->header.value(QStringLiteral("alg")).toString() != u"none" || !jwt->signature.isEmpty()) {
    reason = QStringLiteral("not an emulator token");
    return std::nullopt;
  }
  return checkIdTokenClaims(jwt->payload, projectId_, Clock::instance().now(), allowedSkew_, reason);
}

}  // namespace mirlo::records
