# libxlsxwriter, which writes the workbook reports: built for this build's target from Debian's
# own source package (which .ci/install-deps unpacks in VELMORA_XLSXWRITER_SOURCE), not taken
# from libxlsxwriter-dev, which Debian builds without the library's own number formatting: that
# one writes each double in C's "%.16G", not always the same double once read back, and with a
# decimal comma in a locale that has one. Built static (no runtime dependency), with its dtoa
# (locale-independent, exact), its bundled minizip and the target's zlib: zlib1g-dev, or
# libz-mingw-w64-dev for Windows. The parts it is built from are copied into the build folder
# and patched there (xlsxwriter-names.patch): its temporary files go only to the folder it is
# given, never to the system's, and on Windows every name it opens is taken as UTF-8, as the
# library promises, which its MinGW build otherwise opens in the ANSI code page; and
# (xlsxwriter-level.patch) it compresses at zlib's level 4, which makes a workbook of many rows
# in a third of the time of the default level, a tenth larger. Gives the imported target
# xlsxwriter.
set(VELMORA_XLSXWRITER_SOURCE /usr/src/libxlsxwriter CACHE PATH
    "Debian's libxlsxwriter source package, unpacked (.ci/install-deps does it)")
if(NOT EXISTS ${VELMORA_XLSXWRITER_SOURCE}/include/xlsxwriter.h)
  message(FATAL_ERROR "No libxlsxwriter sources in ${VELMORA_XLSXWRITER_SOURCE}: run "
                      ".ci/install-deps, which fetches them with apt-get source libxlsxwriter")
endif()
find_package(ZLIB REQUIRED)

include(ExternalProject)
set(xlsxwriter_build ${PROJECT_BINARY_DIR}/xlsxwriter)
set(xlsxwriter_library
    ${xlsxwriter_build}/build/${CMAKE_STATIC_LIBRARY_PREFIX}xlsxwriter${CMAKE_STATIC_LIBRARY_SUFFIX})
set(xlsxwriter_arguments
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON
    -DUSE_DTOA_LIBRARY=ON -DUSE_SYSTEM_MINIZIP=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF
    -DZLIB_INCLUDE_DIR=${ZLIB_INCLUDE_DIRS} -DZLIB_LIBRARY=${ZLIB_LIBRARIES}
    # Not our code: its own warnings are not ours to fail on.
    -DCMAKE_C_FLAGS=-w -DCMAKE_COMPILE_WARNING_AS_ERROR=OFF)
if(CMAKE_TOOLCHAIN_FILE)
  list(APPEND xlsxwriter_arguments -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE})
endif()
set(xlsxwriter_copy)
foreach(part CMakeLists.txt cmake dev/release include src third_party)
  set(copy copy_directory)
  if(part STREQUAL "CMakeLists.txt")
    set(copy copy)
  endif()
  list(APPEND xlsxwriter_copy COMMAND ${CMAKE_COMMAND} -E ${copy}
       ${VELMORA_XLSXWRITER_SOURCE}/${part} <SOURCE_DIR>/${part})
endforeach()
set(xlsxwriter_names_patch ${CMAKE_CURRENT_LIST_DIR}/xlsxwriter-names.patch)
set(xlsxwriter_level_patch ${CMAKE_CURRENT_LIST_DIR}/xlsxwriter-level.patch)
ExternalProject_Add(xlsxwriter_sources
  SOURCE_DIR ${xlsxwriter_build}/source
  BINARY_DIR ${xlsxwriter_build}/build
  DOWNLOAD_COMMAND ${CMAKE_COMMAND} -E rm -rf <SOURCE_DIR> ${xlsxwriter_copy}
  PATCH_COMMAND patch -p1 -s -d <SOURCE_DIR> -i ${xlsxwriter_names_patch}
        COMMAND patch -p1 -s -d <SOURCE_DIR> -i ${xlsxwriter_level_patch}
  CMAKE_ARGS ${xlsxwriter_arguments}
  CMAKE_GENERATOR ${CMAKE_GENERATOR}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target xlsxwriter
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${xlsxwriter_library})
# A changed patch makes the library anew.
ExternalProject_Add_StepDependencies(xlsxwriter_sources download ${xlsxwriter_names_patch}
                                     ${xlsxwriter_level_patch})

add_library(xlsxwriter STATIC IMPORTED GLOBAL)
set_target_properties(xlsxwriter PROPERTIES IMPORTED_LOCATION ${xlsxwriter_library})
# The library's headers are system headers to us: no lint nor warnings of ours on them.
file(MAKE_DIRECTORY ${xlsxwriter_build}/source/include)
target_include_directories(xlsxwriter SYSTEM INTERFACE ${xlsxwriter_build}/source/include)
target_link_libraries(xlsxwriter INTERFACE ZLIB::ZLIB)
add_dependencies(xlsxwriter xlsxwriter_sources)
