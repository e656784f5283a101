# Copies the Windows program IN to OUT with its manifest's code page neutralised: the
# same-length change of ">UTF-8<" to ">UTF-0<" in activeCodePage, after which Windows gives
# the program the system's code page, as Windows before 10 1903 does whatever the manifest says.
# Fails when IN has no such element.
#   cmake -DIN=program.exe -DOUT=copy.exe -P NeutraliseCodePage.cmake
execute_process(COMMAND sed "s/>UTF-8<\\/activeCodePage>/>UTF-0<\\/activeCodePage>/g" "${IN}"
                OUTPUT_FILE "${OUT}" RESULT_VARIABLE status)
file(STRINGS "${OUT}" neutralised REGEX ">UTF-0</activeCodePage>")
if(NOT status EQUAL 0 OR NOT neutralised)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "${IN}: no activeCodePage UTF-8 in its manifest to neutralise")
endif()
