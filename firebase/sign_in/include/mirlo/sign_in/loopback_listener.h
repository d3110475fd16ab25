// SPDX-License-Identifier: GPL-3.0-or-later
// The loopback redirect receiver of a browser sign-in (OAuth 2.0 for installed applications):
// a one-shot HTTP listener on 127.0.0.1 that waits for the browser to come back with the answer
// of the authorization server, checks the state it carries, shows the person a short page
// saying the window can be closed, and closes. Any local program can find the port: a request
// without the right state is refused and does not end the wait.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace mirlo::sign_in {

// A parameter of a redirect address as a browser sends it (form encoding: "+" is a space).
QString callbackParameter(const QUrl& url, const QString& name);

class LoopbackListener final : public QObject {
  Q_OBJECT

public:
  struct Outcome {
    enum class Status {
      Received,       // the redirect came back with the right state and no error
      ProviderError,  // the authorization server answered with an error parameter
      TimedOut,       // no answer with the right state in time
    };
    Status status;
    QUrl callbackUrl;  // the full address the browser came back to (Received only)
    QString error;     // why it failed; never contains a code or a token
  };

  explicit LoopbackListener(QObject* parent = nullptr);
  ~LoopbackListener() override;

  // Binds 127.0.0.1 on a free port. Returns an error text, or nothing on success.
  std::optional<QString> listen();
  // The state the redirect must carry; set before the browser is sent off. Until it is set,
  // every redirect is refused (and the wait goes on).
  void expectState(QString state) { expectedState_ = std::move(state); }
  bool isListening() const;
  // "http://127.0.0.1:<port>/": the redirect address to send with the request; it stays the
  // same after the listener has closed.
  QUrl redirectUri() const;

  // Waits for the redirect, at most timeout by the process clock (an answer that came before the
  // wait began counts). The listener is closed when the outcome is known, whatever it is.
  // Requests for other paths (a browser's icon request, say) are answered 404, redirects with
  // a missing or wrong state 400; neither ends the wait.
  QCoro::Task<Outcome> waitForRedirect(std::chrono::milliseconds timeout);

signals:
  void finished();

private:
  void onNewConnection();
  void onReadyRead(QTcpSocket* socket);
  void answer(QTcpSocket* socket, int status, const QByteArray& reason, const QString& message);
  void finish(Outcome outcome);
  void close();

  QTcpServer* server_;
  QString expectedState_;
  QUrl redirectUri_;
  QPointer<QObject> deadline_;  // owns the pending time-out; gone once the wait is over
  std::optional<Outcome> outcome_;
};

}  // namespace mirlo::sign_in
