// SPDX-License-Identifier: GPL-3.0-or-later
// The public keys that Google signs Firebase ID tokens with, by key ID, taken from the X.509
// certificates it publishes. Qt has no RSA signature check, so OpenSSL's libcrypto does it.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>

#include <memory>
#include <optional>

typedef struct evp_pkey_st EVP_PKEY;

namespace mirlo::records {

class SigningKeys {
public:
  // Reads the published form: a JSON object of key ID -> PEM certificate. Nothing (and error)
  // when it is not that or holds no RSA key.
  static std::optional<SigningKeys> fromCertificatesJson(const QByteArray& json, QString& error);

  qsizetype size() const { return keys_.size(); }

  // True when key keyId exists and signature is its RSASSA-PKCS1-v1_5 SHA-256 signature of
  // signedBytes.
  bool verifyRs256(const QString& keyId, const QByteArray& signedBytes, const QByteArray& signature) const;

private:
  QHash<QString, std::shared_ptr<EVP_PKEY>> keys_;
};

}  // namespace mirlo::records
