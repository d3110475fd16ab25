/*
 * Logs the first keychain error passed in and drops later ones, even different ones.
 */
#include "keychain_problem.h"

#include <mirlo/debug_log.h>

namespace mirlo::google {

void reportKeychainProblemOnce(const QString& error) {
  static bool reported = false;
  if (reported) return;
  // Set before logging, so a re-entrant call returns early.
  reported = true;
  debugLog(QStringLiteral("Google sign-in is not kept between runs: ") + error);
}

}  // namespace mirlo::google
