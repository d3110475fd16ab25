// SPDX-License-Identifier: GPL-3.0-or-later
#include <mirlo/translations/linux_preferred_locales_source.h>

#include <QtCore/QLocale>
#include <QtCore/QLoggingCategory>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>
#include <QtDBus/QDBusVariant>

#include <unistd.h>

namespace mirlo {

namespace {

Q_LOGGING_CATEGORY(lcLocaleSource, "mirlo.translations.accounts")

const QString accountsService = QStringLiteral("org.freedesktop.Accounts");
const QString userInterface = QStringLiteral("org.freedesktop.Accounts.User");

// "ja_JP.UTF-8" or "sr_RS@latin" as a language tag: codeset and modifier dropped, "_" -> "-".
QString languageTagOfPosixLocale(QStringView posixLocale) {
  qsizetype end = posixLocale.size();
  for (const QChar stop : {u'.', u'@'}) {
    const qsizetype at = posixLocale.indexOf(stop);
    if (at >= 0 && at < end)
      end = at;
  }
  QString tag = posixLocale.first(end).toString();
  tag.replace(u'_', u'-');
  return tag;
}

}  // namespace

LinuxPreferredLocalesSource::LinuxPreferredLocalesSource(const QDBusConnection& bus,
                                                         QString userPath, QStringList initial,
                                                         QObject* parent)
    : PreferredLocalesSource(parent), bus_(bus), userPath_(std::move(userPath)),
      initial_(std::move(initial)), preferred_(initial_) {
  if (!bus_.isConnected()) {
    qCDebug(lcLocaleSource) << "no system bus; the session's language stays as it started";
    return;
  }
  // AccountsService says "Changed" on the user object for any change of the account. Naming
  // the service makes QtDBus accept the signal only from the current owner of that name.
  const bool connected = bus_.connect(accountsService, userPath_, userInterface,
                                      QStringLiteral("Changed"), this, SLOT(requestLanguage()));
  if (!connected)
    qCDebug(lcLocaleSource) << "cannot listen to the accounts service:" << bus_.lastError().message();
  // The account's language may differ from the environment (a session started otherwise).
  requestLanguage();
}

QStringList LinuxPreferredLocalesSource::languageTagsOfAccountLanguage(const QString& language) {
  QStringList tags;
  for (const QStringView entry : QStringView(language).split(u':')) {
    const QString tag = languageTagOfPosixLocale(entry);
    if (!tag.isEmpty() && !tags.contains(tag))
      tags.append(tag);
  }
  return tags;
}

void LinuxPreferredLocalesSource::requestLanguage() {
  QDBusMessage get = QDBusMessage::createMethodCall(
      accountsService, userPath_, QStringLiteral("org.freedesktop.DBus.Properties"),
      QStringLiteral("Get"));
  get << userInterface << QStringLiteral("Language");
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(get), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            const QDBusPendingReply<QDBusVariant> reply = *finished;
            if (reply.isError()) {
              qCDebug(lcLocaleSource) << "cannot read the account's language:" << reply.error().message();
              return;
            }
            follow(reply.value().variant().toString());
          });
}

void LinuxPreferredLocalesSource::follow(const QString& language) {
  QStringList tags = languageTagsOfAccountLanguage(language);
  if (tags.isEmpty())
    tags = initial_;  // no language of its own: the one the session started with
  if (tags == preferred_)
    return;  // another property of the account changed
  preferred_ = std::move(tags);
  emit preferredLocalesChanged(preferred_);
}

std::unique_ptr<PreferredLocalesSource> makeSystemPreferredLocalesSource() {
  return std::make_unique<LinuxPreferredLocalesSource>(
      QDBusConnection::systemBus(),
      QStringLiteral("/org/freedesktop/Accounts/User%1").arg(getuid()),
      QLocale::system().uiLanguages());
}

}  // namespace mirlo
