// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef MIRLO_HOST_WINDOWS_RESOURCE_H_
#define MIRLO_HOST_WINDOWS_RESOURCE_H_

// The application icon's group; the window class and Explorer use it.
#define IDI_APP_ICON 101

#endif  // MIRLO_HOST_WINDOWS_RESOURCE_H_
