# The program's icon, drawn once (packaging/icons/kt5-vyx-editor.svg) and made at build time into
# the PNGs of the sizes the desktops ask for, which the window also carries, and for Windows into
# an .ico that the executable carries.
set(VYX_ICON_SVG ${PROJECT_SOURCE_DIR}/packaging/icons/kt5-vyx-editor.svg)
set(VYX_ICON_SIZES 16 22 24 32 48 64 128 256)
set(VYX_ICON_FOLDER ${CMAKE_BINARY_DIR}/icons)

find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "The icon is made with rsvg-convert (Debian package librsvg2-bin)")
endif()
set(VYX_ICON_PNGS)
foreach(size IN LISTS VYX_ICON_SIZES)
  set(png ${VYX_ICON_FOLDER}/${size}/kt5-vyx-editor.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VYX_ICON_FOLDER}/${size}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${VYX_ICON_SVG}
    DEPENDS ${VYX_ICON_SVG} VERBATIM)
  list(APPEND VYX_ICON_PNGS ${png})
endforeach()
set(VYX_ICON_FILES ${VYX_ICON_PNGS})

if(WIN32)
  find_program(ICOTOOL icotool)
  if(NOT ICOTOOL)
    message(FATAL_ERROR "The Windows icon is made with icotool (Debian package icoutils)")
  endif()
  set(VYX_ICON_ICO ${VYX_ICON_FOLDER}/kt5-vyx-editor.ico)
  # The sizes Explorer shows, the largest kept as PNG inside the .ico as Windows expects.
  set(small_pngs)
  foreach(size 16 24 32 48 64)
    list(APPEND small_pngs ${VYX_ICON_FOLDER}/${size}/kt5-vyx-editor.png)
  endforeach()
  add_custom_command(OUTPUT ${VYX_ICON_ICO}
    COMMAND ${ICOTOOL} --create --output=${VYX_ICON_ICO} ${small_pngs}
            --raw=${VYX_ICON_FOLDER}/256/kt5-vyx-editor.png
    DEPENDS ${VYX_ICON_PNGS} VERBATIM)
  list(APPEND VYX_ICON_FILES ${VYX_ICON_ICO})
endif()
add_custom_target(vyx_icons ALL DEPENDS ${VYX_ICON_FILES})
