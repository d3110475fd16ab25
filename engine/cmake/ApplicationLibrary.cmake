# SPDX-License-Identifier: GPL-3.0-or-later
# Where the application library and its assets go in the staged layout, which is the installed
# one: the host executable in the stage folder and beside it
#   data/app.so     the application library
#   data/assets/    the assets folder (see mirlo/app_interface.h)
# The engine resolves these paths against the executable's folder at run time.
set(MIRLO_DATA_DIR ${MIRLO_STAGE_DIR}/data CACHE INTERNAL "Staged data folder beside the host")
set(MIRLO_ASSETS_DIR ${MIRLO_DATA_DIR}/assets CACHE INTERNAL "Staged assets folder")
file(MAKE_DIRECTORY ${MIRLO_ASSETS_DIR})

# Makes <target> (a SHARED library) the application library: written as data/app.so on every
# platform, and built whenever the host is.
function(mirlo_stage_application_library target)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME app
    SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${MIRLO_DATA_DIR}
    RUNTIME_OUTPUT_DIRECTORY ${MIRLO_DATA_DIR})
  set_property(GLOBAL PROPERTY MIRLO_APPLICATION_LIBRARY ${target})
endfunction()
