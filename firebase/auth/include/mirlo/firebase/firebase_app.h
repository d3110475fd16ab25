// SPDX-License-Identifier: GPL-3.0-or-later
// A Firebase application instance: the project registration that every Firebase client of the
// process works with.
#pragma once

#include <mirlo/firebase/export.h>
#include <mirlo/firebase/firebase_options.h>

#include <qcoro/qcorotask.h>

#include <memory>

namespace mirlo::firebase {

class MIRLO_FIREBASE_AUTH_EXPORT FirebaseApp {
public:
  // A pointer, not an array: an importer of the DLL that took an exported class's array
  // member by address would need the array from the DLL, which does not export it (Windows).
  static constexpr const char* kDefaultName = "[DEFAULT]";

  // Checks the options and makes the application instance. Throws FirebaseException
  // (INVALID_OPTIONS) when the API key, app ID or project ID is missing. Asynchronous like every
  // Firebase initialisation, so that callers do not depend on it being instant.
  static QCoro::Task<std::unique_ptr<FirebaseApp>> initializeApp(FirebaseOptions options,
                                                                 QString name = kDefaultName);

  const QString& name() const { return name_; }
  const FirebaseOptions& options() const { return options_; }

private:
  FirebaseApp(QString name, FirebaseOptions options);

  QString name_;
  FirebaseOptions options_;
};

}  // namespace mirlo::firebase
