# Adds the test program name and its tests; every test folder adds its programs so:
#   velmora_add_test(name SOURCES file... [LIBRARIES target...] [MAIN file] [UTF8_NAMES]
#                    [PROPERTIES property value...])
#   velmora_add_test(name QTEST SOURCES file... [LIBRARIES target...] [FUNCTIONS function...])
# A GoogleTest program gives a test for each case, listed when ctest starts (under Wine in the
# cross build). MAIN is its own main function instead of GoogleTest's; UTF8_NAMES gives it on
# Windows the batch tool's manifest, so that its narrow file names are UTF-8 as velmora's are;
# PROPERTIES apply to each of its tests. A QTEST program runs on Qt's offscreen platform, and
# again on the xcb platform of the bare Xvfb display: a process for each listed function, or
# else the whole class in one.
function(velmora_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "QTEST;UTF8_NAMES" "MAIN"
                        "SOURCES;LIBRARIES;FUNCTIONS;PROPERTIES")
  add_executable(${name} ${arg_SOURCES} ${arg_MAIN})
  velmora_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  if(arg_QTEST)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE Qt6::Widgets Qt6::Test)
    if(arg_FUNCTIONS)
      foreach(function IN LISTS arg_FUNCTIONS)
        velmora_add_qtest_run(${name}.${function} ${name} 60 ${function})
      endforeach()
    else()
      velmora_add_qtest_run(${name} ${name} 120)
    endif()
    return()
  endif()
  if(arg_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  if(WIN32 AND arg_UTF8_NAMES)
    set(manifest ${VELMORA_TEST_SUPPORT}/Utf8CodePage.rc)
    target_sources(${name} PRIVATE ${manifest})
    set_source_files_properties(${manifest} PROPERTIES
                                OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/velmora/velmora.manifest)
  endif()
  set(properties "")
  if(arg_PROPERTIES)
    set(properties PROPERTIES ${arg_PROPERTIES})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 NO_PRETTY_VALUES ${properties})
endfunction()

set(VELMORA_TEST_SUPPORT ${CMAKE_CURRENT_LIST_DIR})

# One run of the QTest program, with arguments: test on Qt's offscreen platform, and
# xvfb.xcb.test on the xcb platform of the bare Xvfb display.
function(velmora_add_qtest_run test program timeout)
  add_test(NAME ${test} COMMAND ${program} ${ARGN})
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                       TIMEOUT ${timeout})
  velmora_add_display_test(xvfb.xcb.${test} bare ON_XCB $<TARGET_FILE:${program}> ${ARGN})
endfunction()

# Gives target the independent reader of workbooks: Debian's Python, which has openpyxl
# (python3-openpyxl), and the scripts that print a workbook, the rows of its sheets, its
# summary set against a summary's text and the ranges of its charts.
function(velmora_workbook_reader target)
  find_program(VELMORA_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  target_compile_definitions(${target} PRIVATE
      PYTHON_WITH_OPENPYXL="${VELMORA_DEBIAN_PYTHON}"
      WORKBOOK_READER="${PROJECT_SOURCE_DIR}/tests/cli/read_workbook.py"
      SHEET_ROWS="${PROJECT_SOURCE_DIR}/tests/cli/sheet_rows.py"
      SUMMARY_SHEET="${PROJECT_SOURCE_DIR}/tests/cli/summary_sheet.py"
      CHART_RANGES="${PROJECT_SOURCE_DIR}/tests/cli/chart_ranges.py")
endfunction()
