# Settings every target of the project shares: C++20, the project root on the include path (so
# "Corvell/Data.h" names one file everywhere) and the warnings, the same with or without a
# preset. They apply to the target's own C++ files (moc's output among them), not to its
# resource scripts, nor to libraries built from others' sources, which are targets of their own.
set(VELMORA_CXX_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wformat=2 -Wundef -Wnon-virtual-dtor -Wcast-qual -Wnull-dereference)
# The same for C, which only the benchmark's yardsticks are written in.
set(VELMORA_C_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wformat=2 -Wundef -Wcast-qual -Wnull-dereference)

function(velmora_target_defaults target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE
    "$<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang>:${VELMORA_CXX_WARNINGS}>")
endfunction()

# The programs in plain C: C17 and the C warnings.
function(velmora_c_target_defaults target)
  target_compile_features(${target} PRIVATE c_std_17)
  set_target_properties(${target} PROPERTIES C_EXTENSIONS OFF)
  target_compile_options(${target} PRIVATE
    "$<$<COMPILE_LANG_AND_ID:C,GNU,Clang>:${VELMORA_C_WARNINGS}>")
endfunction()
