// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the "firebase-id-token" header into the user it proves, or refuses it.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <chrono>
#include <optional>

namespace mirlo::records {

class CertificateSource;

class TokenVerifier {
public:
  virtual ~TokenVerifier() = default;
  // The user ID the token proves; nothing (with the reason, never the token) otherwise.
  virtual std::optional<QString> verify(const QByteArray& token, QString& reason) const = 0;
  // False while tokens cannot be checked yet, so that a refusal would wrong the caller.
  virtual bool canVerify() const { return true; }
};

// Production: RS256 tokens signed by one of Google's current keys for this project.
class FirebaseTokenVerifier final : public TokenVerifier {
public:
  FirebaseTokenVerifier(QString projectId, std::chrono::seconds allowedSkew, const CertificateSource& certificates)
      : projectId_(std::move(projectId)), allowedSkew_(allowedSkew), certificates_(certificates) {}
  std::optional<QString> verify(const QByteArray& token, QString& reason) const override;
  // Once the first signing keys have loaded.
  bool canVerify() const override;

private:
  QString projectId_;
  std::chrono::seconds allowedSkew_;
  const CertificateSource& certificates_;
};

// Development: the unsigned tokens ({"alg": "none"}) of the Firebase Authentication emulator.
// Only ever built for a "demo-" project started in emulator mode.
class EmulatorTokenVerifier final : public TokenVerifier {
public:
  EmulatorTokenVerifier(QString projectId, std::chrono::seconds allowedSkew)
      : projectId_(std::move(projectId)), allowedSkew_(allowedSkew) {}
  std::optional<QString> verify(const QByteArray& token, QString& reason) const override;

private:
  QString projectId_;
  std::chrono::seconds allowedSkew_;
};

}  // namespace mirlo::records
