// SPDX-License-Identifier: GPL-3.0-or-later
#include "signing_keys.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>
#include <ctime>

#include "mirlo/clock.h"

namespace mirlo::records {
namespace {
// Invalid when OpenSSL cannot read the time.
QDateTime toDateTime(const ASN1_TIME* time) {
  std::tm fields{};
  if (ASN1_TIME_to_tm(time, &fields) != 1)
    return {};
  // std::tm counts years from 1900 and months from 0, so tm_year 125 with tm_mon 0 is January
  // 2025. The fields are in UTC; reading them as local time would shift the expiry.
  return QDateTime(QDate(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday),
                   QTime(fields.tm_hour, fields.tm_min, fields.tm_sec), Qt::UTC);
}

// An unreadable expiry counts as expired, so such a key is not used. The exact moment of expiry is
// already too late.
bool expired(const QDateTime& expiry) { return !expiry.isValid() || expiry <= Clock::instance().now(); }
}  // namespace

std::optional<SigningKeys::Key> SigningKeys::rsaKeyOfCertificate(const QByteArray& pem) {
  // The BIO reads pem's bytes in place without copying them, so pem must stay alive and unchanged
  // while bio is in use.
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())),
                                                &BIO_free);
  if (!bio)
    return std::nullopt;
  std::unique_ptr<X509, decltype(&X509_free)> certificate(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr),
                                                          &X509_free);
  if (!certificate)
    return std::nullopt;
  // X509_get_pubkey returns a reference of its own, so the key outlives the certificate freed at
  // the end of this function. Copies of Key share it, and the last one frees it.
  std::shared_ptr<EVP_PKEY> key(X509_get_pubkey(certificate.get()), &EVP_PKEY_free);
  if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA)
    return std::nullopt;
  return Key{std::move(key), toDateTime(X509_get0_notAfter(certificate.get()))};
}

std::optional<SigningKeys> SigningKeys::fromCertificatesJson(const QByteArray& json, QString& error) {
  const QJsonDocument document = QJsonDocument::fromJson(json);
  if (!document.isObject()) {
    error = QStringLiteral("certificates are not a JSON object");
    return std::nullopt;
  }
  SigningKeys keys;
  const QJsonObject certificates = document.object();
  for (auto it = certificates.begin(); it != certificates.end(); ++it) {
    // A value that is not a string becomes empty text, which holds no certificate and is refused
    // below.
    auto key = rsaKeyOfCertificate(it.value().toString().toUtf8());
    // One unreadable or non-RSA certificate rejects the whole set, whereas an expired one is
    // merely left out.
    if (!key) {
      error = QStringLiteral("certificate %1 holds no RSA public key").arg(it.key());
      return std::nullopt;
    }
    if (!expired(key->expiry))
      keys.keys_.insert(it.key(), std::move(*key));
  }
  if (keys.keys_.isEmpty()) {
    error = certificates.isEmpty() ? QStringLiteral("no certificates")
                                   : QStringLiteral("every certificate has expired");
    return std::nullopt;
  }
  return keys;
}

QDateTime SigningKeys::lastExpiry() const {
  // Stays invalid if there are no keys; a set from fromCertificatesJson() has at least one, each
  // with a valid expiry.
  QDateTime last;
  for (const Key& key : keys_)
    last = std::max(last, key.expiry);
  return last;
}

bool SigningKeys::verifyRs256(const QString& keyId, const QByteArray& signedBytes,
                              const QByteArray& signature) const {
  const auto found = keys_.constFind(keyId);
  // Expiry is tested again at every use, because a key that was current when loaded can run out
  // while this object is held.
  if (found == keys_.cend() || expired(found->expiry) || signature.isEmpty())
    return false;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!context ||
      EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, found->publicKey.get()) != 1)
    return false;
  // Only 1 means a match. OpenSSL can also return a negative value on error, which would convert
  // to true without the comparison.
  return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                          static_cast<size_t>(signature.size()),
                          reinterpret_cast<const unsigned char*>(signedBytes.constData()),
                          static_cast<size_t>(signedBytes.size())) == 1;
}

}  // namespace mirlo::records
