// SPDX-License-Identifier: GPL-3.0-or-later
// The persistent key-value store of the application (the consent flag and nothing secret).
#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QSettings;

namespace mirlo {

class KeyValueStore {
public:
  enum class BoolRead { True, False, Absent, NotABool, Unreadable };

  virtual ~KeyValueStore() = default;

  // Opens the store; false when it cannot be opened or read.
  virtual QCoro::Task<bool> open() = 0;
  virtual QCoro::Task<BoolRead> readBool(QString key) = 0;
  // Returns false when the value could not be written.
  virtual QCoro::Task<bool> writeBool(QString key, bool value) = 0;
  // Removes every key; false when the store could not be written.
  virtual QCoro::Task<bool> clear() = 0;
};

// The store as an INI file in the per-user configuration folder (or at a given path).
class SettingsKeyValueStore final : public KeyValueStore {
public:
  // An empty path means the per-user default location of the application.
  explicit SettingsKeyValueStore(QString path = {});
  ~SettingsKeyValueStore() override;

  QCoro::Task<bool> open() override;
  QCoro::Task<BoolRead> readBool(QString key) override;
  QCoro::Task<bool> writeBool(QString key, bool value) override;
  QCoro::Task<bool> clear() override;

  QString fileName() const;

private:
  bool sync();

  QString path_;
  std::unique_ptr<QSettings> settings_;
};

}  // namespace mirlo
