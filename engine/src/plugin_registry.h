// SPDX-License-Identifier: GPL-3.0-or-later
// Native plug-ins by name: the host gets a registrar per name, the plug-in publishes its
// instance through it and the application finds the instance by the same name.
#pragma once

#include <mirlo/engine.h>

#include <memory>
#include <string>
#include <vector>

namespace mirlo::engine {

class PluginRegistrar {
public:
  explicit PluginRegistrar(std::string name) : name_(std::move(name)) {}
  ~PluginRegistrar();
  PluginRegistrar(const PluginRegistrar&) = delete;
  PluginRegistrar& operator=(const PluginRegistrar&) = delete;

  const std::string& name() const { return name_; }
  void* instance() const { return instance_; }
  // Publishes instance; an instance published before under the same name is destroyed.
  void publish(void* instance, MirloPluginDestroyFn destroy);
  void destroyInstance();

#if defined(_WIN32)
  struct WindowProcDelegate {
    MirloTopLevelWindowProcDelegate function;
    void* userData;
  };
  void addWindowProcDelegate(WindowProcDelegate delegate) { delegates_.push_back(delegate); }
  const std::vector<WindowProcDelegate>& windowProcDelegates() const { return delegates_; }
#endif

private:
  std::string name_;
  void* instance_ = nullptr;
  MirloPluginDestroyFn destroy_ = nullptr;
#if defined(_WIN32)
  std::vector<WindowProcDelegate> delegates_;
#endif
};

class PluginRegistry {
public:
  PluginRegistry() = default;
  // Destroys the published instances, the last registered first, since a later plug-in may use
  // an earlier one.
  ~PluginRegistry();
  PluginRegistry(const PluginRegistry&) = delete;
  PluginRegistry& operator=(const PluginRegistry&) = delete;

  PluginRegistrar* registrarFor(const std::string& name);
  void* find(const std::string& name) const;
  const std::vector<std::unique_ptr<PluginRegistrar>>& registrars() const { return registrars_; }

private:
  std::vector<std::unique_ptr<PluginRegistrar>> registrars_;  // in order of first request
};

}  // namespace mirlo::engine
