// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/sign_in/browser_presenter.h"

namespace mirlo::sign_in {
namespace {
// Turns a plain launch function into an awaitable presenter; function and address are by-value
// parameters, so the coroutine frame owns its own copies.
QCoro::Task<bool> launchNow(std::function<bool(const QUrl&)> launch, QUrl url) {
  co_return launch(url);
}
}  // namespace

BrowserPresenter presentWith(std::function<bool(const QUrl&)> launch) {
  return [launch = std::move(launch)](QUrl url) { return launchNow(launch, std::move(url)); };
}

}  // namespace mirlo::sign_in
