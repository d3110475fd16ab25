# Reads the build-time configuration file and compiles its values in as the header
# <mirlo/build_config.h> of the interface target mirlo::config.
set(MIRLO_CONFIG_FILE "${PROJECT_SOURCE_DIR}/config/devstack.cmake" CACHE FILEPATH
    "Build-time configuration (service addresses, Firebase options, OAuth client)")
include(${MIRLO_CONFIG_FILE})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MIRLO_CONFIG_FILE})

set(_mirlo_config_keys
  FIREBASE_API_KEY FIREBASE_APP_ID FIREBASE_MESSAGING_SENDER_ID FIREBASE_PROJECT_ID
  FIREBASE_AUTH_DOMAIN FIREBASE_STORAGE_BUCKET IDENTITY_TOOLKIT_URL SECURE_TOKEN_URL
  GOOGLE_CLIENT_ID GOOGLE_CLIENT_SECRET GOOGLE_AUTH_URL GOOGLE_TOKEN_URL
  RECORD_SERVICE_URL POINTS_SERVICE_URL
  DOCUMENTATION_SITE_URL TERMS_DOCUMENT_URL INQUIRY_FORM_URL DONATION_PAGE_URL)

set(_mirlo_config_body "")
foreach(key IN LISTS _mirlo_config_keys)
  if(NOT DEFINED MIRLO_${key})
    message(FATAL_ERROR "${MIRLO_CONFIG_FILE} does not set MIRLO_${key}")
  endif()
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
