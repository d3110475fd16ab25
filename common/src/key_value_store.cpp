// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/key_value_store.h"

#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>

namespace mirlo {

SettingsKeyValueStore::SettingsKeyValueStore(QString path) : path_(std::move(path)) {}

SettingsKeyValueStore::~SettingsKeyValueStore() = default;

QString SettingsKeyValueStore::fileName() const {
  // A path given to the constructor wins; an empty one falls through to mirlo.ini in the per-user
  // configuration folder.
  if (!path_.isEmpty()) return path_;
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
         QStringLiteral("/mirlo.ini");
}

QCoro::Task<bool> SettingsKeyValueStore::open() {
  // Repeated calls keep the same QSettings and only sync it again; until the first call, reads
  // give Unreadable and writes and clears give false.
  if (!settings_) settings_ = std::make_unique<QSettings>(fileName(), QSettings::IniFormat);
  settings_->sync();
  co_return settings_->status() == QSettings::NoError;
}

// Writes pending changes and picks up those made to the file by others; QSettings reports failure
// only through status().
bool SettingsKeyValueStore::sync() {
  settings_->sync();
  return settings_->status() == QSettings::NoError;
}

QCoro::Task<KeyValueStore::BoolRead> SettingsKeyValueStore::readBool(QString key) {
  if (!settings_ || !sync()) co_return BoolRead::Unreadable;
  if (!settings_->contains(key)) co_return BoolRead::Absent;
  // INI keeps every value as text; only the two texts a boolean is written as count.
  const QVariant value = settings_->value(key);
  const QString text = value.toString();
  // A value set through this object may still be held as a bool, while one parsed from the file is
  // text. The match is exact: "True" or "1" gives NotABool.
  if (value.typeId() == QMetaType::Bool) co_return value.toBool() ? BoolRead::True : BoolRead::False;
  if (text == QLatin1String("true")) co_return BoolRead::True;
  if (text == QLatin1String("false")) co_return BoolRead::False;
  co_return BoolRead::NotABool;
}

QCoro::Task<bool> SettingsKeyValueStore::writeBool(QString key, bool value) {
  if (!settings_) co_return false;
  // setValue changes only memory, so the result comes from the sync that follows.
  settings_->setValue(key, value);
  co_return sync();
}

QCoro::Task<bool> SettingsKeyValueStore::clear() {
  if (!settings_) co_return false;
  settings_->clear();
  co_return sync();
}

}  // namespace mirlo
