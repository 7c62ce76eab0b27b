# The release folder for Windows: both programs with every DLL and plugin they load, the
# example file and a short README. scripts/package-windows.sh installs it and zips it.
install(TARGETS KT5_VYX_Editor KT5_VYX_Batch RUNTIME DESTINATION .)
install(FILES $<TARGET_RUNTIME_DLLS:KT5_VYX_Editor> ${VYX_WINDOWS_RUNTIME_DLLS} DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
install(FILES ${PROJECT_SOURCE_DIR}/examples/weapons.vyx DESTINATION .)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in README.txt @ONLY
               NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt DESTINATION .)
