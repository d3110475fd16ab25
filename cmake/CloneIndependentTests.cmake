# SPDX-License-Identifier: GPL-3.0-or-later
# Qt Test puts the build folder's absolute path into every test program's main (QTEST_MAIN
# passes QT_TESTCASE_BUILDDIR to QTest::setMainSourcePath), so the compiler cache misses every
# test program in a clone at another path. That path only serves QFINDTESTDATA, which no test
# here uses: every executable gets the current folder instead.
function(mirlo_tests_independent_of_the_clone_path directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      set_target_properties(${target} PROPERTIES QT_TESTCASE_BUILDDIR ".")
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    mirlo_tests_independent_of_the_clone_path(${subdirectory})
  endforeach()
endfunction()
