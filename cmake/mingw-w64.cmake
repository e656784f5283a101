# Cross build for Windows with Debian's mingw-w64 (posix thread model, which has std::thread and
# std::mutex), run under Wine: for 64-bit Windows (x86_64) unless the toolchain file that
# includes this one has set MINGW_W64_TARGET first (i686, for 32-bit Windows:
# mingw-w64-i686.cmake). Every program is linked statically, so that it needs no DLL beyond
# Windows' own.
if(NOT DEFINED MINGW_W64_TARGET)
  set(MINGW_W64_TARGET x86_64)
endif()
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${MINGW_W64_TARGET})

set(CMAKE_C_COMPILER ${MINGW_W64_TARGET}-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_W64_TARGET}-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_W64_TARGET}-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_W64_TARGET}-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(ZLIB_USE_STATIC_LIBS ON) # libz.a of libz-mingw-w64-dev, not its DLL's import library

# Tests and test discovery run the programs under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/run-under-wine.sh)
