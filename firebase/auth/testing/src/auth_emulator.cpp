// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/firebase/testing/auth_emulator.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QUuid>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

#include <qcoro/qcoronetworkreply.h>

namespace mirlo::firebase::testing {

// Locates a local Authentication emulator and steers it for tests. fromEnvironment yields an
// object holding just the port, from which every address is built. The account calls go through
// post, which throws when a request fails, so a test must wait on them and look at the outcome.
// The fake token and the unique identifiers are made locally, without a request.
std::optional<AuthEmulator> AuthEmulator::fromEnvironment() {
  const QString portFile = qEnvironmentVariable("MIRLO_AUTH_EMULATOR_PORT_FILE");
  if (portFile.isEmpty()) return std::nullopt;
  QFile file(portFile);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  bool ok = false;
  // Trimming drops a final newline, so "9099\n" gives 9099; other text, 0 and numbers above 65535
  // count as no emulator.
  const uint port = QString::fromLatin1(file.readAll()).trimmed().toUInt(&ok);
  if (!ok || port == 0 || port > 65535) return std::nullopt;
  return AuthEmulator(static_cast<quint16>(port));
}

QUrl AuthEmulator::baseUrl() const {
  return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port_));
}

AuthEndpoints AuthEmulator::endpoints() const {
  const QString base = baseUrl().toString();
  // Both services share one port and are told apart by the host name in the path. The client
  // appends "/accounts:<method>" or "/token" to these bases.
  return {QUrl(base + QStringLiteral("/identitytoolkit.googleapis.com/v1")),
          QUrl(base + QStringLiteral("/securetoken.googleapis.com/v1"))};
}

FirebaseOptions AuthEmulator::options() {
  return {QStringLiteral("emulator-api-key"), QStringLiteral("1:000000000000:web:0000000000000000000000"),
          QStringLiteral("000000000000"), QString::fromLatin1(kProjectId),
          QStringLiteral("demo-mirlos.firebaseapp.com"), QStringLiteral("demo-mirlos.appspot.com")};
}

QCoro::Task<QJsonObject> AuthEmulator::post(QString path, QJsonObject body) const {
  // Declared before the reply so that the reply is destroyed first; in the other order the manager
  // would delete its child and the unique_ptr would delete it again.
  QNetworkAccessManager network;
  QNetworkRequest request(QUrl(baseUrl().toString() + path));
  request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
  // The emulator's administrator credential.
  request.setRawHeader("Authorization", "Bearer owner");
  std::unique_ptr<QNetworkReply> reply(
      network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
  co_await qCoro(reply.get()).waitForFinished();
  const QByteArray answer = reply->readAll();
  // True for a refused connection as well as for a 4xx or 5xx answer; in the first case the quoted
  // answer is empty.
  if (reply->error() != QNetworkReply::NoError) {
    // A FirebaseException, so that testing::wait() hands it to the test.
    throw FirebaseException(QStringLiteral("EMULATOR_ADMIN"),
                            path + QStringLiteral(" failed: ") + QString::fromUtf8(answer));
  }
  // An answer that is not a JSON object comes back as an empty object, so signUp would then return
  // an empty localId.
  co_return QJsonDocument::fromJson(answer).object();
}

// GCC 12 cannot take string literals inside a co_await expression: arguments are built first.
QCoro::Task<QString> AuthEmulator::signUp(QString email, QString password) {
  const QString path =
      QStringLiteral("/identitytoolkit.googleapis.com/v1/accounts:signUp?key=emulator-api-key");
  const QJsonObject body{{QStringLiteral("email"), email},
                         {QStringLiteral("password"), password},
                         {QStringLiteral("returnSecureToken"), true}};
  const QJsonObject answer = co_await post(path, body);
  co_return answer.value(QLatin1String("localId")).toString();
}

QCoro::Task<> AuthEmulator::disableUser(QString localId) {
  // The project path with the administrator credential names the user by localId alone; the user's
  // own ID token is not needed.
  const QString path = QStringLiteral("/identitytoolkit.googleapis.com/v1/projects/%1/accounts:update")
                           .arg(QLatin1String(kProjectId));
  const QJsonObject body{{QStringLiteral("localId"), localId}, {QStringLiteral("disableUser"), true}};
  co_await post(path, body);
}

QCoro::Task<> AuthEmulator::deleteUser(QString localId) {
  const QString path = QStringLiteral("/identitytoolkit.googleapis.com/v1/projects/%1/accounts:delete")
                           .arg(QLatin1String(kProjectId));
  const QJsonObject body{{QStringLiteral("localId"), localId}};
  co_await post(path, body);
}

QString AuthEmulator::fakeGoogleIdToken(const QString& subject, const QString& email,
                                        bool emailVerified, const QString& name) {
  QJsonObject claims{{QStringLiteral("sub"), subject},
                     {QStringLiteral("email"), email},
                     {QStringLiteral("email_verified"), emailVerified}};
  // Without a name the claim is left out instead of being sent empty.
  if (!name.isEmpty()) claims.insert(QStringLiteral("name"), name);
  return QString::fromUtf8(QJsonDocument(claims).toJson(QJsonDocument::Compact));
}

QString AuthEmulator::uniqueId() {
  // Id128 gives 32 hex digits without braces or hyphens, which fit into an email address or a
  // service name as they are.
  return QUuid::createUuid().toString(QUuid::Id128);
}

}  // namespace mirlo::firebase::testing
