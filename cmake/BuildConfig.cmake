# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the build-time configuration file and compiles its values in as the header
# <mirlo/build_config.h> of the interface target mirlo::config.
set(MIRLO_CONFIG_FILE "${PROJECT_SOURCE_DIR}/config/devstack.cmake" CACHE FILEPATH
    "Build-time configuration (service addresses, Firebase options, OAuth client)")
include(${CMAKE_CURRENT_LIST_DIR}/ReadConfig.cmake)
mirlo_read_config(${MIRLO_CONFIG_FILE})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MIRLO_CONFIG_FILE})
# What `mirlo --version` and the package's description say the build talks to.
if(MIRLO_CONFIG_FILE STREQUAL "${PROJECT_SOURCE_DIR}/config/devstack.cmake")
  set(MIRLO_CONFIGURATION development)
else()
  set(MIRLO_CONFIGURATION release)
endif()

set(_mirlo_config_body "")
foreach(key IN LISTS MIRLO_CONFIG_KEYS)
  string(REPLACE "\\" "\\\\" value "${MIRLO_${key}}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(APPEND _mirlo_config_body "inline constexpr const char ${key}[] = \"${value}\";\n")
endforeach()

set(_mirlo_config_dir ${CMAKE_BINARY_DIR}/generated/config)
file(CONFIGURE OUTPUT ${_mirlo_config_dir}/mirlo/build_config.h CONTENT
"// Generated from ${MIRLO_CONFIG_FILE}; do not edit.
#pragma once
namespace mirlo::config {
@_mirlo_config_body@}
" @ONLY)

add_library(mirlo_config INTERFACE)
add_library(mirlo::config ALIAS mirlo_config)
target_include_directories(mirlo_config INTERFACE ${_mirlo_config_dir})
