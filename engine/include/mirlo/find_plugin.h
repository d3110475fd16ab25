// SPDX-License-Identifier: GPL-3.0-or-later
// The one way to reach a native plug-in: by its interface, an abstract QObject class that names
// its plug-in (Interface::kPluginName). Plug-ins publish QObjects, so an instance of another
// type under that name is refused by qobject_cast instead of being misread.
#pragma once

#include <mirlo/engine.h>

#include <QtCore/QObject>

namespace mirlo {

// The plug-in the host registered with engine, or null.
template <class Interface>
Interface* findPlugin(MirloEngineRef engine) {
  return qobject_cast<Interface*>(
      static_cast<QObject*>(MirloEngineFindPlugin(engine, Interface::kPluginName)));
}

}  // namespace mirlo
