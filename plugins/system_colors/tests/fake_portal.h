// SPDX-License-Identifier: GPL-3.0-or-later
// Test double of the desktop portal's Settings interface, on its own bus connection and
// owning the portal's well-known name, as xdg-desktop-portal does.
#pragma once

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusVariant>

class FakePortal : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
  static constexpr char kService[] = "org.freedesktop.portal.Desktop";
  static constexpr char kPath[] = "/org/freedesktop/portal/desktop";

  explicit FakePortal(uint colorScheme)
      : colorScheme_(colorScheme),
        bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-portal")) {}

  ~FakePortal() override {
    bus_.unregisterObject(kPath);
    bus_.unregisterService(kService);
    QDBusConnection::disconnectFromBus("fake-portal");
  }

  bool start() {
    return bus_.registerObject(kPath, this, QDBusConnection::ExportAllSlots) &&
           bus_.registerService(kService);
  }

  // Changes the setting and announces it the way the portal does.
  void setColorScheme(uint colorScheme) {
    colorScheme_ = colorScheme;
    announce(bus_, "org.freedesktop.appearance", "color-scheme", colorScheme);
  }

  // Sends SettingChanged from connection, which may or may not own the portal's name.
  static void announce(const QDBusConnection& connection, const QString& settingNamespace,
                       const QString& key, uint value) {
    QDBusMessage signal = QDBusMessage::createSignal(kPath, "org.freedesktop.portal.Settings",
                                                     "SettingChanged");
    signal << settingNamespace << key << QVariant::fromValue(QDBusVariant(value));
    connection.send(signal);
  }

  int reads = 0;

public slots:
  // Answers v(v(u)), as portals before the ReadOne method do.
  QDBusVariant Read(const QString& settingNamespace, const QString& key) {
    ++reads;
    if (settingNamespace != "org.freedesktop.appearance" || key != "color-scheme")
      return QDBusVariant(QVariant::fromValue(QDBusVariant(QString())));
    return QDBusVariant(QVariant::fromValue(QDBusVariant(colorScheme_)));
  }

private:
  uint colorScheme_;
  QDBusConnection bus_;
};
