// SPDX-License-Identifier: GPL-3.0-or-later
// DPI of a monitor, 96 at 100 %: the factor between a window's logical and physical pixels,
// so that a host sizing "logical size x DPI / 96" gets the logical size it asked for.
#include <mirlo/engine.h>

#if defined(_WIN32)
#include <shellscalingapi.h>
#else
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <cmath>
#endif

extern "C" unsigned int MirloGetDpiForMonitor(MirloMonitor monitor) {
#if defined(_WIN32)
  UINT dpiX = 96;
  UINT dpiY = 96;
  if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)))
    return 96;
  return dpiX;
#else
  // The toolkit's screens exist once an engine (and with it the application) was made.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return 96;
  const QScreen* screen =
      monitor ? static_cast<const QScreen*>(monitor) : QGuiApplication::primaryScreen();
  if (!screen)
    return 96;
  return static_cast<unsigned int>(std::lround(96.0 * screen->devicePixelRatio()));
#endif
}
