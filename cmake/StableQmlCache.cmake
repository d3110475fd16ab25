# SPDX-License-Identifier: GPL-3.0-or-later
# qmlcachegen (Qt 6.4) declares the registers of each function it compiles to C++ in the order of
# a hash keyed by pointers, so the same QML file gives its declarations in another order from one
# run to the next and from one clone path to another. The compiler cache then misses the file and,
# in a unity build, every source compiled in the same unit. Their order means nothing (they have
# no initialisers): each file is sorted right after qmlcachegen writes it.
#   mirlo_stable_qml_cache(target)   after qt_add_qml_module(target ...), in the same folder
function(mirlo_stable_qml_cache target)
  set(sorter ${PROJECT_SOURCE_DIR}/cmake/sort_qml_cache_registers.cmake)
  get_target_property(sources ${target} SOURCES)
  set(compiled_qml 0)
  foreach(source IN LISTS sources)
    if(source MATCHES "/\\.rcc/qmlcache/.+_qml\\.cpp$")
      add_custom_command(OUTPUT ${source} APPEND
        COMMAND ${CMAKE_COMMAND} -DFILE=${source} -P ${sorter}
        DEPENDS ${sorter})
      math(EXPR compiled_qml "${compiled_qml} + 1")
    endif()
  endforeach()
  if(compiled_qml EQUAL 0)
    message(FATAL_ERROR "mirlo_stable_qml_cache(${target}): no file from qmlcachegen among its sources")
  endif()
endfunction()
