# The Windows version information of the three programs, from one template: sets variable to a
# resource script, written into the current build folder, that gives PROGRAM.exe the project's
# version and the description DESCRIPTION, as Explorer's properties and Task Manager show them.
function(velmora_version_info variable)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PROGRAM;DESCRIPTION" "")
  set(program ${arg_PROGRAM})
  set(description ${arg_DESCRIPTION})
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${program}-version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/VersionInfo.rc.in ${script} @ONLY)
  set(${variable} ${script} PARENT_SCOPE)
endfunction()
