// SPDX-License-Identifier: GPL-3.0-or-later
// The registration of the application in its Firebase project (web platform form).
#pragma once

#include <QtCore/QString>

namespace mirlo::firebase {

// The six options the application sets; every other Firebase option is absent.
struct FirebaseOptions {
  QString apiKey;
  QString appId;
  QString messagingSenderId;
  QString projectId;
  QString authDomain;
  QString storageBucket;

  bool operator==(const FirebaseOptions&) const = default;
};

}  // namespace mirlo::firebase
