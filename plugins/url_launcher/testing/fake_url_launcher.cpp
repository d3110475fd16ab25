#include <mirlo/plugins/fake_url_launcher.h>

#include <qcoro/qcorotimer.h>

#include <chrono>

namespace mirlo::plugins {

QCoro::Task<bool> FakeUrlLauncher::canLaunch(QUrl url) {
  queries_.append(url);
  co_await QCoro::sleepFor(std::chrono::milliseconds(0));
  co_return rule_(url);
}

bool FakeUrlLauncher::launch(const QUrl& url, const QString& windowName) {
  launches_.append({url, windowName});
  return rule_(url);
}

}  // namespace mirlo::plugins
