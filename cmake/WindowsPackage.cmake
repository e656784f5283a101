# The Windows packages, both of one folder: the programs, README.txt for Windows users,
# LICENSE.txt and the sample files in samples\, all text with CR LF line ends (which Notepad on
# Windows 7 needs). `cpack` stages the folder and, through its External generator, makes the
# zip and the MSI of it (cmake/MakeWindowsPackages.cmake).
set(windows_text ${PROJECT_BINARY_DIR}/windows-text)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt ${windows_text}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
# LICENSE.txt ends with the notices of the libraries built into the programs: libxlsxwriter
# (with those of the parts it bundles) and zlib.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE velmora_license)
file(READ ${VELMORA_XLSXWRITER_SOURCE}/License.txt xlsxwriter_license)
file(READ ${PROJECT_SOURCE_DIR}/packaging/windows/zlib-notice.txt zlib_notice)
file(WRITE ${windows_text}/LICENSE.in
     "${velmora_license}\n\nThe programs include the following libraries, under their own "
     "licences.\n\n----- libxlsxwriter -----\n\n${xlsxwriter_license}\n\n----- zlib -----\n\n"
     "${zlib_notice}")
configure_file(${windows_text}/LICENSE.in ${windows_text}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
file(GLOB samples RELATIVE ${PROJECT_SOURCE_DIR}/docs/samples
     CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/samples/*.txt)
foreach(sample IN LISTS samples)
  configure_file(${PROJECT_SOURCE_DIR}/docs/samples/${sample} ${windows_text}/samples/${sample}
                 @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${windows_text}/samples/${sample} DESTINATION samples)
endforeach()
install(FILES ${windows_text}/README.txt ${windows_text}/LICENSE.txt DESTINATION .)

# The packages of 64-bit Windows are named win64 and their MSI is of the architecture x64;
# those of 32-bit Windows (the windows-x86 preset) win32 and x86.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(CPACK_VELMORA_MSI_ARCH x64)
  set(windows_package_suffix win64)
else()
  set(CPACK_VELMORA_MSI_ARCH x86)
  set(windows_package_suffix win32)
endif()
# What the MSI is built with (cmake/VelmoraMsi.cmake), looked for at configure time.
find_program(VELMORA_WIXL wixl REQUIRED)
find_program(VELMORA_MSIBUILD msibuild REQUIRED)
set(CPACK_GENERATOR External)
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-${windows_package_suffix})
set(CPACK_STRIP_FILES ON)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/MakeWindowsPackages.cmake)
set(CPACK_VELMORA_WIXL ${VELMORA_WIXL})
set(CPACK_VELMORA_MSIBUILD ${VELMORA_MSIBUILD})
set(CPACK_VELMORA_ICON ${PROJECT_BINARY_DIR}/Corvell/icon/MAINICON.ico) # the product's: Corvell's
include(CPack)
