# SPDX-License-Identifier: GPL-3.0-or-later
# libFuzzer targets, clang only (the clang preset): each runs for 60 s in the suite from its
# committed seed corpus, into a scratch corpus in the build tree so that the seeds stay as
# committed. The code under test is compiled into the target, so that the fuzzer sees its
# branches.
#   mirlo_fuzz_target(NAME CORPUS folder... SOURCES source... [LIBRARIES library...]
#                     [OPTIONS libfuzzer-flag...])
# builds fuzz_NAME from fuzz_NAME.cpp and the sources, and registers the test fuzz.NAME; the
# options come after the defaults, so they may set another memory limit.
include_guard(GLOBAL)
set(fuzz_run_seconds 60 CACHE STRING "How long each fuzz target runs in the suite")

function(mirlo_fuzz_target name)
  cmake_parse_arguments(PARSE_ARGV 1 fuzz "" "" "CORPUS;SOURCES;LIBRARIES;OPTIONS")
  set(sanitizers -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)
  add_executable(fuzz_${name} fuzz_${name}.cpp ${fuzz_SOURCES})
  target_compile_options(fuzz_${name} PRIVATE ${sanitizers})
  target_link_options(fuzz_${name} PRIVATE ${sanitizers})
  target_link_libraries(fuzz_${name} PRIVATE ${fuzz_LIBRARIES})
  set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/corpus-${name})
  list(JOIN fuzz_OPTIONS " " options)
  list(JOIN fuzz_CORPUS "' '" seeds)
  add_test(NAME fuzz.${name}
    COMMAND sh -c "rm -rf '${scratch}' && mkdir -p '${scratch}' && exec '$<TARGET_FILE:fuzz_${name}>' -max_total_time=${fuzz_run_seconds} -rss_limit_mb=2048 ${options} -print_final_stats=1 '${scratch}' '${seeds}'")
  set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 300
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()
