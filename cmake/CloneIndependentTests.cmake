# SPDX-License-Identifier: GPL-3.0-or-later
# Qt Test gives every target that links it the absolute paths of the target's build and source
# folders (QT_TESTCASE_BUILDDIR, QT_TESTCASE_SOURCEDIR: QTEST_MAIN hands them to
# QTest::setMainSourcePath), so the compiler cache misses every test source in a clone at another
# path. They only serve QFINDTESTDATA, which no test here uses: the build folder becomes the
# current one and the source folder is left out (the header's default then applies).
function(mirlo_tests_independent_of_the_clone_path)
  if(TARGET Qt6::Test)
    set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS
      QT_TESTLIB_LIB "QT_TESTCASE_BUILDDIR=\".\"")
  endif()
endfunction()

# Hands paths to tests in their environment instead of compiling them in (see
# common/testing/mirlo/testing/test_path.h):
#   mirlo_test_paths(TESTS test... PATHS NAME=path...)
# Generator expressions ($<TARGET_FILE:...>) may be used in the paths.
function(mirlo_test_paths)
  cmake_parse_arguments(ARG "" "" "TESTS;PATHS" ${ARGN})
  foreach(test IN LISTS ARG_TESTS)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ${ARG_PATHS})
  endforeach()
endfunction()
