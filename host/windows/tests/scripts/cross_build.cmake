# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds the Windows host's cross project (cmake -P with SOURCE_DIR, BINARY_DIR,
# TOOLCHAIN_FILE and optionally COMPILER_LAUNCHER).
set(launcher_arguments)
if(COMPILER_LAUNCHER)
  set(launcher_arguments -DCMAKE_CXX_COMPILER_LAUNCHER=${COMPILER_LAUNCHER}
                         -DCMAKE_C_COMPILER_LAUNCHER=${COMPILER_LAUNCHER})
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -G Ninja
          --toolchain ${TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=RelWithDebInfo ${launcher_arguments}
  RESULT_VARIABLE configure_result)
if(NOT configure_result EQUAL 0)
  message(FATAL_ERROR "configuring the Windows host's cross build failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} -j2 RESULT_VARIABLE build_result)
if(NOT build_result EQUAL 0)
  message(FATAL_ERROR "building the Windows host's cross build failed")
endif()
