#include <mirlo/translations/linux_preferred_locales_source.h>

#include <QtCore/QLocale>
#include <QtCore/QLoggingCategory>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>
#include <QtDBus/QDBusVariant>

namespace mirlo {

namespace {

Q_LOGGING_CATEGORY(lcLocaleSource, "mirlo.translations.locale1")

const QString localeService = QStringLiteral("org.freedesktop.locale1");
const QString localePath = QStringLiteral("/org/freedesktop/locale1");
const QString localeInterface = QStringLiteral("org.freedesktop.locale1");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString localeProperty = QStringLiteral("Locale");

QStringList toStringList(const QVariant& value) {
  if (value.canConvert<QDBusArgument>())
    return qdbus_cast<QStringList>(value.value<QDBusArgument>());
  return value.toStringList();
}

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
                                                         QStringList initial, QObject* parent)
    : PreferredLocalesSource(parent), bus_(bus), preferred_(std::move(initial)) {
  if (!bus_.isConnected()) {
    qCDebug(lcLocaleSource) << "no system bus; system locale changes will not be followed";
    return;
  }
  // Naming the service makes QtDBus accept the signal only from the current owner of that
  // name, which on the system bus is the locale service itself.
  const bool connected =
      bus_.connect(localeService, localePath, propertiesInterface,
                   QStringLiteral("PropertiesChanged"), this,
                   SLOT(onPropertiesChanged(QDBusMessage)));
  if (!connected)
    qCDebug(lcLocaleSource) << "cannot listen to the locale service:" << bus_.lastError().message();
}

QStringList LinuxPreferredLocalesSource::languageTagsFromLocaleAssignments(
    const QStringList& assignments) {
  QString language;
  QString messages;
  QString lang;
  for (const QString& assignment : assignments) {
    const qsizetype equals = assignment.indexOf(u'=');
    if (equals < 0)
      continue;
    const QStringView name = QStringView(assignment).first(equals);
    const QString value = assignment.mid(equals + 1);
    if (name == u"LANGUAGE")
      language = value;
    else if (name == u"LC_MESSAGES")
      messages = value;
    else if (name == u"LANG")
      lang = value;
  }

  QStringList tags;
  const auto add = [&tags](QStringView posixLocale) {
    const QString tag = languageTagOfPosixLocale(posixLocale);
    if (!tag.isEmpty() && !tags.contains(tag))
      tags.append(tag);
  };
  for (const QStringView entry : QStringView(language).split(u':'))
    add(entry);
  add(messages);
  add(lang);
  return tags;
}

void LinuxPreferredLocalesSource::onPropertiesChanged(const QDBusMessage& message) {
  const QList<QVariant> arguments = message.arguments();
  if (arguments.size() < 3 || arguments.at(0).toString() != localeInterface)
    return;
  const QVariantMap changed = qdbus_cast<QVariantMap>(arguments.at(1).value<QDBusArgument>());
  if (const auto locale = changed.constFind(localeProperty); locale != changed.cend()) {
    report(toStringList(*locale));
    return;
  }
  if (toStringList(arguments.at(2)).contains(localeProperty))
    requestLocaleProperty();  // announced without its value: ask for it
}

void LinuxPreferredLocalesSource::requestLocaleProperty() {
  QDBusMessage get = QDBusMessage::createMethodCall(localeService, localePath,
                                                    propertiesInterface, QStringLiteral("Get"));
  get << localeInterface << localeProperty;
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(get), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            const QDBusPendingReply<QDBusVariant> reply = *finished;
            if (reply.isError()) {
              qCDebug(lcLocaleSource)
                  << "cannot read the system locale:" << reply.error().message();
              return;
            }
            report(toStringList(reply.value().variant()));
          });
}

void LinuxPreferredLocalesSource::report(const QStringList& assignments) {
  preferred_ = languageTagsFromLocaleAssignments(assignments);
  emit preferredLocalesChanged(preferred_);
}

std::unique_ptr<PreferredLocalesSource> makeSystemPreferredLocalesSource() {
  return std::make_unique<LinuxPreferredLocalesSource>(QDBusConnection::systemBus(),
                                                       QLocale::system().uiLanguages());
}

}  // namespace mirlo
