# SPDX-License-Identifier: GPL-3.0-or-later
# Sorts the register declarations that open each function of a C++ file written by qmlcachegen.
# Run as a script right after qmlcachegen:
#   cmake -DFILE=<the generated .cpp> -P sort_qml_cache_registers.cmake
# See StableQmlCache.cmake for why.
#
# Each compiled function starts with "Q_UNUSED(argumentsPtr)" and then one line per register,
# "<type> r<block>_<index>;", without an initialiser, so any order of them means the same.
# The file is handled with string operations: its code is full of ";" and "[", which CMake
# lists would split or swallow. Only the declaration lines, which hold neither, become a list.

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED FILE)
  message(FATAL_ERROR "sort_qml_cache_registers.cmake needs -DFILE=...")
endif()

set(function_start "Q_UNUSED(argumentsPtr)\n")
set(declaration "[A-Za-z_][A-Za-z0-9_:<>, *&]*[ *&]r[0-9]+_[0-9]+;\n")

file(READ "${FILE}" rest)
set(sorted_text "")
string(LENGTH "${function_start}" start_length)
while(TRUE)
  string(FIND "${rest}" "${function_start}" at)
  if(at EQUAL -1)
    break()
  endif()
  math(EXPR body "${at} + ${start_length}")
  string(SUBSTRING "${rest}" 0 ${body} head)
  string(APPEND sorted_text "${head}")
  string(SUBSTRING "${rest}" ${body} -1 rest)
  string(REGEX MATCH "^(${declaration})+" run "${rest}")
  if(run STREQUAL "")
    continue()
  endif()
  string(LENGTH "${run}" run_length)
  string(SUBSTRING "${rest}" ${run_length} -1 rest)
  string(REGEX REPLACE ";\n$" "" lines "${run}")
  string(REPLACE ";\n" ";" lines "${lines}")
  list(SORT lines)
  list(JOIN lines ";\n" run)
  string(APPEND sorted_text "${run};\n")
endwhile()
string(APPEND sorted_text "${rest}")
file(WRITE "${FILE}" "${sorted_text}")
