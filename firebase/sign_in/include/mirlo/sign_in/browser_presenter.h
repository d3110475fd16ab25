// SPDX-License-Identifier: GPL-3.0-or-later
// How a browser sign-in shows its authorization address: handed to the application's URL
// launcher, which opens it in the person's default browser.
#pragma once

#include <QtCore/QUrl>

#include <qcoro/qcorotask.h>

#include <functional>

namespace mirlo::sign_in {

// Opens url in the system's default handler; completes with false when it could not.
using BrowserPresenter = std::function<QCoro::Task<bool>(QUrl url)>;

// The presenter over a launcher that answers at once (the URL launcher plug-in's launch in its
// default mode, for instance). Wrapping it here keeps callers from writing capturing coroutine
// lambdas, whose captures do not live as long as the coroutine.
BrowserPresenter presentWith(std::function<bool(const QUrl&)> launch);

}  // namespace mirlo::sign_in
