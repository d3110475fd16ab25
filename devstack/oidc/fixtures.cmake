# SPDX-License-Identifier: GPL-3.0-or-later
# CTest fixtures for the local OpenID provider (Google's OAuth server stand-in) and the provider
# sign-in facade in front of the auth emulator. Include this from a tests folder; tests that
# require a fixture read the server's address from the file named here.
#
#   oidc_provider    MIRLO_OIDC_URL_FILE    issuer address of server.mjs, automatic sign-in;
#                    mirlo_require_oidc_provider(test...) requires it
#   provider_facade  MIRLO_FACADE_URL_FILE  address of facade.mjs, in front of auth_emulator;
#                    mirlo_require_provider_facade(test...) requires it with all it needs
include_guard(GLOBAL)

set(_mirlo_oidc_dir ${CMAKE_CURRENT_LIST_DIR})
set(_mirlo_oidc_state ${CMAKE_BINARY_DIR}/devstack/oidc)
set(MIRLO_OIDC_URL_FILE ${_mirlo_oidc_state}/provider/url CACHE INTERNAL "")
set(MIRLO_FACADE_URL_FILE ${_mirlo_oidc_state}/facade/url CACHE INTERNAL "")


add_test(NAME devstack.oidc_provider.start
  COMMAND ${_mirlo_oidc_dir}/serve.sh start ${_mirlo_oidc_state}/provider server.mjs
          --auto-login --client-id ${MIRLO_GOOGLE_CLIENT_ID}
          --client-secret "${MIRLO_GOOGLE_CLIENT_SECRET}")
add_test(NAME devstack.oidc_provider.stop
  COMMAND ${_mirlo_oidc_dir}/serve.sh stop ${_mirlo_oidc_state}/provider)
set_tests_properties(devstack.oidc_provider.start PROPERTIES FIXTURES_SETUP oidc_provider)
set_tests_properties(devstack.oidc_provider.stop PROPERTIES FIXTURES_CLEANUP oidc_provider)

function(mirlo_require_oidc_provider)
  set_property(TEST ${ARGN} APPEND PROPERTY FIXTURES_REQUIRED oidc_provider)
  set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT "MIRLO_OIDC_URL_FILE=${MIRLO_OIDC_URL_FILE}")
endfunction()

# The facade stands in front of the auth emulator of the auth_emulator fixture. A test that
# requires provider_facade must also require auth_emulator and oidc_provider, so that neither is
# stopped while it runs (mirlo_require_provider_facade does all three).
include(${PROJECT_SOURCE_DIR}/devstack/auth-emulator/AuthEmulator.cmake)
get_property(_mirlo_emulator_port_file GLOBAL PROPERTY MIRLO_AUTH_EMULATOR_PORT_FILE)
add_test(NAME devstack.provider_facade.start
  COMMAND bash -c [[exec "$1" start "$2" facade.mjs --emulator "http://127.0.0.1:$(cat "$3")" --oidc "$(cat "$4")"]]
          start ${_mirlo_oidc_dir}/serve.sh ${_mirlo_oidc_state}/facade
          ${_mirlo_emulator_port_file} ${MIRLO_OIDC_URL_FILE})
add_test(NAME devstack.provider_facade.stop
  COMMAND ${_mirlo_oidc_dir}/serve.sh stop ${_mirlo_oidc_state}/facade)
set_tests_properties(devstack.provider_facade.start PROPERTIES
  FIXTURES_SETUP provider_facade FIXTURES_REQUIRED "auth_emulator;oidc_provider")
set_tests_properties(devstack.provider_facade.stop PROPERTIES FIXTURES_CLEANUP provider_facade)

function(mirlo_require_provider_facade)
  mirlo_require_auth_emulator(${ARGN})
  mirlo_require_oidc_provider(${ARGN})
  set_property(TEST ${ARGN} APPEND PROPERTY FIXTURES_REQUIRED provider_facade)
  set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT "MIRLO_FACADE_URL_FILE=${MIRLO_FACADE_URL_FILE}")
endfunction()
