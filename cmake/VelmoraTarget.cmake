# Settings every target of the project shares: C++20 and the project root on the include path
# (so "Corvell/Data.h" names one file everywhere). The warnings come from the presets.
function(velmora_target_defaults target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# The same for the few programs in plain C: C17 and the same warnings.
function(velmora_c_target_defaults target)
  target_compile_features(${target} PRIVATE c_std_17)
  set_target_properties(${target} PROPERTIES C_EXTENSIONS OFF)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()
