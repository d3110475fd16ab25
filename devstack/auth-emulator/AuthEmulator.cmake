# SPDX-License-Identifier: GPL-3.0-or-later
# The CTest fixture "auth_emulator": one Firebase Authentication emulator per test run, on a
# free port of 127.0.0.1, project demo-mirlos. Any test of the project can use it:
#
#   include(${PROJECT_SOURCE_DIR}/devstack/auth-emulator/AuthEmulator.cmake)
#   add_test(NAME my_test COMMAND my_test)
#   mirlo_require_auth_emulator(my_test)
#
# The test then finds the environment variable MIRLO_AUTH_EMULATOR_PORT_FILE naming a file
# that holds the emulator's port as decimal text (C++ tests: mirlo::firebase::testing
# ::AuthEmulator). Tests share the emulator: each one creates its own users and never wipes
# the accounts of the project.
include_guard(GLOBAL)

# Global properties, not variables: the guard above skips this file in every later directory.
set_property(GLOBAL PROPERTY MIRLO_AUTH_EMULATOR_PORT_FILE
             ${CMAKE_BINARY_DIR}/devstack/auth-emulator/port)
set(MIRLO_AUTH_EMULATOR_DIR ${CMAKE_CURRENT_LIST_DIR})
set(MIRLO_AUTH_EMULATOR_STATE_DIR ${CMAKE_BINARY_DIR}/devstack/auth-emulator)

# A run that was killed may have left its emulator behind: stop it before starting afresh.
add_test(NAME auth_emulator_start
  COMMAND bash -c "\"$1/stop.sh\" \"$2\" && exec \"$1/start.sh\" 0 \"$2\" demo-mirlos"
          start ${MIRLO_AUTH_EMULATOR_DIR} ${MIRLO_AUTH_EMULATOR_STATE_DIR})
add_test(NAME auth_emulator_stop
  COMMAND ${MIRLO_AUTH_EMULATOR_DIR}/stop.sh ${MIRLO_AUTH_EMULATOR_STATE_DIR})
set_tests_properties(auth_emulator_start PROPERTIES FIXTURES_SETUP auth_emulator TIMEOUT 300)
set_tests_properties(auth_emulator_stop PROPERTIES FIXTURES_CLEANUP auth_emulator TIMEOUT 60)

# Makes each named test (of the calling directory) run with the emulator.
function(mirlo_require_auth_emulator)
  get_property(port_file GLOBAL PROPERTY MIRLO_AUTH_EMULATOR_PORT_FILE)
  set_property(TEST ${ARGN} APPEND PROPERTY FIXTURES_REQUIRED auth_emulator)
  set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT MIRLO_AUTH_EMULATOR_PORT_FILE=${port_file})
endfunction()
