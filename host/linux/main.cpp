// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux host: the same life cycle as the Windows host, with the engine's view as the
// top-level window and the engine's event loop running it.
#include "command_line.h"
#include "native_plugins.h"
#include "terminal_options.h"

#include <mirlo/engine.h>

#include <cstdio>

namespace {

constexpr int kLogicalWidth = 1280;
constexpr int kLogicalHeight = 720;

void showView(void* view) { MirloViewShow(static_cast<MirloViewRef>(view)); }

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = mirlo::host::entryArgumentsUtf8(argc, argv);
  if (const std::optional<int> exitCode = mirlo::host::answerTerminalOption(arguments, stdout))
    return *exitCode;
  std::vector<const char*> argumentPointers;
  for (const std::string& argument : arguments)
    argumentPointers.push_back(argument.c_str());

  // The "data" layout beside the executable. Qt uses the system's ICU: there is no data file.
  MirloEngineProject project{};
  project.struct_size = sizeof project;
  project.assets_path = "data/assets";
  project.icu_data_path = nullptr;
  project.app_library_path = "data/app.so";
  project.entry_point = nullptr;
  project.entry_argument_count = int(argumentPointers.size());
  project.entry_arguments = argumentPointers.empty() ? nullptr : argumentPointers.data();

  MirloEngineRef engine = MirloEngineCreate(&project);
  if (!engine)
    return 1;  // the engine said why on standard error

  // Physical pixels for the logical size, as the engine reports the screen's scale.
  const double scale = MirloGetDpiForMonitor(nullptr) / 96.0;
  MirloViewControllerRef controller = MirloViewControllerCreate(
      int(kLogicalWidth * scale), int(kLogicalHeight * scale), engine);
  if (!controller) {
    std::fputs("Failed to create view controller.\n", stderr);
    return 1;
  }
  engine = MirloViewControllerGetEngine(controller);
  MirloViewRef view = MirloViewControllerGetView(controller);
  if (!engine || !view) {
    MirloViewControllerDestroy(controller);
    return 1;
  }

  mirlo::host::registerNativePlugins(engine);
  MirloViewSetTitle(view, "MIRLO");
  // Shown once the application's first frame is drawn: the engine maps this top-level view as
  // soon as the application's root is in place, to draw that frame, so the call only confirms it.
  MirloEngineSetNextFrameCallback(engine, showView, view);
  MirloViewControllerForceRedraw(controller);

  const int exitCode = MirloEngineRunLoop(engine);
  MirloViewControllerDestroy(controller);
  return exitCode;
}
