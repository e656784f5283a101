# The one place that builds Velmora's MSI, for both architectures: included by
# MakeWindowsPackages.cmake (cpack), and run as a script by .ci/test-msi for packages of other
# versions:
#
#   cmake -D OUTPUT=MSI -D ARCH=x64|x86 -D VERSION=1.2.3 -D STAGED=FOLDER -D ICON=ICO
#         [-D WXS=WXS] -P cmake/VelmoraMsi.cmake
#
# ICON is the icon of the installed programs' entry (the product's: Corvell's, made by the
# build), WXS the package's description (by default packaging/windows/Velmora.wxs).
#
# packaging/windows/Velmora.wxs describes the package; wixl (msitools) builds it from the files
# of the staged folder (the zip's), then msibuild adds the Environment table of the feature
# PathEntry, which Debian 12's wixl (0.101) cannot describe, and the version and language of
# each program's file, which wixl leaves out: without them Windows Installer takes the programs
# for unversioned files, which a repair or an upgrade compares by date.

# The namespace of the product codes (a UUID of its own, never to change): the product code of
# a package is the name-based UUID (version 5) of "Velmora VERSION ARCH" in it, so that every
# build of one version and architecture is the same product, and the two architectures two.
set(VELMORA_MSI_NAMESPACE 3B0C5C92-A2F5-412C-A9E0-1BB412138AAD)

function(velmora_msi)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "OUTPUT;ARCH;VERSION;STAGED;ICON;WXS" "")
  foreach(argument OUTPUT ARCH VERSION STAGED ICON)
    if(NOT arg_${argument})
      message(FATAL_ERROR "velmora_msi: ${argument} is missing")
    endif()
  endforeach()
  if(NOT arg_ARCH MATCHES "^(x64|x86)$")
    message(FATAL_ERROR "velmora_msi: ARCH is '${arg_ARCH}'; it must be x64 or x86")
  endif()
  if(NOT arg_WXS)
    set(arg_WXS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../packaging/windows/Velmora.wxs)
  endif()
  find_program(VELMORA_WIXL wixl REQUIRED)
  find_program(VELMORA_MSIBUILD msibuild REQUIRED)
  string(UUID product_code NAMESPACE ${VELMORA_MSI_NAMESPACE}
         NAME "Velmora ${arg_VERSION} ${arg_ARCH}" TYPE SHA1 UPPER)

  # wixl takes the files' names relative to the folder it runs in: the one above the staged
  # folder.
  get_filename_component(staged ${arg_STAGED} ABSOLUTE)
  get_filename_component(output ${arg_OUTPUT} ABSOLUTE)
  get_filename_component(icon ${arg_ICON} ABSOLUTE)
  get_filename_component(wxs ${arg_WXS} ABSOLUTE)
  get_filename_component(folder ${staged} DIRECTORY)
  get_filename_component(staged_name ${staged} NAME)
  file(RELATIVE_PATH icon ${folder} ${icon})
  # wixl writes no package into a folder that is not there, and still ends with status 0.
  get_filename_component(output_folder ${output} DIRECTORY)
  file(MAKE_DIRECTORY ${output_folder})
  file(REMOVE ${output})
  execute_process(
    COMMAND ${VELMORA_WIXL} --arch ${arg_ARCH} --output ${output}
            --define Arch=${arg_ARCH} --define Version=${arg_VERSION}
            --define ProductCode=${product_code} --define Staged=${staged_name}
            --define Icon=${icon} ${wxs}
    WORKING_DIRECTORY ${folder} RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT EXISTS ${output})
    message(FATAL_ERROR "wixl could not build ${output} from ${wxs}")
  endif()

  # The feature PathEntry: its component PathEntry appends [INSTALLDIR] to the system PATH
  # (= set, - taken off at removal, * the system's; [~]; keeps what PATH holds before it),
  # between the standard actions' usual places in the sequence.
  # (Each statement one quoted argument: the semicolon of [~]; is no list's.)
  foreach(statement
    "CREATE TABLE `Environment` (`Environment` CHAR(72) NOT NULL, `Name` CHAR(255) NOT NULL LOCALIZABLE, `Value` CHAR(255) LOCALIZABLE, `Component_` CHAR(72) NOT NULL PRIMARY KEY `Environment`)"
    "INSERT INTO `Environment` (`Environment`, `Name`, `Value`, `Component_`) VALUES ('PathEntry', '=-*PATH', '[~];[INSTALLDIR]', 'PathEntry')"
    "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('RemoveEnvironmentStrings', 3300)"
    "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('WriteEnvironmentStrings', 5200)"
    # Each program's version information says VERSION.0 (cmake/VersionInfo.rc.in), in US
    # English (1033).
    "UPDATE `File` SET `Version` = '${arg_VERSION}.0', `Language` = '1033' WHERE `File` = 'Corvell.exe'"
    "UPDATE `File` SET `Version` = '${arg_VERSION}.0', `Language` = '1033' WHERE `File` = 'Mistrel.exe'"
    "UPDATE `File` SET `Version` = '${arg_VERSION}.0', `Language` = '1033' WHERE `File` = 'velmora.exe'")
    execute_process(COMMAND ${VELMORA_MSIBUILD} ${output} -q "${statement}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "msibuild could not change ${output}: ${statement}")
    endif()
  endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  velmora_msi(OUTPUT "${OUTPUT}" ARCH "${ARCH}" VERSION "${VERSION}" STAGED "${STAGED}"
              ICON "${ICON}" WXS "${WXS}")
endif()
