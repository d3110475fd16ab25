// SPDX-License-Identifier: GPL-3.0-or-later
// The preferred locales on Linux: the session's language. The session starts with the
// language of the user's account (the display manager sets the environment from it), so the
// source starts from the environment and then follows the account's own language as
// AccountsService (org.freedesktop.Accounts) holds it. The system-wide locale (locale1) is
// not followed: a person whose session language differs from it would be switched by it.
#pragma once

#include <mirlo/translations/preferred_locales_source.h>

#include <QtDBus/QDBusConnection>

namespace mirlo {

class LinuxPreferredLocalesSource final : public PreferredLocalesSource {
  Q_OBJECT

public:
  // Starts from initial (the environment's languages) and follows the user object at
  // userPath on bus; an account without a language of its own gives initial again. A bus that
  // is not connected (no system bus in a container, say) leaves the source at initial.
  LinuxPreferredLocalesSource(const QDBusConnection& bus, QString userPath, QStringList initial,
                              QObject* parent = nullptr);

  QStringList preferredLocales() const override { return preferred_; }

  // An account's language ("ja_JP.UTF-8", or a list "es_MX:es") as language tags ("ja-JP").
  static QStringList languageTagsOfAccountLanguage(const QString& language);

private slots:
  void requestLanguage();

private:
  void follow(const QString& language);

  QDBusConnection bus_;
  QString userPath_;
  QStringList initial_;
  QStringList preferred_;
};

}  // namespace mirlo
