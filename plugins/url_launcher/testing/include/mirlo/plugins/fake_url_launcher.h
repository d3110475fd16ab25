// Test double of the URL launcher: answers canLaunch from a rule the test sets (on the next
// turn of the event loop, like a real platform answer) and records what it was asked to open
// instead of opening anything.
#pragma once

#include <mirlo/plugins/url_launcher.h>

#include <QtCore/QList>

#include <functional>

namespace mirlo::plugins {

class FakeUrlLauncher : public UrlLauncher {
public:
  struct Launch {
    QUrl url;
    QString windowName;
    bool operator==(const Launch&) const = default;
  };

  // By default every address can be launched.
  void setLaunchable(std::function<bool(const QUrl&)> rule) { rule_ = std::move(rule); }

  QCoro::Task<bool> canLaunch(QUrl url) override;
  bool launch(const QUrl& url, const QString& windowName) override;

  const QList<QUrl>& queries() const { return queries_; }
  const QList<Launch>& launches() const { return launches_; }

private:
  std::function<bool(const QUrl&)> rule_ = [](const QUrl&) { return true; };
  QList<QUrl> queries_;
  QList<Launch> launches_;
};

}  // namespace mirlo::plugins
