# Run by cpack's External generator once the package's files are staged in the folder
# CPACK_PACKAGE_FILE_NAME: makes the zip of that folder and the MSI of its files (wixl, from
# msitools), both from the one staged copy, so that they hold the same bytes (strip stamps
# each copy it makes with the time). wixl takes no absolute file names: it runs in the folder
# above the staged one, with the icon copied there.
set(zip ${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.zip)
set(msi ${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.msi)
file(RELATIVE_PATH staged ${CPACK_TOPLEVEL_DIRECTORY} ${CPACK_TEMPORARY_DIRECTORY})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${staged}
                WORKING_DIRECTORY ${CPACK_TOPLEVEL_DIRECTORY} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not make ${zip}")
endif()
file(COPY_FILE ${CPACK_VELMORA_ICON} ${CPACK_TOPLEVEL_DIRECTORY}/velmora.ico)
execute_process(
  COMMAND ${CPACK_VELMORA_WIXL} --arch x64 --output ${msi} --define Version=${CPACK_PACKAGE_VERSION}
          --define Staged=${staged} --define Icon=velmora.ico ${CPACK_VELMORA_WXS}
  WORKING_DIRECTORY ${CPACK_TOPLEVEL_DIRECTORY} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "wixl could not build ${msi} from ${CPACK_VELMORA_WXS}")
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES ${zip} ${msi})
