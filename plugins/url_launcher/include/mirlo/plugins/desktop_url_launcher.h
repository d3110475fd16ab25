// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's URL launcher: QDesktopServices, limited to the kinds of address the
// application opens (web pages, mail, local files), so that an address that ended up in the
// application's content cannot start an arbitrary registered program.
#pragma once

#include <mirlo/plugins/url_launcher.h>

namespace mirlo::plugins {

class MIRLO_URL_LAUNCHER_EXPORT DesktopUrlLauncher : public UrlLauncher {
  Q_OBJECT
public:
  using UrlLauncher::UrlLauncher;

  // The launchable addresses: well-formed http, https, mailto and file addresses.
  static bool isLaunchable(const QUrl& url);

  bool canLaunch(const QUrl& url) override;
  bool launch(const QUrl& url, const QString& windowName) override;
};

}  // namespace mirlo::plugins
