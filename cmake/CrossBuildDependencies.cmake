# The libraries of a cross build for Windows, which Debian ships as sources or headers for the
# build machine only.

# CLI11 is header-only. Its headers are reached through a folder of their own: the build
# machine's /usr/include on the include path would hide mingw-w64's C library headers.
find_path(CLI11_HEADERS CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(cli11_folder ${PROJECT_BINARY_DIR}/cli11)
file(MAKE_DIRECTORY ${cli11_folder})
file(CREATE_LINK ${CLI11_HEADERS}/CLI ${cli11_folder}/CLI SYMBOLIC)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${cli11_folder})

# GoogleTest, built from Debian's sources with the cross compiler (targets GTest::gtest and
# the like). The tests are listed when ctest starts, so that the build runs nothing under Wine.
if(BUILD_TESTING)
  set(INSTALL_GTEST OFF)
  add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
endif()
