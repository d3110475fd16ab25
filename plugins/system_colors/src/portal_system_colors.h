// SPDX-License-Identifier: GPL-3.0-or-later
// Linux: the desktop portal's appearance setting "color-scheme" (1 = prefer dark, 2 = prefer
// light, 0 = no preference), read once at start and followed through SettingChanged.
#pragma once

#include <mirlo/plugins/system_colors.h>

#include <QtCore/QObject>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>

#include <optional>

namespace mirlo::plugins {

class MIRLO_SYSTEM_COLORS_EXPORT PortalSystemColors : public SystemColors {
  Q_OBJECT
public:
  explicit PortalSystemColors(const QDBusConnection& bus = QDBusConnection::sessionBus());

  // The preference a portal value stands for (nested D-Bus variants unwrapped); nothing for
  // values the portal does not define.
  static std::optional<bool> prefersDarkFromColorScheme(QVariant value);

private slots:
  // A QDBusMessage slot: Qt 6.4 does not connect a slot taking QDBusVariant.
  void onSettingChanged(const QDBusMessage& message);

private:
  void readCurrent();

  QDBusConnection bus_;
  bool changeSeen_ = false;  // a change that arrived before the first read wins over it
};

}  // namespace mirlo::plugins
