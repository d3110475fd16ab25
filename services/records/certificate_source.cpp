// SPDX-License-Identifier: GPL-3.0-or-later
#include "certificate_source.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

#include "mirlo/clock.h"
#include "mirlo/debug_log.h"

namespace mirlo::records {
namespace {
using std::chrono::seconds;

// Without an announced lifetime, look again after this.
constexpr seconds kDefaultLifetime{3600};
constexpr seconds kFileCheckInterval{60};
// After failures in a row: 1 s, 2 s, 4 s ... and then every minute.
constexpr seconds kFirstRetry{1};
constexpr seconds kLongestRetry{60};
// Bounds on an announced lifetime: at least a second, and never trust keys for over a day.
constexpr seconds kShortestLifetime{1};
constexpr seconds kLongestLifetime{86400};
// How long kept keys stay trusted past their lifetime while loading new ones fails: enough to
// ride out a short outage of the address, too little to keep trusting a withdrawn key for long.
// Past it, requests with tokens are answered 503 until keys load again.
constexpr seconds kGrace{3600};

seconds cacheLifetime(const QByteArray& cacheControl) {
  static const QRegularExpression maxAge(QStringLiteral(R"((?:^|[,\s])max-age\s*=\s*"?(\d{1,9}))"),
                                         QRegularExpression::CaseInsensitiveOption);
  const auto match = maxAge.match(QString::fromLatin1(cacheControl));
  if (!match.hasMatch())
    return kDefaultLifetime;
  return std::clamp(seconds(match.captured(1).toLongLong()), kShortestLifetime, kLongestLifetime);
}
}  // namespace

bool isTrustedCertificateSource(const QString& source) {
  const QUrl url(source);
  if (url.scheme().isEmpty() || url.scheme() == u"https")
    return true;
  if (url.scheme() != u"http")
    return false;
  return url.host() == u"localhost" || QHostAddress(url.host()).isLoopback();
}

CertificateSource::CertificateSource(const QString& source, QObject* parent)
    : QObject(parent), source_(source) {
  const QUrl url(source);
  if (url.scheme() == u"http" || url.scheme() == u"https") {
    url_ = url;
    network_ = new QNetworkAccessManager(this);
  }
}

CertificateSource::~CertificateSource() = default;

std::shared_ptr<const SigningKeys> CertificateSource::keys() const {
  if (Clock::instance().now() < trustedUntil_)
    return keys_;
  return nullptr;
}

void CertificateSource::start() {
  if (network_)
    fetch();
  else
    readFile();
}

void CertificateSource::fetch() {
  QNetworkRequest request(url_);
  request.setTransferTimeout(30'000);
  QNetworkReply* reply = network_->get(request);
  connect(reply, &QNetworkReply::finished, this, [this, reply] { fetched(reply); });
}

void CertificateSource::fetched(QNetworkReply* reply) {
  reply->deleteLater();
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (reply->error() != QNetworkReply::NoError || status != 200) {
    reject(QStringLiteral("fetching %1 failed: %2").arg(source_, reply->errorString()));
    refreshAfter(nextRetry(), &CertificateSource::fetch);
    return;
  }
  const seconds lifetime = cacheLifetime(reply->rawHeader(QByteArrayLiteral("Cache-Control")));
  refreshAfter(accept(reply->readAll(), lifetime) ? lifetime : nextRetry(), &CertificateSource::fetch);
}

void CertificateSource::readFile() {
  const QDateTime modified = QFileInfo(source_).lastModified();
  if (keys_ && modified == fileModified_) {
    trustFor(kFileCheckInterval);
    refreshAfter(kFileCheckInterval, &CertificateSource::readFile);
    return;
  }
  QFile file(source_);
  if (!file.open(QIODevice::ReadOnly)) {
    reject(QStringLiteral("cannot read %1: %2").arg(source_, file.errorString()));
    refreshAfter(nextRetry(), &CertificateSource::readFile);
    return;
  }
  // Remembered only once loaded: a file caught half-written is read again even if its writer
  // finishes within the same tick of the file system's clock.
  if (accept(file.readAll(), kFileCheckInterval)) {
    fileModified_ = modified;
    refreshAfter(kFileCheckInterval, &CertificateSource::readFile);
  } else {
    refreshAfter(nextRetry(), &CertificateSource::readFile);
  }
}

bool CertificateSource::accept(const QByteArray& json, seconds nextRefresh) {
  QString error;
  auto keys = SigningKeys::fromCertificatesJson(json, error);
  if (!keys) {
    reject(QStringLiteral("%1: %2").arg(source_, error));
    return false;
  }
  keys_ = std::make_shared<const SigningKeys>(std::move(*keys));
  trustFor(nextRefresh);
  failuresInARow_ = 0;
  debugLog(QStringLiteral("signing keys: %1 from %2, next look in %3 s")
               .arg(keys_->size())
               .arg(source_)
               .arg(nextRefresh.count()));
  return true;
}

void CertificateSource::trustFor(seconds lifetime) {
  trustedUntil_ = std::min(Clock::instance().now().addSecs((lifetime + kGrace).count()), keys_->lastExpiry());
}

void CertificateSource::reject(const QString& reason) {
  const QString outcome =
      keys() ? QStringLiteral("keeping the previous keys until %1").arg(trustedUntil_.toString(Qt::ISODate))
             : QStringLiteral("requests with tokens are answered 503 until keys load");
  debugLog(QStringLiteral("signing keys: %1; %2").arg(reason, outcome));
}

void CertificateSource::refreshAfter(seconds delay, void (CertificateSource::*load)()) {
  Clock::instance().callAfter(delay, this, [this, load] { (this->*load)(); });
}

seconds CertificateSource::nextRetry() {
  const seconds delay = std::min(kFirstRetry * (1 << std::min(failuresInARow_, 6)), kLongestRetry);
  ++failuresInARow_;
  return delay;
}

}  // namespace mirlo::records
