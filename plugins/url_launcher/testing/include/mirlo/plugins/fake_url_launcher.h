// SPDX-License-Identifier: GPL-3.0-or-later
// Test double of the URL launcher plug-in: answers canLaunch from a rule the test sets and
// records what it was asked to open instead of opening anything. Publish it through an
// engine's registrar (publish()) so that the application finds it as it finds the real one.
#pragma once

#include <mirlo/plugins/url_launcher.h>

#include <QtCore/QList>

#include <functional>

namespace mirlo::plugins {

class FakeUrlLauncher : public UrlLauncher {
  Q_OBJECT
public:
  struct Launch {
    QUrl url;
    QString windowName;
    bool operator==(const Launch&) const = default;
  };

  using UrlLauncher::UrlLauncher;

  // By default every address can be launched.
  void setLaunchable(std::function<bool(const QUrl&)> rule) { rule_ = std::move(rule); }

  // Publishes this launcher under its plug-in name; the test keeps ownership.
  void publish(MirloEngineRef engine);

  bool canLaunch(const QUrl& url) override;
  bool launch(const QUrl& url, const QString& windowName) override;

  const QList<QUrl>& queries() const { return queries_; }
  const QList<Launch>& launches() const { return launches_; }

private:
  std::function<bool(const QUrl&)> rule_ = [](const QUrl&) { return true; };
  QList<QUrl> queries_;
  QList<Launch> launches_;
};

}  // namespace mirlo::plugins
