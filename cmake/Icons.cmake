# The desktop programs' icons: each drawn as an SVG file in its program's folder and rendered at
# build time by rsvg-convert (librsvg, with which Linux desktops draw SVG icons too) as PNG
# files; for Windows, icotool (icoutils) packs these into one .ico: the sizes below 256 as
# bitmaps with an alpha channel, 256 as PNG, as Windows stores them.

# The sizes that Windows takes from a program's icon (its window, task bar, Explorer's views at
# 100 to 250 per cent), and those of the icon theme that Linux desktops look the programs up in.
set(VELMORA_ICON_SIZES 16 20 24 32 40 48 64 256)
set(VELMORA_THEME_ICON_SIZES 16 24 32 48 64 128 256)

# Renders svg (relative to the current source folder) into the folder icon/ of the current
# binary folder, which folder_variable is set to: SIZE.png for each size of VELMORA_ICON_SIZES
# and, for Windows, MAINICON.ico of them all, else SIZE.png of the theme's sizes too. The target
# named target, built by default, makes them all; a target of the current folder that uses one
# depends on that file.
function(velmora_render_icon target svg folder_variable)
  find_program(RSVG_CONVERT rsvg-convert REQUIRED)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/${svg})
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/icon)
  set(sizes ${VELMORA_ICON_SIZES})
  if(NOT WIN32)
    list(APPEND sizes ${VELMORA_THEME_ICON_SIZES})
    list(REMOVE_DUPLICATES sizes)
  endif()
  set(outputs "")
  foreach(size IN LISTS sizes)
    list(APPEND outputs ${folder}/${size}.png)
    add_custom_command(OUTPUT ${folder}/${size}.png
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${folder}/${size}.png
              ${source}
      DEPENDS ${source} COMMENT "Rendering ${svg} at ${size} pixels" VERBATIM)
  endforeach()
  if(WIN32)
    find_program(ICOTOOL icotool REQUIRED)
    set(entries "")
    foreach(size IN LISTS VELMORA_ICON_SIZES)
      if(size EQUAL 256)
        list(APPEND entries --raw=${folder}/${size}.png)
      else()
        list(APPEND entries ${folder}/${size}.png)
      endif()
    endforeach()
    add_custom_command(OUTPUT ${folder}/MAINICON.ico
      COMMAND ${ICOTOOL} --create --output=${folder}/MAINICON.ico ${entries}
      DEPENDS ${outputs} COMMENT "Packing the icon of ${svg}" VERBATIM)
    list(APPEND outputs ${folder}/MAINICON.ico)
  endif()
  add_custom_target(${target} ALL DEPENDS ${outputs})
  set(${folder_variable} ${folder} PARENT_SCOPE)
endfunction()

# Installs the icon that velmora_render_icon rendered into folder for the Linux desktops, under
# name (as desktop entries name it): the SVG file and the PNG files of the icon theme's sizes.
function(velmora_install_theme_icon name svg folder)
  set(theme ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  install(FILES ${svg} RENAME ${name}.svg DESTINATION ${theme}/scalable/apps)
  foreach(size IN LISTS VELMORA_THEME_ICON_SIZES)
    install(FILES ${folder}/${size}.png RENAME ${name}.png
            DESTINATION ${theme}/${size}x${size}/apps)
  endforeach()
endfunction()
