// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/sign_in/pkce.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QRandomGenerator>

#include <array>

namespace mirlo::sign_in {
namespace {
// Makes the random values of an OAuth sign-in: a PKCE verifier with its S256 challenge, and a
// state. Both draw on one helper that writes random bytes as unpadded base64url text, so 32 bytes
// give a verifier of 43 characters and 24 bytes give a state of 32.
QString randomBase64Url(int bytes) {
  QByteArray random(bytes, Qt::Uninitialized);
  // The operating system's random source: these values must not be guessable.
  QRandomGenerator::system()->generate(random.begin(), random.end());
  return QString::fromLatin1(
      random.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}
}  // namespace

Pkce Pkce::generate() {
  Pkce pkce;
  pkce.verifier = randomBase64Url(32);
  pkce.challenge = challengeFor(pkce.verifier);
  return pkce;
}

// Hashes the verifier's text, not the bytes it was encoded from, because the text is what the
// token endpoint receives and hashes to compare.
QString Pkce::challengeFor(const QString& verifier) {
  const QByteArray digest =
      QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256);
  return QString::fromLatin1(
      digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString randomState() { return randomBase64Url(24); }

}  // namespace mirlo::sign_in
