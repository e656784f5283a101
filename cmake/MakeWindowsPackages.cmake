# Run by cpack's External generator once the package's files are staged in the folder
# CPACK_PACKAGE_FILE_NAME: makes the zip of that folder and the MSI of its files
# (VelmoraMsi.cmake, for the architecture of the build), both from the one staged copy, so that
# they hold the same bytes (strip stamps each copy it makes with the time).
set(zip ${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.zip)
set(msi ${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.msi)
file(RELATIVE_PATH staged ${CPACK_TOPLEVEL_DIRECTORY} ${CPACK_TEMPORARY_DIRECTORY})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${staged}
                WORKING_DIRECTORY ${CPACK_TOPLEVEL_DIRECTORY} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not make ${zip}")
endif()
# The programs that configuring found, so that packaging uses the same.
set(VELMORA_WIXL ${CPACK_VELMORA_WIXL})
set(VELMORA_MSIBUILD ${CPACK_VELMORA_MSIBUILD})
include(${CMAKE_CURRENT_LIST_DIR}/VelmoraMsi.cmake)
velmora_msi(OUTPUT ${msi} ARCH ${CPACK_VELMORA_MSI_ARCH} VERSION ${CPACK_PACKAGE_VERSION}
            STAGED ${CPACK_TEMPORARY_DIRECTORY} ICON ${CPACK_VELMORA_ICON})
set(CPACK_EXTERNAL_BUILT_PACKAGES ${zip} ${msi})
