// SPDX-License-Identifier: GPL-3.0-or-later
#include "tokens.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonDocument>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace mirlo::testing {
namespace {
// Builds JSON Web Tokens and the RSA keys and certificates to sign and publish them. Header and
// claims are each turned into compact JSON and base64url without padding, then joined by dots.
// unsignedToken() leaves the signature empty, while SigningKeyPair::sign() signs the joined text
// with its private key. certificatesJson() gathers the matching certificates under their key IDs.
QByteArray base64Url(const QByteArray& bytes) {
  return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray encodedJson(const QJsonObject& object) {
  return base64Url(QJsonDocument(object).toJson(QJsonDocument::Compact));
}
}  // namespace

QJsonObject idTokenClaims(const QString& uid, const QString& project) {
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  return QJsonObject{
      {QStringLiteral("iss"), QStringLiteral("https://securetoken.google.com/") + project},
      {QStringLiteral("aud"), project},
      {QStringLiteral("auth_time"), now - 60},
      {QStringLiteral("user_id"), uid},
      {QStringLiteral("sub"), uid},
      {QStringLiteral("iat"), now - 60},
      {QStringLiteral("exp"), now + 3600},
      {QStringLiteral("firebase"), QJsonObject{{QStringLiteral("identities"), QJsonObject{}},
                                               {QStringLiteral("sign_in_provider"), QStringLiteral("google.com")}}},
  };
}

// The empty signature still leaves its dot, so the token ends in one and has three parts.
QByteArray unsignedToken(const QJsonObject& claims) {
  return compactToken({{QStringLiteral("alg"), QStringLiteral("none")}, {QStringLiteral("typ"), QStringLiteral("JWT")}},
                      claims, {});
}

QByteArray compactToken(const QJsonObject& header, const QJsonObject& claims, const QByteArray& signature) {
  return encodedJson(header) + '.' + encodedJson(claims) + '.' + base64Url(signature);
}

SigningKeyPair::SigningKeyPair(std::chrono::seconds validFor) {
  // The deleter is stored with the pointer, so the header needs only a declaration of the key
  // type. Copies of a pair share one key.
  key_.reset(EVP_RSA_gen(2048), &EVP_PKEY_free);
  std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), &X509_free);
  // Version numbers count from zero in the encoding: 2 means X.509 v3.
  X509_set_version(certificate.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
  // Both limits are offsets from the system's time, not from a clock set by a test. With validFor
  // of 2 hours the certificate covers 3 hours in all, from one hour ago.
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), static_cast<long>(validFor.count()));
  X509_NAME* name = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("securetoken.system.gserviceaccount.com"), -1, -1, 0);
  // Issuer and subject are the same name, as a self-signed certificate requires.
  X509_set_issuer_name(certificate.get(), name);
  X509_set_pubkey(certificate.get(), key_.get());
  // Comes after all fields are set, because the signature covers them.
  X509_sign(certificate.get(), key_.get(), EVP_sha256());
  std::unique_ptr<BIO, decltype(&BIO_free)> pem(BIO_new(BIO_s_mem()), &BIO_free);
  PEM_write_bio_X509(pem.get(), certificate.get());
  char* data = nullptr;
  const long size = BIO_get_mem_data(pem.get(), &data);
  // The data still belongs to the BIO, so it is copied before the BIO is freed.
  certificatePem_ = QByteArray(data, size);
}

QByteArray SigningKeyPair::signature(const QByteArray& bytes) const {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  size_t size = 0;
  EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key_.get());
  // The first call has no output buffer and only reports the size needed, 256 bytes for a 2048-bit
  // key; the second one signs.
  EVP_DigestSign(context.get(), nullptr, &size, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<size_t>(bytes.size()));
  QByteArray result(static_cast<qsizetype>(size), '\0');
  EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(result.data()), &size,
                 reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<size_t>(bytes.size()));
  // The second call sets size to the length really written.
  result.truncate(static_cast<qsizetype>(size));
  return result;
}

QByteArray SigningKeyPair::sign(const QString& keyId, const QJsonObject& claims) const {
  const QJsonObject header{{QStringLiteral("alg"), QStringLiteral("RS256")},
                           {QStringLiteral("kid"), keyId},
                           {QStringLiteral("typ"), QStringLiteral("JWT")}};
  // The signature covers exactly these encoded bytes, so the same text goes into the token instead
  // of being encoded again.
  const QByteArray signingInput = encodedJson(header) + '.' + encodedJson(claims);
  return signingInput + '.' + base64Url(signature(signingInput));
}

QByteArray certificatesJson(const QList<std::pair<QString, const SigningKeyPair*>>& keys) {
  QJsonObject object;
  // If a key ID occurs twice, the later certificate replaces the earlier one.
  for (const auto& [id, pair] : keys)
    object.insert(id, QString::fromLatin1(pair->certificatePem()));
  return QJsonDocument(object).toJson();
}

}  // namespace mirlo::testing
