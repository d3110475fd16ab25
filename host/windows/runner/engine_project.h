// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef MIRLO_HOST_WINDOWS_ENGINE_PROJECT_H_
#define MIRLO_HOST_WINDOWS_ENGINE_PROJECT_H_

#include <mirlo/engine.h>

#include <string>
#include <vector>

// What the host tells the engine about the application: where the assets, the ICU data and the
// application library lie (relative to the executable's folder) and the entry arguments.
class EngineProject {
 public:
  // Lays the project out inside the data folder `data_directory` ("data" in the product).
  explicit EngineProject(const std::string& data_directory);

  const std::string& assets_path() const { return assets_path_; }
  const std::string& icu_data_path() const { return icu_data_path_; }
  const std::string& app_library_path() const { return app_library_path_; }
  const std::vector<std::string>& entry_arguments() const { return entry_arguments_; }

  void set_entry_arguments(std::vector<std::string> arguments);

  // Makes an engine for this project; NULL when the engine cannot use it.
  MirloEngineRef CreateEngine() const;

 private:
  std::string assets_path_;
  std::string icu_data_path_;
  std::string app_library_path_;
  std::vector<std::string> entry_arguments_;
};

#endif  // MIRLO_HOST_WINDOWS_ENGINE_PROJECT_H_
