// How a browser sign-in shows its authorization address: handed to the application's URL
// launcher, which opens it in the person's default browser.
#pragma once

#include <QtCore/QUrl>

#include <qcoro/qcorotask.h>

#include <functional>

namespace mirlo::google {

// Opens url in the system's default handler; completes with false when it could not.
using UrlLauncher = std::function<QCoro::Task<bool>(QUrl url)>;

}  // namespace mirlo::google
