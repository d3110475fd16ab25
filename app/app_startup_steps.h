// SPDX-License-Identifier: GPL-3.0-or-later
// The application's own start-up steps, run by runMain inside the engine.
#pragma once

#include "platform/startup.h"

#include <mirlo/engine.h>

namespace mirlo {

class LocaleSettings;

class AppStartupSteps final : public StartupSteps {
public:
  explicit AppStartupSteps(MirloEngineRef engine) : engine_(engine) {}

  void initializeToolkitBindings() override;
  void useDeviceLocale() override;
  QCoro::Task<> initializeFirebase(const firebase::FirebaseOptions& options) override;
  QCoro::Task<> registerGoogleSignIn() override;
  void takeLocaleSettings() override;
  void createRoot() override;
  bool mountRoot() override;

private:
  MirloEngineRef engine_;
  LocaleSettings* localeSettings_ = nullptr;
};

}  // namespace mirlo
