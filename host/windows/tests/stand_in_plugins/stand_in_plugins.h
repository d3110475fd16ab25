// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef MIRLO_HOST_WINDOWS_TESTS_STAND_IN_PLUGINS_H_
#define MIRLO_HOST_WINDOWS_TESTS_STAND_IN_PLUGINS_H_

// TEST DOUBLE. Stand-ins of the four native plug-ins' registration functions. Each publishes its
// own name (a C string) as its instance and notes that it was called.

#if defined(STAND_IN_PLUGINS_BUILDING)
#define STAND_IN_PLUGINS_EXPORT __declspec(dllexport)
#else
#define STAND_IN_PLUGINS_EXPORT __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

// The plug-ins' names in the order their registration functions were called, comma-separated.
STAND_IN_PLUGINS_EXPORT const char* StandInPluginsCallOrder(void);
STAND_IN_PLUGINS_EXPORT void StandInPluginsReset(void);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // MIRLO_HOST_WINDOWS_TESTS_STAND_IN_PLUGINS_H_
