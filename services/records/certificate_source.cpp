#include "certificate_source.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

#include "mirlo/clock.h"
#include "mirlo/debug_log.h"

namespace mirlo::records {
namespace {
using std::chrono::seconds;

// Without an announced lifetime, or after a failure, look again after these.
constexpr seconds kDefaultLifetime{3600};
constexpr seconds kRetryAfterFailure{30};
constexpr seconds kFileCheckInterval{60};
// Bounds on an announced lifetime: at least a second, and never trust keys for over a day.
constexpr seconds kShortestLifetime{1};
constexpr seconds kLongestLifetime{86400};

seconds cacheLifetime(const QByteArray& cacheControl) {
  static const QRegularExpression maxAge(QStringLiteral(R"((?:^|[,\s])max-age\s*=\s*"?(\d{1,9}))"),
                                         QRegularExpression::CaseInsensitiveOption);
  const auto match = maxAge.match(QString::fromLatin1(cacheControl));
  if (!match.hasMatch())
    return kDefaultLifetime;
  return std::clamp(seconds(match.captured(1).toLongLong()), kShortestLifetime, kLongestLifetime);
}
}  // namespace

CertificateSource::CertificateSource(const QString& source, QObject* parent)
    : QObject(parent), source_(source) {
  const QUrl url(source);
  if (url.scheme() == u"http" || url.scheme() == u"https") {
    url_ = url;
    network_ = new QNetworkAccessManager(this);
  }
}

CertificateSource::~CertificateSource() = default;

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
    refreshAfter(kRetryAfterFailure, &CertificateSource::fetch);
    return;
  }
  const seconds lifetime = cacheLifetime(reply->rawHeader(QByteArrayLiteral("Cache-Control")));
  const bool taken = accept(reply->readAll(), lifetime);
  refreshAfter(taken ? lifetime : kRetryAfterFailure, &CertificateSource::fetch);
}

void CertificateSource::readFile() {
  const QDateTime modified = QFileInfo(source_).lastModified();
  if (!keys_ || modified != fileModified_) {
    QFile file(source_);
    if (file.open(QIODevice::ReadOnly)) {
      fileModified_ = modified;
      accept(file.readAll(), kFileCheckInterval);
    } else {
      reject(QStringLiteral("cannot read %1: %2").arg(source_, file.errorString()));
    }
  }
  refreshAfter(kFileCheckInterval, &CertificateSource::readFile);
}

bool CertificateSource::accept(const QByteArray& json, seconds nextRefresh) {
  QString error;
  auto keys = SigningKeys::fromCertificatesJson(json, error);
  if (!keys) {
    reject(QStringLiteral("%1: %2").arg(source_, error));
    return false;
  }
  keys_ = std::make_shared<const SigningKeys>(std::move(*keys));
  debugLog(QStringLiteral("signing keys: %1 from %2, next look in %3 s")
               .arg(keys_->size())
               .arg(source_)
               .arg(nextRefresh.count()));
  emit loaded();
  return true;
}

void CertificateSource::reject(const QString& reason) {
  debugLog(QStringLiteral("signing keys: %1%2").arg(reason, keys_ ? QStringLiteral("; keeping the previous keys") : QString()));
  if (!keys_)
    emit failed(reason);
}

void CertificateSource::refreshAfter(seconds delay, void (CertificateSource::*load)()) {
  Clock::instance().callAfter(delay, this, [this, load] { (this->*load)(); });
}

}  // namespace mirlo::records
