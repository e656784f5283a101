# The libraries of a cross build for Windows, which Debian ships as sources or headers for the
# build machine only.

# GoogleTest, built from Debian's sources with the cross compiler (targets GTest::gtest and
# the like). The tests are listed when ctest starts, so that the build runs nothing under Wine.
if(BUILD_TESTING)
  set(INSTALL_GTEST OFF)
  # Not our code: it builds without our warnings and lint, no warning of its own fails the
  # build, and its headers are system headers to the tests.
  block()
    set(CMAKE_COMPILE_WARNING_AS_ERROR OFF)
    set(CMAKE_CXX_CPPCHECK "")
    string(APPEND CMAKE_CXX_FLAGS " -w")
    add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  endblock()
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
endif()
