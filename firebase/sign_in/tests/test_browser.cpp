// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_browser.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrlQuery>
#include <QtNetwork/QNetworkCookieJar>
#include <QtNetwork/QNetworkReply>

#include <qcoro/qcoronetworkreply.h>

#include <memory>

// Plays the part of a browser on top of a network manager. The launcher records each address and
// starts a navigate() coroutine, which follows redirects one request at a time so that it can step
// in when the loopback address comes up: alter it, or send a forged answer first. A count of
// running navigations lets waitUntilIdle() spin the event loop until they have all ended. Tests
// set the public fields before the sign-in starts, since they are read along the way.
bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done() || deadline.hasExpired()) loop.quit();
  });
  poll.start(5);
  // A condition that already holds never enters the loop. It is asked once more after the loop, so
  // the result is the state at the end and not merely whether time ran out.
  if (!done()) loop.exec();
  return done();
}

mirlo::sign_in::BrowserPresenter TestBrowser::launcher() {
  // The lambda keeps a plain pointer to this browser, which must outlive every client that was
  // given the launcher.
  return [this](QUrl url) -> QCoro::Task<bool> {
    opened.append(url);
    if (!opens) co_return false;
    // The navigation is kept in the list and not awaited, so the launcher reports success while
    // the pages are still loading. With NeverReturn it also reports success, but nothing is ever
    // requested.
    if (behaviour != Behaviour::NeverReturn) navigations_.push_back(navigate(url));
    co_return true;
  };
}

bool TestBrowser::waitUntilIdle(int timeoutMs) {
  return spinUntil([this] { return running_ == 0; }, timeoutMs);
}

QCoro::Task<> TestBrowser::navigate(QUrl url) {
  // Counted before the first co_await, so waitUntilIdle() cannot miss a navigation that has only
  // just started.
  ++running_;
  // The loopback address is learned from the first request; later hops are recognised by host and
  // port alone, whatever their path.
  const QUrl loopback(
      QUrlQuery(url).queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
  // The limit ends a redirect loop after 20 hops.
  for (int hop = 0; hop < 20; ++hop) {
    if (url.host() == loopback.host() && url.port() == loopback.port()) {
      if (alterRedirect) url = alterRedirect(url);
      if (forgedAnswerFirst) {
        const QUrl forged =
            withParameter(url, QStringLiteral("state"), QStringLiteral("forged-state"));
        std::unique_ptr<QNetworkReply> reply(network_.get(QNetworkRequest(forged)));
        // Awaited before the real request is sent, so the listener has dealt with the forged
        // answer first.
        co_await reply.get();
        forgedStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
      }
      returned.append(url);
    }
    QNetworkRequest request(url);
    // Left to itself the network manager could follow a redirect straight to the loopback address,
    // past the check above.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    if (behaviour == Behaviour::Refuse) request.setRawHeader("X-Mirlo-Test-Answer", "refuse");
    std::unique_ptr<QNetworkReply> reply(network_.get(request));
    co_await reply.get();
    lastStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    lastPage = QString::fromUtf8(reply->readAll());
    QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (lastStatus == 200 &&
        (behaviour == Behaviour::PressContinue || behaviour == Behaviour::PressCancel)) {
      // The consent page: submit the form of the button a person would press.
      const QString button = behaviour == Behaviour::PressContinue ? QStringLiteral("allow")
                                                                   : QStringLiteral("refuse");
      // Captures the whole form address: for "allow", action="/x/7/allow" gives /x/7/allow, which
      // is then resolved against the current page.
      const QRegularExpression form(QStringLiteral("action=\"([^\"]+/%1)\"").arg(button));
      const QRegularExpressionMatch match = form.match(lastPage);
      // A 200 page without that form ends the walk, with its status and text left in lastStatus
      // and lastPage.
      if (!match.hasMatch()) break;
      QNetworkRequest press(url.resolved(QUrl(match.captured(1))));
      press.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
      press.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
      std::unique_ptr<QNetworkReply> answer(network_.post(press, QByteArray()));
      co_await answer.get();
      lastStatus = answer->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
      location = answer->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    }
    // Only a 3xx status with a target goes on, as 302 / 100 is 3. The target may be relative, so
    // it is resolved against the current address.
    if (lastStatus / 100 != 3 || location.isEmpty()) break;
    url = url.resolved(location);
  }
  // With several navigations under way, only the last one to end emits idle().
  if (--running_ == 0) emit idle();
}

QUrl withParameter(QUrl url, const QString& name, const QString& value) {
  QUrlQuery query(url);
  // The parameter moves to the end of the query: setting code to c in code=a&state=b gives
  // state=b&code=c.
  query.removeAllQueryItems(name);
  query.addQueryItem(name, value);
  url.setQuery(query);
  return url;
}

void TestBrowser::answerBadly(BadAnswer answer) {
  switch (answer) {
    case BadAnswer::RefusedAtProvider:
      behaviour = Behaviour::Refuse;
      break;
    case BadAnswer::GarbageCode:
      // Only the code is swapped. The state stays right, so the listener accepts the answer and
      // the failure comes from the token endpoint.
      alterRedirect = [](QUrl url) {
        return withParameter(url, QStringLiteral("code"), QStringLiteral("garbage-code-1234"));
      };
      break;
    case BadAnswer::NoBrowser:
      opens = false;
      break;
  }
}
