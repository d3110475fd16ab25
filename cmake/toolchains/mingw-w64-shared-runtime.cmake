# SPDX-License-Identifier: GPL-3.0-or-later
# mingw-w64 for programs and libraries that ship beside Qt for Windows: Qt's DLLs use the GCC
# runtime DLLs (libstdc++-6, libgcc_s_seh-1, libwinpthread-1), so everything loaded into the same
# process must use them too: one C++ runtime, one set of exception tables.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
set(CMAKE_EXE_LINKER_FLAGS_INIT "")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "")
