// The preferred locales on Linux: those the process started with, then every change of the
// system locale that systemd's locale service (org.freedesktop.locale1) announces.
#pragma once

#include <mirlo/translations/preferred_locales_source.h>

#include <QtDBus/QDBusConnection>

class QDBusMessage;

namespace mirlo {

class LinuxPreferredLocalesSource final : public PreferredLocalesSource {
  Q_OBJECT

public:
  // Starts from initial and listens on bus for the locale service; a bus that is not connected
  // (no system bus in a container, say) leaves the source at initial.
  LinuxPreferredLocalesSource(const QDBusConnection& bus, QStringList initial,
                              QObject* parent = nullptr);

  QStringList preferredLocales() const override { return preferred_; }

  // The preferred locales that the locale service's Locale property names, as language tags:
  // the LANGUAGE list, then LC_MESSAGES, then LANG ("LANG=ja_JP.UTF-8" gives "ja-JP").
  static QStringList languageTagsFromLocaleAssignments(const QStringList& assignments);

private slots:
  // A QDBusMessage slot: on Qt 6.4 a slot taking the signal's typed arguments (with their
  // QDBusVariant values) silently fails to connect.
  void onPropertiesChanged(const QDBusMessage& message);

private:
  void requestLocaleProperty();
  void report(const QStringList& assignments);

  QDBusConnection bus_;
  QStringList preferred_;
};

}  // namespace mirlo
