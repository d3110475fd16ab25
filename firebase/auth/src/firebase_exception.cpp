// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/firebase/firebase_exception.h"

namespace mirlo::firebase {

// Formats "[code] message" from the members, not the moved-from parameters, so what_ must be
// declared after both.
FirebaseException::FirebaseException(QString code, QString message)
    : code_(std::move(code)),
      message_(std::move(message)),
      what_(QStringLiteral("[%1] %2").arg(code_, message_).toUtf8()) {}

}  // namespace mirlo::firebase
