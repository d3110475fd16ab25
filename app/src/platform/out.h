// SPDX-License-Identifier: GPL-3.0-or-later
// Opening external addresses in the system browser, and the addresses the application knows.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtQml/qqmlregistration.h>

#include <mirlo/sign_in/browser_presenter.h>

#include <qcoro/qcorotask.h>

namespace mirlo {

// Asks the installed URL launcher whether it can open address; if so, asks it to open the
// address in a new browser window without waiting for the outcome, otherwise writes
// "Cannot launch url: <address>" to the debug log. Nothing is shown to the user.
QCoro::Task<> openhUrl(QUrl address);

// The person's default browser through the installed URL launcher (its default mode), as the
// sign-in clients take a browser.
sign_in::BrowserPresenter systemBrowser();

// The external addresses (fixed at build time) and openhUrl for the screens.
class ExternalLinks : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QUrl termsOfUse READ termsOfUse CONSTANT)
  Q_PROPERTY(QUrl privacyPolicy READ privacyPolicy CONSTANT)
  Q_PROPERTY(QUrl termsDocument READ termsDocument CONSTANT)
  Q_PROPERTY(QUrl inquiryForm READ inquiryForm CONSTANT)
  Q_PROPERTY(QUrl donationPage READ donationPage CONSTANT)

public:
  using QObject::QObject;

  // The documentation site's pages, chosen by fragment.
  static QUrl termsOfUse();
  static QUrl privacyPolicy();
  static QUrl termsDocument();
  static QUrl inquiryForm();
  static QUrl donationPage();

  Q_INVOKABLE void openhUrl(const QUrl& address);
};

}  // namespace mirlo
