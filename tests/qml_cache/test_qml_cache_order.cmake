# SPDX-License-Identifier: GPL-3.0-or-later
# The sorter puts qmlcachegen's register declarations in one order and leaves every other line
# where it was, and the build ran it on each file qmlcachegen wrote for the application.
#   cmake -DSORTER=<sort_qml_cache_registers.cmake> -DFIXTURES=<dir> -DQML_CACHE_DIR=<dir>
#         -DWORK_DIR=<dir> -P test_qml_cache_order.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

# Copies file into the work folder, sorts the copy and sets sorted to its text.
function(sort_copy file)
  get_filename_component(name "${file}" NAME)
  file(COPY_FILE "${file}" "${WORK_DIR}/${name}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DFILE=${WORK_DIR}/${name} -P ${SORTER}
                  RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the sorter failed on ${file}")
  endif()
  file(READ "${WORK_DIR}/${name}" text)
  set(sorted "${text}" PARENT_SCOPE)
endfunction()

# The fixture's registers in other orders, as other runs of qmlcachegen give them.
file(READ "${FIXTURES}/sorted_output.cpp" expected)
string(REPLACE "QObject *r2_1;\nQVariant r7_1;\nbool r2_2;\n" "bool r2_2;\nQObject *r2_1;\nQVariant r7_1;\n"
       shuffled "${expected}")
string(REPLACE "QObject *r2_1;\nQUrl r2_2;\n" "QUrl r2_2;\nQObject *r2_1;\n" shuffled "${shuffled}")
if(shuffled STREQUAL expected)
  message(FATAL_ERROR "the fixture no longer holds the declarations this test reorders")
endif()
file(WRITE "${WORK_DIR}/input/shuffled_output.cpp" "${shuffled}")
sort_copy("${WORK_DIR}/input/shuffled_output.cpp")
if(NOT sorted STREQUAL expected)
  message(SEND_ERROR "the reordered fixture sorted differs from sorted_output.cpp:\n${sorted}")
endif()

file(GLOB generated "${QML_CACHE_DIR}/*_qml.cpp")
if(NOT generated)
  message(FATAL_ERROR "no file from qmlcachegen in ${QML_CACHE_DIR}")
endif()
foreach(file IN LISTS generated)
  file(READ "${file}" built)
  sort_copy("${file}")
  if(NOT sorted STREQUAL built)
    message(SEND_ERROR "${file} was built with its registers unsorted")
  endif()
endforeach()
