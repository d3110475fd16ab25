// SPDX-License-Identifier: GPL-3.0-or-later
// Test double of the application library: records how the engine starts it and, when its
// first argument is a QML address, mounts it as the root.
#include "test_probe.h"

#include <mirlo/app_interface.h>

namespace {

TestProbe* probe(MirloEngineRef engine) {
  return static_cast<TestProbe*>(MirloEngineFindPlugin(engine, kTestProbeName));
}

}  // namespace

extern "C" MIRLO_ENGINE_EXPORT void mirlo_app_register_platform_services(MirloEngineRef engine) {
  if (TestProbe* p = probe(engine))
    p->calls.push_back("register_platform_services");
}

extern "C" MIRLO_ENGINE_EXPORT void mirlo_app_main(MirloEngineRef engine, int argc,
                                                  const char* const* argv) {
  TestProbe* p = probe(engine);
  if (!p)
    return;
  p->calls.push_back("main");
  p->arguments.assign(argv, argv + argc);
  p->viewReadyAtMain = mirlo::engine::qmlEngine(engine) && mirlo::engine::window(engine);
  if (argc > 0)
    p->mounted = mirlo::engine::mountRoot(engine, QUrl(QString::fromUtf8(argv[0])));
}
