# cppcheck on every C and C++ file as it is compiled, when VELMORA_CPPCHECK is on (the lint,
# fuzz and Windows presets), in the configuration being built. It reads no system header, so it
# is told what the compiler would: for mingw-w64 the predefined _WIN32 and the size of a
# pointer; for Qt the revision of Qt 6's moc, which moc's output checks.
option(VELMORA_CPPCHECK "Run cppcheck on each C and C++ file as it is compiled" OFF)
if(VELMORA_CPPCHECK)
  set(cppcheck cppcheck --quiet --enable=warning,performance,portability --inline-suppr
      --error-exitcode=1 --suppress=missingIncludeSystem)
  set(cxx_libraries --library=googletest)
  set(platform "")
  if(WIN32)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
      set(platform --library=windows --platform=win64 -D_WIN32)
    else()
      set(platform --library=windows --platform=win32W -D_WIN32)
    endif()
  else()
    list(APPEND cxx_libraries --library=qt -DQ_MOC_OUTPUT_REVISION=68)
  endif()
  set(CMAKE_CXX_CPPCHECK ${cppcheck} --std=c++20 ${cxx_libraries} ${platform})
  set(CMAKE_C_CPPCHECK ${cppcheck} --std=c11 ${platform})
endif()
