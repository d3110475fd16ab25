// SPDX-License-Identifier: GPL-3.0-or-later
#include <mirlo/plugins/desktop_url_launcher.h>

#include <QtGui/QDesktopServices>

namespace mirlo::plugins {

// Passes web, mail and local file addresses to QDesktopServices and refuses all others.
// canLaunch() and launch() share the check in isLaunchable(), so a refused address never reaches
// openUrl().
bool DesktopUrlLauncher::isLaunchable(const QUrl& url) {
  if (!url.isValid() || url.isRelative())
    return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
    return !url.host().isEmpty();
  if (scheme == QLatin1String("mailto"))
    return !url.path().isEmpty();
  if (scheme == QLatin1String("file"))
    return url.isLocalFile() && !url.toLocalFile().isEmpty();
  return false;
}

bool DesktopUrlLauncher::canLaunch(const QUrl& url) { return isLaunchable(url); }

bool DesktopUrlLauncher::launch(const QUrl& url, const QString& /*windowName*/) {
  return isLaunchable(url) && QDesktopServices::openUrl(url);
}

}  // namespace mirlo::plugins
