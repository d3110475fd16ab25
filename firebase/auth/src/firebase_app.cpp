// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/firebase/firebase_app.h"

#include "mirlo/firebase/firebase_exception.h"

namespace mirlo::firebase {

FirebaseApp::FirebaseApp(QString name, FirebaseOptions options)
    : name_(std::move(name)), options_(std::move(options)) {}

QCoro::Task<std::unique_ptr<FirebaseApp>> FirebaseApp::initializeApp(FirebaseOptions options,
                                                                      QString name) {
  // The three options without which no Firebase service can be addressed.
  if (options.apiKey.isEmpty() || options.appId.isEmpty() || options.projectId.isEmpty()) {
    // Thrown inside a coroutine, so the caller meets this failure when it awaits the task, not at
    // the call itself.
    throw FirebaseException(QString::fromLatin1(errors::kInvalidOptions),
                            QStringLiteral("The API key, app ID and project ID must be set."));
  }
  // The constructor is private, which std::make_unique could not reach. Sender ID, auth domain and
  // storage bucket may still be empty at this point.
  co_return std::unique_ptr<FirebaseApp>(new FirebaseApp(std::move(name), std::move(options)));
}

}  // namespace mirlo::firebase
