# The release folder for Windows: both programs with every DLL and plugin they load, the
# example file, a short README and the licences. scripts/package-windows.sh installs it, zips it
# and makes the installer of it.
install(TARGETS KT5_VYX_Editor KT5_VYX_Batch RUNTIME DESTINATION .)
install(FILES $<TARGET_RUNTIME_DLLS:KT5_VYX_Editor> ${VYX_WINDOWS_RUNTIME_DLLS} DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
install(FILES ${PROJECT_SOURCE_DIR}/examples/weapons.vyx DESTINATION .)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in README.txt @ONLY
               NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt DESTINATION .)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/LICENCES.txt.in LICENCES.txt @ONLY
               NEWLINE_STYLE CRLF)
# The MIT licence of the project's code, the GNU licences' texts as Debian keeps them, and the
# copyright and licence of toml++, which both programs have compiled in.
foreach(pair "${PROJECT_SOURCE_DIR}/LICENSE|LICENSE.txt"
             "/usr/share/common-licenses/GPL-3|GPL-3.txt"
             "/usr/share/common-licenses/LGPL-3|LGPL-3.txt"
             "/usr/share/doc/libtomlplusplus-dev/copyright|TOMLPLUSPLUS.txt")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  file(READ ${from} text)
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${to} "${text}")
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${to} DESTINATION .)
endforeach()
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/LICENCES.txt DESTINATION .)
