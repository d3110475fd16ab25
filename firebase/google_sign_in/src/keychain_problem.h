// A keychain that cannot be used only means that sign-in is not kept between runs; the debug
// log says why once per process rather than at every attempt.
#pragma once

#include <QtCore/QString>

namespace mirlo::google {

void reportKeychainProblemOnce(const QString& error);

}  // namespace mirlo::google
