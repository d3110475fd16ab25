// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef MIRLO_HOST_WINDOWS_TESTS_STAND_IN_ENGINE_CONTROL_H_
#define MIRLO_HOST_WINDOWS_TESTS_STAND_IN_ENGINE_CONTROL_H_

// TEST DOUBLE. Control and inspection of the stand-in engine DLL that the Windows host's tests
// link instead of the Qt-based engine. In a process that the tests start, the same settings come
// from environment variables:
//   MIRLO_STAND_IN_FAULT             "engine_create", "view_controller", "engine" or "view"
//   MIRLO_STAND_IN_FIRST_FRAME_EVENT name of an event that must be set before frames are drawn

#include <mirlo/engine.h>
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// Back to the state of a fresh process: empty log, settings from the environment.
MIRLO_ENGINE_EXPORT void StandInReset(void);

// Makes a step fail: "engine_create" (no engine), "view_controller" (no view controller),
// "engine" (the controller has no engine), "view" (the controller has no view); NULL: none.
MIRLO_ENGINE_EXPORT void StandInSetFault(const char* fault);

// When set, frames are drawn only by StandInDrawFrame.
MIRLO_ENGINE_EXPORT void StandInSetManualFrames(int manual);
// Draws a pending frame now; returns whether one was pending.
MIRLO_ENGINE_EXPORT int StandInDrawFrame(void);

// Makes the engine report the message as handled with the given result.
MIRLO_ENGINE_EXPORT void StandInClaimMessage(UINT message, LRESULT result);

// The log of what the engine was asked to do, one event a line, in order: "engine_create",
// "view_controller_create <w>x<h>", "message 0x<hex4>", "reload_fonts", "registrar <name>",
// "force_redraw", "frame", "next_frame_callback", "resync_output_streams",
// "view_controller_destroy".
MIRLO_ENGINE_EXPORT int StandInEventCount(void);
MIRLO_ENGINE_EXPORT const char* StandInEvent(int index);
// Index of the first event at or after `from` equal to `event`; -1 if none.
MIRLO_ENGINE_EXPORT int StandInFindEvent(const char* event, int from);

MIRLO_ENGINE_EXPORT int StandInLiveViewControllers(void);

// The instance published under the plug-in name in the newest engine; NULL if none.
MIRLO_ENGINE_EXPORT void* StandInPublishedPlugin(const char* plugin_name);

// A copy of the last project given to MirloEngineCreate; NULL before the first.
MIRLO_ENGINE_EXPORT const MirloEngineProject* StandInLastProject(void);

#ifdef __cplusplus
}  // extern "C"
#endif

#endif  // MIRLO_HOST_WINDOWS_TESTS_STAND_IN_ENGINE_CONTROL_H_
