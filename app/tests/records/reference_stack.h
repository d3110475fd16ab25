// SPDX-License-Identifier: GPL-3.0-or-later
// The reference record and points services (CTest fixture "reference_services") and a user
// signed in to the identity platform's emulator (fixture "auth_emulator"), reached by the
// application's code as it reaches the real ones.
#pragma once

#include <mirlo/firebase/firebase_auth.h>

#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <memory>

namespace mirlo::test {

// The address the fixture wrote for "record" or "points"; empty without the fixture.
QString referenceServiceUrl(const char* name);

// A new Google user of the emulator, signed in and installed as the identity platform the
// screens use, for the lifetime of the object.
class SignedInUser {
public:
  // Fails the running test (and leaves auth() null) when a fixture is missing.
  SignedInUser();
  ~SignedInUser();

  firebase::FirebaseAuth* auth() const { return auth_.get(); }

private:
  QTemporaryDir scratch_;
  std::unique_ptr<firebase::FirebaseApp> app_;
  std::unique_ptr<firebase::FirebaseAuth> auth_;
};

}  // namespace mirlo::test
