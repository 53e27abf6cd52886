# Cross-building the Windows program on Debian with its mingw-w64 compiler (the posix threading
# variant, which the standard library's threads need):
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=platform/win32/toolchain.cmake
# Test programs run under Wine (wine64), when it is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VORANKA_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VORANKA_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VORANKA_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VORANKA_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VORANKA_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(VORANKA_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(VORANKA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VORANKA_WINE})
endif()
