// SPDX-License-Identifier: GPL-3.0-or-later
// A source of preferred locales that the test sets and whose reports it sends by hand.
#pragma once

#include <mirlo/translations/preferred_locales_source.h>

#include <memory>

class FakePreferredLocalesSource final : public mirlo::PreferredLocalesSource {
public:
  explicit FakePreferredLocalesSource(QStringList preferred) : preferred_(std::move(preferred)) {}

  QStringList preferredLocales() const override { return preferred_; }

  void report(const QStringList& preferred) {
    preferred_ = preferred;
    emit preferredLocalesChanged(preferred_);
  }

private:
  QStringList preferred_;
};
