# Settings every target of the project shares: C++20 and the project root on the include path
# (so "Corvell/Data.h" names one file everywhere). The warnings come from the presets.
function(velmora_target_defaults target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()
