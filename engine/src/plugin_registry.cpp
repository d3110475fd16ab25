// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin_registry.h"

#include <algorithm>
#include <utility>

namespace mirlo::engine {

// Keeps a plug-in instance per name, with the function that destroys it. registrarFor makes a
// registrar on the first request and returns the same one afterwards; publish fills it. find gives
// null both for an unknown name and for one without an instance.
PluginRegistrar::~PluginRegistrar() { destroyInstance(); }

void PluginRegistrar::publish(void* instance, MirloPluginDestroyFn destroy) {
  // Going on with the same pointer would destroy the very instance being published.
  if (instance == instance_) {
    destroy_ = destroy;
    return;
  }
  destroyInstance();
  instance_ = instance;
  destroy_ = destroy;
}

void PluginRegistrar::destroyInstance() {
  // Cleared before the call, so that a second destroyInstance, as from the registrar's destructor,
  // does nothing.
  void* instance = std::exchange(instance_, nullptr);
  MirloPluginDestroyFn destroy = std::exchange(destroy_, nullptr);
  if (instance && destroy)
    destroy(instance);
}

PluginRegistry::~PluginRegistry() {
  for (auto it = registrars_.rbegin(); it != registrars_.rend(); ++it)
    (*it)->destroyInstance();
}

PluginRegistrar* PluginRegistry::registrarFor(const std::string& name) {
  const auto found = std::find_if(registrars_.begin(), registrars_.end(),
                                  [&](const auto& registrar) { return registrar->name() == name; });
  if (found != registrars_.end())
    return found->get();
  registrars_.push_back(std::make_unique<PluginRegistrar>(name));
  return registrars_.back().get();
}

void* PluginRegistry::find(const std::string& name) const {
  for (const auto& registrar : registrars_) {
    if (registrar->name() == name)
      return registrar->instance();
  }
  return nullptr;
}

}  // namespace mirlo::engine
