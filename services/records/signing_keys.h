// SPDX-License-Identifier: GPL-3.0-or-later
// The public keys that Google signs Firebase ID tokens with, by key ID, taken from the X.509
// certificates it publishes, each trusted until its certificate's notAfter (by the process-wide
// clock). Qt has no RSA signature check, so OpenSSL's libcrypto does it.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QString>

#include <memory>
#include <optional>

typedef struct evp_pkey_st EVP_PKEY;

namespace mirlo::records {

class SigningKeys {
public:
  // Reads the published form: a JSON object of key ID -> PEM certificate, leaving out
  // certificates that have expired. Nothing (and error) when it is not that, a certificate
  // holds no RSA key, or none is left.
  static std::optional<SigningKeys> fromCertificatesJson(const QByteArray& json, QString& error);

  qsizetype size() const { return keys_.size(); }
  // When the last of the certificates expires.
  QDateTime lastExpiry() const;

  // True when key keyId exists, its certificate has not expired, and signature is its
  // RSASSA-PKCS1-v1_5 SHA-256 signature of signedBytes.
  bool verifyRs256(const QString& keyId, const QByteArray& signedBytes, const QByteArray& signature) const;

private:
  struct Key {
    std::shared_ptr<EVP_PKEY> publicKey;
    QDateTime expiry;  // the certificate's notAfter
  };
  static std::optional<Key> rsaKeyOfCertificate(const QByteArray& pem);

  QHash<QString, Key> keys_;
};

}  // namespace mirlo::records
