// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/sign_in/loopback_listener.h"

#include <mirlo/clock.h>

#include <QtCore/QRegularExpression>
#include <QtCore/QUrlQuery>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <qcoro/qcorosignal.h>

namespace mirlo::sign_in {
namespace {
// A browser's redirect is one short GET; anything larger is not one.
constexpr qsizetype kMaxRequestBytes = 16 * 1024;

QString pageFor(const QString& message) {
  return QStringLiteral(
             "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">"
             "<title>MIRLO</title><style>body{font-family:sans-serif;text-align:center;"
             "padding-top:20vh;color:#1b1b1f;background:#fefbff}</style></head>"
             "<body><h1>MIRLO</h1><p>%1</p></body></html>")
      .arg(message.toHtmlEscaped());
}

// Outside input ends up in an error text: keep it printable and short.
QString printable(QString text) {
  text.replace(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f]")), QStringLiteral(" "));
  return text.left(200);
}
}  // namespace

QString callbackParameter(const QUrl& url, const QString& name) {
  QString encoded = QUrlQuery(url).queryItemValue(name, QUrl::FullyEncoded);
  encoded.replace(u'+', u' ');
  return QUrl::fromPercentEncoding(encoded.toUtf8());
}

LoopbackListener::LoopbackListener(QObject* parent)
    : QObject(parent), server_(new QTcpServer(this)) {
  connect(server_, &QTcpServer::newConnection, this, &LoopbackListener::onNewConnection);
}

LoopbackListener::~LoopbackListener() { close(); }

std::optional<QString> LoopbackListener::listen() {
  // Only the loopback interface: nothing on the network can reach the redirect.
  if (!server_->listen(QHostAddress::LocalHost, 0)) {
    return QStringLiteral("Cannot listen for the browser's answer: ") + server_->errorString();
  }
  // Kept: the token request must repeat it exactly, after the listener has closed.
  redirectUri_ = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server_->serverPort()));
  return std::nullopt;
}

bool LoopbackListener::isListening() const { return server_->isListening(); }

QUrl LoopbackListener::redirectUri() const { return redirectUri_; }

QCoro::Task<LoopbackListener::Outcome> LoopbackListener::waitForRedirect(
    std::chrono::milliseconds timeout) {
  if (!outcome_) {
    deadline_ = new QObject(this);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout).count();
    Clock::instance().callAfter(timeout, deadline_, [this, seconds] {
      finish({Outcome::Status::TimedOut,
              {},
              QStringLiteral("No answer from the browser within %1 seconds.").arg(seconds)});
    });
    co_await qCoro(this, &LoopbackListener::finished);
  }
  co_return *outcome_;
}

void LoopbackListener::onNewConnection() {
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    // An answered socket outlives this listener until its page is delivered; one still waiting
    // for its request goes with the listener.
    socket->setParent(nullptr);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    connect(this, &QObject::destroyed, socket, [socket] {
      if (!socket->property("answered").toBool()) socket->abort();
    });
  }
}

void LoopbackListener::onReadyRead(QTcpSocket* socket) {
  if (socket->property("answered").toBool()) {
    socket->readAll();
    return;
  }
  if (socket->bytesAvailable() > kMaxRequestBytes) {
    answer(socket, 431, "Request Header Fields Too Large", QStringLiteral("Request too large."));
    return;
  }
  // Only the request line matters; wait until the whole head has arrived.
  const QByteArray head = socket->peek(kMaxRequestBytes);
  if (!head.contains("\r\n\r\n")) return;
  const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
  if (requestLine.size() != 3 || requestLine[0] != "GET" || !requestLine[2].startsWith("HTTP/1.")) {
    answer(socket, 400, "Bad Request",
           QStringLiteral("This address only receives sign-in answers."));
    return;
  }
  const QUrl target = QUrl::fromEncoded(requestLine[1], QUrl::StrictMode);
  if (!outcome_.has_value() && server_->isListening() && target.path() == QLatin1String("/")) {
    if (expectedState_.isEmpty() ||
        callbackParameter(target, QStringLiteral("state")) != expectedState_) {
      // Not the answer to our request (a stale tab, or another local program or page trying to
      // slip a code in or to end the sign-in): refused, and the wait goes on for the real one.
      answer(socket, 400, "Bad Request",
             QStringLiteral("This sign-in answer does not belong to MIRLO's request. "
                            "Please start the sign-in again from MIRLO."));
      return;
    }
    if (QUrlQuery(target).hasQueryItem(QStringLiteral("error"))) {
      answer(socket, 200, "OK",
             QStringLiteral("Sign-in was not completed. You can close this window."));
      QString error = QStringLiteral("Sign-in was refused: ") +
                      printable(callbackParameter(target, QStringLiteral("error")));
      const QString description = callbackParameter(target, QStringLiteral("error_description"));
      if (!description.isEmpty()) error += QStringLiteral(" (") + printable(description) + u')';
      finish({Outcome::Status::ProviderError, {}, error});
      return;
    }
    answer(socket, 200, "OK",
           QStringLiteral("MIRLO has the answer. You can close this window and return to MIRLO."));
    QUrl callback = redirectUri();
    callback.setQuery(target.query(QUrl::FullyEncoded), QUrl::StrictMode);
    finish({Outcome::Status::Received, callback, {}});
    return;
  }
  answer(socket, 404, "Not Found", QStringLiteral("Nothing here."));
}

void LoopbackListener::answer(QTcpSocket* socket, int status, const QByteArray& reason,
                              const QString& message) {
  socket->setProperty("answered", true);
  const QByteArray body = pageFor(message).toUtf8();
  QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
  response += "Content-Type: text/html; charset=utf-8\r\n";
  response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
  response +=
      "Cache-Control: no-store\r\nReferrer-Policy: no-referrer\r\nConnection: close\r\n\r\n";
  socket->write(response + body);
  socket->flush();
  socket->disconnectFromHost();
}

void LoopbackListener::finish(Outcome outcome) {
  if (outcome_) return;
  outcome_ = std::move(outcome);
  close();
  emit finished();
}

void LoopbackListener::close() {
  delete deadline_.data();
  server_->close();
}

}  // namespace mirlo::sign_in
