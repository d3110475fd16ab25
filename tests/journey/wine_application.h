// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows program under Wine (host/windows/tests/scripts/wine-run.sh, in the prefix that
// WINEPREFIX names, with its virtual desktop), started from a console as a person starts it
// from a command prompt, so that its debug log reaches the console's output. Its window is read
// from Windows (tests/journey/windows/client_area.cpp) and closed as taskkill closes it
// (WM_CLOSE); its secrets are in Credential Manager (tests/journey/windows/credentials.cpp).
#pragma once

#include "application_under_test.h"

class WineApplication : public ApplicationUnderTest {
public:
  explicit WineApplication(const QString& program);

  bool usesDesktopKeychain() const override { return false; }
  QString forgetEarlierPeople(const QProcessEnvironment& desktop) override;
  QString start(const QProcessEnvironment& desktop) override;
  std::optional<ShownWindow> shownWindow() override;
  void close() override;
  void kill() override;
  QStringList keychainEntries(const QProcessEnvironment& desktop) override;

private:
  std::optional<QByteArray> wine(const QStringList& arguments, const QProcessEnvironment& environment) const;

  QString program_;  // as Windows names it
  QProcessEnvironment desktop_;
};
