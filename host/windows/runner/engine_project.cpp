// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine_project.h"

namespace {
// The folder inside "data" that the packaging of the application's assets fills.
constexpr char kAssetsDirectoryName[] = "assets";
}  // namespace

EngineProject::EngineProject(const std::string& data_directory)
    : assets_path_(data_directory + "\\" + kAssetsDirectoryName),
      icu_data_path_(data_directory + "\\icudtl.dat"),
      app_library_path_(data_directory + "\\app.so") {}

void EngineProject::set_entry_arguments(std::vector<std::string> arguments) {
  entry_arguments_ = std::move(arguments);
}

MirloEngineRef EngineProject::CreateEngine() const {
  std::vector<const char*> arguments;
  for (const std::string& argument : entry_arguments_) arguments.push_back(argument.c_str());

  MirloEngineProject project = {};
  project.struct_size = sizeof(project);
  project.assets_path = assets_path_.c_str();
  project.icu_data_path = icu_data_path_.c_str();
  project.app_library_path = app_library_path_.c_str();
  project.entry_point = "";  // the application library's default entry
  project.entry_argument_count = static_cast<int>(arguments.size());
  // The engine expects no list at all when there are no arguments.
  project.entry_arguments = arguments.empty() ? nullptr : arguments.data();
  return MirloEngineCreate(&project);
}
