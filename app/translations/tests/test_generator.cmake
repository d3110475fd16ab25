# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the catalogue generator on small tables: every character of a text must reach the C++
# literal unchanged (or escaped), and a malformed table must stop the build with its line.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(failures 0)

# Runs the generator on table; sets result and output in the caller's scope.
function(generate name table)
  file(WRITE "${WORK_DIR}/${name}.tsv" "${table}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DCATALOGUE=${WORK_DIR}/${name}.tsv -DTEMPLATE_DIR=${TEMPLATE_DIR}
            -DOUTPUT_DIR=${WORK_DIR}/${name} -P ${GENERATOR}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(result ${code} PARENT_SCOPE)
  set(output "${out}" PARENT_SCOPE)
endfunction()

# check(<what> <condition>...): reports whether the condition holds.
macro(check what)
  if(${ARGN})
    message(STATUS "PASS: ${what}")
  else()
    message(SEND_ERROR "FAIL: ${what}")
    math(EXPR failures "${failures} + 1")
  endif()
endmacro()

set(header "key\ten\tja\tes\n")
set(greeting "top_greeting\t\"Hi {name}!\"\t\"{name}\"\t\"¡{name} ;\"\n")

# Characters that CMake lists or C++ literals treat specially, spaces at both ends, an empty
# text, Windows line ends.
generate(special
  "# a comment\r\n${header}${greeting}odd_text\t\" a;b [c] \\\\d \\\"e\\\" \"\t\"\"\t\"ñ;\"\r\n")
check("a table with special characters generates (${output})" "${result}" STREQUAL "0")
file(READ "${WORK_DIR}/special/mirlo/translations/strings.g.cpp" source)
string(FIND "${source}" "u\" a;b [c] \\\\\\\\d \\\\\\\"e\\\\\\\" \"," at)
check("semicolons, brackets, backslashes and quotes are kept and escaped" NOT at EQUAL -1)
string(FIND "${source}" "u\"ñ;\"," at)
check("the Spanish text is kept after the empty Japanese one" NOT at EQUAL -1)
string(FIND "${source}" "u\"\"," at)
check("an empty text stays empty" NOT at EQUAL -1)
string(FIND "${source}" "u\"¡\",\n  u\" ;\"," at)
check("the greeting is split around {name}" NOT at EQUAL -1)
file(READ "${WORK_DIR}/special/mirlo/translations/strings.g.h" header_text)
string(FIND "${header_text}" "Q_PROPERTY(QString odd_text READ odd_text CONSTANT)" at)
check("each key has its constant property" NOT at EQUAL -1)

generate(missing_field "${header}${greeting}short\t\"a\"\t\"b\"\n")
check("a row with a missing text is refused" NOT "${result}" STREQUAL "0")
string(FIND "${output}" "missing_field.tsv:3:" at)
check("the refusal names the line" NOT at EQUAL -1)

generate(unquoted "${header}${greeting}plain\tAccept \t\"b\"\t\"c\"\n")
check("an unquoted text is refused" NOT "${result}" STREQUAL "0")

generate(duplicate "${header}${greeting}twice\t\"a\"\t\"b\"\t\"c\"\ntwice\t\"a\"\t\"b\"\t\"c\"\n")
check("a key given twice is refused" NOT "${result}" STREQUAL "0")

generate(no_greeting "${header}alone\t\"a\"\t\"b\"\t\"c\"\n")
check("a table without top_greeting is refused" NOT "${result}" STREQUAL "0")

generate(bad_greeting "${header}top_greeting\t\"Hi\"\t\"{name}\"\t\"{name}\"\n")
check("a greeting without {name} is refused" NOT "${result}" STREQUAL "0")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} generator check(s) failed")
endif()
