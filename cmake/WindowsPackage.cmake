# The Windows packages, both of one folder: the programs, README.txt for Windows users,
# LICENSE.txt and the sample files in samples\, all text with CR LF line ends (which Notepad on
# Windows 7 needs). `cpack` stages the folder and, through its External generator, makes the
# zip and the MSI of it (cmake/MakeWindowsPackages.cmake).
set(windows_text ${PROJECT_BINARY_DIR}/windows-text)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt ${windows_text}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${windows_text}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
file(GLOB samples RELATIVE ${PROJECT_SOURCE_DIR}/docs/samples
     CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/samples/*.txt)
foreach(sample IN LISTS samples)
  configure_file(${PROJECT_SOURCE_DIR}/docs/samples/${sample} ${windows_text}/samples/${sample}
                 @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${windows_text}/samples/${sample} DESTINATION samples)
endforeach()
install(FILES ${windows_text}/README.txt ${windows_text}/LICENSE.txt DESTINATION .)

find_program(WIXL wixl REQUIRED)
set(CPACK_GENERATOR External)
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES ON)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/MakeWindowsPackages.cmake)
set(CPACK_VELMORA_WIXL ${WIXL})
set(CPACK_VELMORA_WXS ${PROJECT_SOURCE_DIR}/packaging/windows/Velmora.wxs)
set(CPACK_VELMORA_ICON ${PROJECT_BINARY_DIR}/Corvell/icon/MAINICON.ico) # the product's: Corvell's
include(CPack)
