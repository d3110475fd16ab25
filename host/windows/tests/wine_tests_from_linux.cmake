# SPDX-License-Identifier: GPL-3.0-or-later
# From the Linux build: cross-compile the host and its tests with mingw-w64 into a folder of this
# build tree and run them under Wine, one CTest case per test group. Needs the mingw-w64
# compiler, Wine and the suite's X display (xvfb-run).
if(NOT MIRLO_BUILD_TESTS)
  return()
endif()
find_program(MIRLO_MINGW_CXX x86_64-w64-mingw32-g++-posix)
find_program(MIRLO_WINE wine)
if(NOT MIRLO_MINGW_CXX OR NOT MIRLO_WINE)
  # The README's test command installs both (MIRLO_TEST_REQUIRE_ALL=1): there, their absence
  # stops the configuration instead of leaving the Windows tests out unseen.
  if("$ENV{MIRLO_TEST_REQUIRE_ALL}" STREQUAL "1")
    set(severity FATAL_ERROR)
  else()
    set(severity WARNING)
  endif()
  message(${severity} "Windows host tests left out: x86_64-w64-mingw32-g++-posix or wine not found "
                      "(scripts/packages/windows-host.txt lists the packages)")
  return()
endif()

# The Windows side of the Qt code, which no Linux build compiles: for syntax, with mingw-w64.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME windows.qt_sources_syntax
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check-windows-sources.py
    ${MIRLO_MINGW_CXX} ${PROJECT_BINARY_DIR}
    engine/src/c_interface.cpp engine/src/view.cpp engine/src/monitor_dpi.cpp
    engine/src/output_streams.cpp engine/src/resolved_project.cpp app/app_entry_points.cpp
    app/translations/src/windows_preferred_locales_source.cpp=app/translations/src/linux_preferred_locales_source.cpp
    plugins/system_colors/src/register.cpp
    plugins/system_colors/src/registry_system_colors.cpp=plugins/system_colors/src/portal_system_colors.cpp
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})

set(cross_build_dir ${CMAKE_CURRENT_BINARY_DIR}/cross)
add_test(NAME windows_host.cross_build
  COMMAND ${CMAKE_COMMAND}
    -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}
    -DBINARY_DIR=${cross_build_dir}
    -DTOOLCHAIN_FILE=${CMAKE_CURRENT_SOURCE_DIR}/../../cmake/toolchains/mingw-w64.cmake
    -DCOMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
    -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/scripts/cross_build.cmake)
set_tests_properties(windows_host.cross_build PROPERTIES
  FIXTURES_SETUP windows_host_cross TIMEOUT 900 RESOURCE_LOCK windows_host_wine)

# The cross project's prefix is started once for all the groups below, here, rather than by
# the cross project's own fixture around each group.
set(wine_prefix_script ${CMAKE_CURRENT_SOURCE_DIR}/tests/scripts/wine-prefix.sh)
set(wine_prefix_env WINEPREFIX=${cross_build_dir}/tests/wineprefix)
add_test(NAME windows_host.wine.prefix_start COMMAND ${wine_prefix_script} start)
add_test(NAME windows_host.wine.prefix_stop COMMAND ${wine_prefix_script} stop)
set_tests_properties(windows_host.wine.prefix_start PROPERTIES FIXTURES_SETUP windows_host_wine
  FIXTURES_REQUIRED windows_host_cross ENVIRONMENT ${wine_prefix_env} RESOURCE_LOCK "windows_host_wine;x_display"
  TIMEOUT 180)
set_tests_properties(windows_host.wine.prefix_stop PROPERTIES FIXTURES_CLEANUP windows_host_wine
  ENVIRONMENT ${wine_prefix_env} RESOURCE_LOCK windows_host_wine)

foreach(group IN LISTS MIRLO_WINDOWS_HOST_TEST_GROUPS)
  add_test(NAME windows_host.wine.${group}
    COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${cross_build_dir} -R "^windows_host\\.${group}$"
            -FS windows_host_wine -FC windows_host_wine --output-on-failure --no-tests=error)
  set_tests_properties(windows_host.wine.${group} PROPERTIES
    FIXTURES_REQUIRED "windows_host_cross;windows_host_wine" RESOURCE_LOCK "windows_host_wine;x_display"
    TIMEOUT 300)
endforeach()

# The installer's proof, run in the cross project.
find_program(MIRLO_MAKENSIS makensis)
if(MIRLO_MAKENSIS)
  add_test(NAME windows_installer.silent_install
    COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${cross_build_dir}
            -R "^windows_installer\\.silent_install$" --output-on-failure --no-tests=error)
  set_tests_properties(windows_installer.silent_install PROPERTIES
    FIXTURES_REQUIRED windows_host_cross RESOURCE_LOCK "windows_host_wine;x_display" TIMEOUT 360)
else()
  message(WARNING "Windows installer test skipped: makensis not found "
                  "(scripts/packages/windows-host.txt lists the packages)")
endif()
