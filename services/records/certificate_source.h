// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the current signing keys from a file or an http(s) address. An address is fetched
// again when the cache lifetime it announces (Cache-Control max-age) runs out, so rotated keys
// are picked up; a file is read again when it changes. A failed load keeps the old keys and is
// tried again soon, then less and less often; the old keys stay trusted for an hour past their
// lifetime (a file's is the minute between looks), never past their certificates' expiry.
#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QUrl>

#include <chrono>
#include <memory>

#include "signing_keys.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace mirlo::records {

class CertificateSource final : public QObject {
  Q_OBJECT
public:
  // source: a local path, or an http:// or https:// address.
  explicit CertificateSource(const QString& source, QObject* parent = nullptr);
  ~CertificateSource() override;

  // Loads the keys, and keeps them current from then on.
  void start();

  // The current keys; null until the first load succeeded and whenever the last one is no
  // longer trusted.
  std::shared_ptr<const SigningKeys> keys() const;

private:
  void fetch();
  void fetched(QNetworkReply* reply);
  void readFile();
  // Replaces the keys with those in json; false (old keys kept) when json holds none.
  bool accept(const QByteArray& json, std::chrono::seconds nextRefresh);
  // Trusts the keys for lifetime from now and the grace after it.
  void trustFor(std::chrono::seconds lifetime);
  void reject(const QString& reason);
  void refreshAfter(std::chrono::seconds delay, void (CertificateSource::*load)());
  // The wait before the next attempt after one more failure in a row.
  std::chrono::seconds nextRetry();

  QString source_;
  QUrl url_;  // empty for a file
  QDateTime fileModified_;  // of the file the keys were loaded from
  QNetworkAccessManager* network_ = nullptr;
  std::shared_ptr<const SigningKeys> keys_;
  QDateTime trustedUntil_;
  int failuresInARow_ = 0;
};

// Whether source may supply the keys that production trusts: a local file, an https address,
// or an http address on this machine (tests). Over plain http from elsewhere, anyone on the
// path could hand over keys of their own.
bool isTrustedCertificateSource(const QString& source);

}  // namespace mirlo::records
