# CTest fixtures for the local OpenID provider (Google's OAuth server stand-in) and the provider
# sign-in facade in front of the auth emulator. Include this from a tests folder; tests that
# require a fixture read the server's address from the file named here.
#
#   oidc_provider    MIRLO_OIDC_URL_FILE    issuer address of server.mjs, automatic sign-in
#   provider_facade  MIRLO_FACADE_URL_FILE  address of facade.mjs (needs auth_emulator)
include_guard(GLOBAL)

set(_mirlo_oidc_dir ${CMAKE_CURRENT_LIST_DIR})
set(_mirlo_oidc_state ${CMAKE_BINARY_DIR}/devstack/oidc)
set(MIRLO_OIDC_URL_FILE ${_mirlo_oidc_state}/provider/url CACHE INTERNAL "")
set(MIRLO_FACADE_URL_FILE ${_mirlo_oidc_state}/facade/url CACHE INTERNAL "")


add_test(NAME devstack.oidc_provider.start
  COMMAND ${_mirlo_oidc_dir}/ctest-fixture.sh start ${_mirlo_oidc_state}/provider server.mjs
          --auto-login --client-id ${MIRLO_GOOGLE_CLIENT_ID}
          --client-secret "${MIRLO_GOOGLE_CLIENT_SECRET}")
add_test(NAME devstack.oidc_provider.stop
  COMMAND ${_mirlo_oidc_dir}/ctest-fixture.sh stop ${_mirlo_oidc_state}/provider)
set_tests_properties(devstack.oidc_provider.start PROPERTIES FIXTURES_SETUP oidc_provider)
set_tests_properties(devstack.oidc_provider.stop PROPERTIES FIXTURES_CLEANUP oidc_provider)
