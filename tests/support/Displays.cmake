# The X displays of the tests on a real X server, label xvfb: the desktop programs driven from
# outside (tests/x11) and the Qt test programs once more on Qt's xcb platform (tests/qt).
# Fixtures start Xvfb on free displays, one bare and one with openbox; the tests of one display
# take turns, as they share its keyboard focus.
find_program(PYTHON3_PROGRAM python3 REQUIRED)
set(python ${PYTHON3_PROGRAM} -B) # -B: no byte-code caches left in the source tree
foreach(tool Xvfb xdotool xprop openbox wmctrl)
  find_program(${tool}_PROGRAM ${tool} REQUIRED)
endforeach()
set(x_display ${PROJECT_SOURCE_DIR}/cmake/x-display.sh)
set(xserver ${PROJECT_SOURCE_DIR}/tests/x11/xserver.py) # runs programs on a display
set(display_states ${CMAKE_CURRENT_BINARY_DIR})
set(displays bare openbox)
set(bare_options "")
set(openbox_options --window-manager)

foreach(display IN LISTS displays)
  set(state ${display_states}/${display}.display)
  add_test(NAME xvfb.${display}.start
           COMMAND ${x_display} start ${state} ${${display}_options})
  add_test(NAME xvfb.${display}.stop COMMAND ${x_display} stop ${state})
  set_tests_properties(xvfb.${display}.start PROPERTIES FIXTURES_SETUP display_${display}
                       LABELS xvfb)
  set_tests_properties(xvfb.${display}.stop PROPERTIES FIXTURES_CLEANUP display_${display}
                       LABELS xvfb)
endforeach()

# Adds test name, which runs command on display (bare or openbox); with ON_XCB, command runs as
# a Qt program on that display's xcb platform.
function(velmora_add_display_test name display)
  cmake_parse_arguments(PARSE_ARGV 2 arg "ON_XCB" "" "")
  set(command ${arg_UNPARSED_ARGUMENTS})
  if(arg_ON_XCB)
    set(command ${python} ${xserver} run ${display_states}/${display}.display -- ${command})
  endif()
  add_test(NAME ${name} COMMAND ${command})
  set_tests_properties(${name} PROPERTIES LABELS xvfb TIMEOUT 120
                       FIXTURES_REQUIRED display_${display} RESOURCE_LOCK display_${display})
endfunction()
