# Cross build for 32-bit Windows with Debian's mingw-w64 for i686 (g++-mingw-w64-i686-posix),
# run under Wine's 32-bit side (wine32), in the same prefix as the 64-bit programs: the
# windows-x86 preset. Everything else as in mingw-w64.cmake.
set(MINGW_W64_TARGET i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
