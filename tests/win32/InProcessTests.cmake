# Win32 window tests: each test runs a program's entry function in a process of its own under
# Wine, on the display in DISPLAY, driving the real windows from a second thread. They press
# keys into the active window, so they run one at a time.
function(velmora_add_window_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
  add_executable(${name} ${arg_SOURCES} win32/WindowTestMain.cpp)
  velmora_target_defaults(${name})
  target_compile_definitions(${name} PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                             _WIN32_WINNT=0x0A00 WINVER=0x0A00)
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest comctl32)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30
                       PROPERTIES TIMEOUT 60 RESOURCE_LOCK windows_desktop LABELS windows_desktop)
endfunction()

velmora_add_window_test(corvell_window_test SOURCES win32/CorvellWindowTest.cpp
                        LIBRARIES corvell_form)
velmora_add_window_test(mistrel_window_test SOURCES win32/MistrelWindowTest.cpp
                        LIBRARIES mistrel_form)
velmora_add_window_test(layout_window_test SOURCES win32/LayoutWindowTest.cpp win32/Layouts.rc
                        LIBRARIES platform)
# windres writes no list of the files it read, so they are named here.
file(GLOB test_layouts ${CMAKE_CURRENT_SOURCE_DIR}/gui/layouts/*.layout)
set_source_files_properties(win32/Layouts.rc PROPERTIES OBJECT_DEPENDS
  "${test_layouts};${PROJECT_SOURCE_DIR}/Platform/Win32/Program.manifest")
