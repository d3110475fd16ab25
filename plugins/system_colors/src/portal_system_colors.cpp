// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal_system_colors.h"

#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>
#include <QtDBus/QDBusVariant>

namespace mirlo::plugins {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

}  // namespace

PortalSystemColors::PortalSystemColors(const QDBusConnection& bus) : bus_(bus) {
  // Naming the service makes Qt accept the signal only from the portal's current owner.
  bus_.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
               SLOT(onSettingChanged(QDBusMessage)));
  readCurrent();
}

std::optional<bool> PortalSystemColors::prefersDarkFromColorScheme(QVariant value) {
  // Read answers v(v(u)) on older portals, v(u) on newer ones.
  while (value.metaType() == QMetaType::fromType<QDBusVariant>())
    value = value.value<QDBusVariant>().variant();
  if (value.metaType() != QMetaType::fromType<uint>())
    return std::nullopt;
  switch (value.toUInt()) {
  case 0:
  case 2:
    return false;
  case 1:
    return true;
  default:
    return std::nullopt;
  }
}

void PortalSystemColors::readCurrent() {
  // Asynchronous: a missing or slow portal must not hold up start-up; until it answers the
  // application is light, as without a portal.
  QDBusMessage read = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                     QStringLiteral("Read"));
  read << kNamespace << kKey;
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(read), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            const QDBusMessage reply = call->reply();
            if (changeSeen_ || reply.type() != QDBusMessage::ReplyMessage ||
                reply.arguments().isEmpty())
              return;
            if (const auto dark = prefersDarkFromColorScheme(reply.arguments().first()))
              update(*dark);
          });
}

void PortalSystemColors::onSettingChanged(const QDBusMessage& message) {
  const QVariantList arguments = message.arguments();
  if (arguments.size() != 3 || arguments.at(0).toString() != kNamespace ||
      arguments.at(1).toString() != kKey)
    return;
  if (const auto dark = prefersDarkFromColorScheme(arguments.at(2))) {
    changeSeen_ = true;
    update(*dark);
  }
}

}  // namespace mirlo::plugins
