// Keeps the current signing keys from a file or an http(s) address. An address is fetched
// again when the cache lifetime it announces (Cache-Control max-age) runs out, so rotated keys
// are picked up; a file is read again when it changes. A failed refresh keeps the old keys.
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

  // Loads the keys; emits loaded() or, if there are still no keys, failed().
  void start();

  // The current keys; null until the first load succeeded.
  std::shared_ptr<const SigningKeys> keys() const { return keys_; }

signals:
  void loaded();
  void failed(const QString& reason);

private:
  void fetch();
  void fetched(QNetworkReply* reply);
  void readFile();
  // Replaces the keys with those in json; false (old keys kept) when json holds none.
  bool accept(const QByteArray& json, std::chrono::seconds nextRefresh);
  void reject(const QString& reason);
  void refreshAfter(std::chrono::seconds delay, void (CertificateSource::*load)());

  QString source_;
  QUrl url_;  // empty for a file
  QDateTime fileModified_;
  QNetworkAccessManager* network_ = nullptr;
  std::shared_ptr<const SigningKeys> keys_;
};

}  // namespace mirlo::records
