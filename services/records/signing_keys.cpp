// SPDX-License-Identifier: GPL-3.0-or-later
#include "signing_keys.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace mirlo::records {
namespace {
std::shared_ptr<EVP_PKEY> rsaKeyOfCertificate(const QByteArray& pem) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())),
                                                &BIO_free);
  if (!bio)
    return nullptr;
  std::unique_ptr<X509, decltype(&X509_free)> certificate(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr),
                                                          &X509_free);
  if (!certificate)
    return nullptr;
  std::shared_ptr<EVP_PKEY> key(X509_get_pubkey(certificate.get()), &EVP_PKEY_free);
  if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA)
    return nullptr;
  return key;
}
}  // namespace

std::optional<SigningKeys> SigningKeys::fromCertificatesJson(const QByteArray& json, QString& error) {
  const QJsonDocument document = QJsonDocument::fromJson(json);
  if (!document.isObject()) {
    error = QStringLiteral("certificates are not a JSON object");
    return std::nullopt;
  }
  SigningKeys keys;
  const QJsonObject certificates = document.object();
  for (auto it = certificates.begin(); it != certificates.end(); ++it) {
    auto key = rsaKeyOfCertificate(it.value().toString().toUtf8());
    if (!key) {
      error = QStringLiteral("certificate %1 holds no RSA public key").arg(it.key());
      return std::nullopt;
    }
    keys.keys_.insert(it.key(), std::move(key));
  }
  if (keys.keys_.isEmpty()) {
    error = QStringLiteral("no certificates");
    return std::nullopt;
  }
  return keys;
}

bool SigningKeys::verifyRs256(const QString& keyId, const QByteArray& signedBytes,
                              const QByteArray& signature) const {
  const auto found = keys_.constFind(keyId);
  if (found == keys_.cend() || signature.isEmpty())
    return false;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!context ||
      EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, found->get()) != 1)
    return false;
  return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                          static_cast<size_t>(signature.size()),
                          reinterpret_cast<const unsigned char*>(signedBytes.constData()),
                          static_cast<size_t>(signedBytes.size())) == 1;
}

}  // namespace mirlo::records
