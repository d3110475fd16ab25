// The system colour reader plug-in: whether the user asked the system for dark applications,
// and when that changes while the application runs. The host registers it; the application
// finds it through the engine with findSystemColors().
#pragma once

#include <mirlo/engine.h>

#include <functional>

#if defined(_WIN32) && !defined(MIRLO_PLUGIN_STATIC)
#if defined(MIRLO_SYSTEM_COLORS_BUILDING)
#define MIRLO_SYSTEM_COLORS_EXPORT __declspec(dllexport)
#else
#define MIRLO_SYSTEM_COLORS_EXPORT __declspec(dllimport)
#endif
#else
#define MIRLO_SYSTEM_COLORS_EXPORT __attribute__((visibility("default")))
#endif

namespace mirlo::plugins {

inline constexpr char kSystemColorsPluginName[] = "system_colors";

class SystemColors {
public:
  using Listener = std::function<void(bool prefersDark)>;

  virtual ~SystemColors() = default;

  // True when the system asks applications for dark colours; false for light or no preference
  // (also while the system's answer is still on its way, or when there is no answer).
  virtual bool prefersDark() const = 0;

  // Calls listener on the GUI thread with the new value each time the preference changes.
  // Returns a subscription that unsubscribe() ends.
  virtual int subscribe(Listener listener) = 0;
  virtual void unsubscribe(int subscription) = 0;
};

// The reader the host registered with the engine, or null.
inline SystemColors* findSystemColors(MirloEngineRef engine) {
  return static_cast<SystemColors*>(MirloEngineFindPlugin(engine, kSystemColorsPluginName));
}

}  // namespace mirlo::plugins

extern "C" {
// Publishes the platform's reader through registrar (obtained for kSystemColorsPluginName).
MIRLO_SYSTEM_COLORS_EXPORT void SystemColorsPluginRegister(MirloPluginRegistrarRef registrar);
}
