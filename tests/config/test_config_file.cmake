# SPDX-License-Identifier: GPL-3.0-or-later
# The build configuration refuses a file that leaves out a value (a release configuration is
# written by hand), and an address the application would reach over plain HTTP on a network:
# https:// and http:// on loopback pass, anything else stops the configuration and names the
# value it came from.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(failures 0)

# Reads the development configuration with MIRLO_<key> set to address (or left out when address
# is UNSET), as a build would; sets result and output in the caller's scope.
function(read_with key address)
  if(address STREQUAL "UNSET")
    set(change "unset(MIRLO_${key})")
  else()
    set(change "set(MIRLO_${key} \"${address}\")")
  endif()
  file(WRITE "${WORK_DIR}/config.cmake" "include(\"${DEVSTACK_CONFIG}\")\n${change}\n")
  file(WRITE "${WORK_DIR}/read.cmake"
       "include(\"${READ_CONFIG}\")\nmirlo_read_config(\"${WORK_DIR}/config.cmake\")\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -P "${WORK_DIR}/read.cmake"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(result ${code} PARENT_SCOPE)
  set(output "${out}" PARENT_SCOPE)
endfunction()

# Each case: key, address, and whether the configuration takes it.
set(cases
  "RECORD_SERVICE_URL|https://records.example.com|taken"
  "POINTS_SERVICE_URL|http://127.0.0.1:8081|taken"
  "SECURE_TOKEN_URL|http://[::1]:9099/securetoken.googleapis.com/v1|taken"
  "GOOGLE_TOKEN_URL|HTTPS://oauth2.googleapis.com/token|taken"
  "DOCUMENTATION_SITE_URL|http://mirlo.example.org/docs/|taken"
  "IDENTITY_TOOLKIT_URL|http://identitytoolkit.googleapis.com/v1|refused"
  "SECURE_TOKEN_URL|HTTP://securetoken.googleapis.com/v1|refused"
  "GOOGLE_AUTH_URL|http://accounts.google.com/o/oauth2/v2/auth|refused"
  "GOOGLE_TOKEN_URL|http://localhost:9400/token|refused"
  "RECORD_SERVICE_URL|http://127.0.0.1.records.example.com|refused"
  "POINTS_SERVICE_URL|http://127.0.0.1:80@points.example.com|refused"
  "RECORD_SERVICE_URL|ftp://records.example.com|refused")
# A file that leaves out any one of the values the development configuration sets.
file(STRINGS "${DEVSTACK_CONFIG}" settings REGEX "^set\\(MIRLO_[A-Z_]+ ")
foreach(setting IN LISTS settings)
  string(REGEX REPLACE "^set\\(MIRLO_([A-Z_]+) .*" "\\1" key "${setting}")
  list(APPEND cases "${key}|UNSET|refused")
endforeach()
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 key)
  list(GET fields 1 address)
  list(GET fields 2 expected)
  read_with(${key} "${address}")
  if(result STREQUAL "0")
    set(outcome taken)
  elseif(output MATCHES "MIRLO_${key}")
    set(outcome refused)
  else()
    set(outcome "refused without naming MIRLO_${key}: ${output}")
  endif()
  if(outcome STREQUAL expected)
    message(STATUS "PASS: MIRLO_${key} ${address} is ${expected}")
  else()
    message(SEND_ERROR "FAIL: MIRLO_${key} ${address} should be ${expected}, is ${outcome}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} configuration check(s) failed")
endif()
