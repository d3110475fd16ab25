// SPDX-License-Identifier: GPL-3.0-or-later
// The system colour reader plug-in: whether the user asked the system for dark applications,
// followed while the application runs. The host registers it; the application finds it through
// the engine with findPlugin<SystemColors>().
#pragma once

#include <mirlo/engine.h>

#include <QtCore/QObject>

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

class MIRLO_SYSTEM_COLORS_EXPORT SystemColors : public QObject {
  Q_OBJECT
  // True when the system asks applications for dark colours; false for light or no preference
  // (also while the system's answer is on its way, or when there is none).
  Q_PROPERTY(bool dark READ isDark NOTIFY darkChanged)
  // False until the system's first answer has arrived: until then "dark" is only the default.
  // The first answer is announced through darkChanged too, also when it keeps the default.
  Q_PROPERTY(bool answered READ hasAnswered NOTIFY darkChanged)

public:
  static constexpr const char* kPluginName = kSystemColorsPluginName;

  bool isDark() const { return dark_; }
  bool hasAnswered() const { return answered_; }

signals:
  void darkChanged(bool dark);

protected:
  using QObject::QObject;
  // Records what the system reported; the first answer and every actual change are announced.
  void update(bool dark);

private:
  bool dark_ = false;
  bool answered_ = false;
};

}  // namespace mirlo::plugins

extern "C" {
// Publishes the platform's reader (as a QObject*) through the registrar obtained for
// kSystemColorsPluginName.
MIRLO_SYSTEM_COLORS_EXPORT void SystemColorsPluginRegister(MirloPluginRegistrarRef registrar);
}
