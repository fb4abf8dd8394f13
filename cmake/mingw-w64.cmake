# Cross build for 64-bit Windows with Debian's mingw-w64 compilers:
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
#
# The -posix compilers are the ones whose libstdc++ has std::thread and
# std::mutex (GoogleTest needs them). Everything is linked statically, so
# swatcher.exe needs no DLL beside it. Tests run under Wine through
# tests/wine/wine-run.sh; see that script for the Wine prefix it uses.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SWATCHER_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SWATCHER_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SWATCHER_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${SWATCHER_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${SWATCHER_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/wine/wine-run.sh)
