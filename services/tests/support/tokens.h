// SPDX-License-Identifier: GPL-3.0-or-later
// Firebase ID tokens made by the tests: unsigned ones in the shape of the Authentication
// emulator's, and RS256 ones signed with a key pair whose certificate the test publishes.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>
#include <QtCore/QList>

#include <chrono>
#include <memory>
#include <utility>

typedef struct evp_pkey_st EVP_PKEY;

namespace mirlo::testing {

// The claims of a valid token for uid in project, issued a minute ago, valid for an hour.
QJsonObject idTokenClaims(const QString& uid, const QString& project);

// header.payload. with {"alg":"none","typ":"JWT"}, as the emulator issues them.
QByteArray unsignedToken(const QJsonObject& claims);

// header.payload.signature from any header (for tokens with a wrong "alg") and raw signature.
QByteArray compactToken(const QJsonObject& header, const QJsonObject& claims, const QByteArray& signature);

// An RSA key pair with a self-signed certificate, as Google publishes its signing keys, valid
// from an hour ago for validFor.
class SigningKeyPair {
public:
  explicit SigningKeyPair(std::chrono::seconds validFor = std::chrono::hours(24));
  QByteArray certificatePem() const { return certificatePem_; }
  // RS256 token with header {"alg":"RS256","kid":keyId,"typ":"JWT"}.
  QByteArray sign(const QString& keyId, const QJsonObject& claims) const;
  // RSASSA-PKCS1-v1_5 SHA-256 signature of bytes.
  QByteArray signature(const QByteArray& bytes) const;

private:
  std::shared_ptr<EVP_PKEY> key_;
  QByteArray certificatePem_;
};

// The published form of keys: a JSON object of key ID -> PEM certificate.
QByteArray certificatesJson(const QList<std::pair<QString, const SigningKeyPair*>>& keys);

}  // namespace mirlo::testing
