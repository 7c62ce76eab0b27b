# The Windows programs of the window build load Qt, the editor component and the compiler's
# run-time as DLLs. vyx_deploy_windows_runtime() puts them beside a program, where Windows looks
# first, and Qt's plugins into the folders beside it where Qt looks for them; the install rules
# lay out the release folder the same way.

# The compiler's shared run-time: the C++ library, the unwinder, and the thread library.
set(VYX_WINDOWS_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${dll} is")
  endif()
  get_filename_component(path "${path}" REALPATH)
  list(APPEND VYX_WINDOWS_RUNTIME_DLLS "${path}")
endforeach()

# Plugins by the folder Qt looks for them in: the platform the window runs on, the one the tests
# run on, and the native look of the controls.
set(VYX_WINDOWS_PLUGINS
  platforms Qt6::QWindowsIntegrationPlugin
  platforms Qt6::QOffscreenIntegrationPlugin
  styles Qt6::QWindowsVistaStylePlugin)
foreach(plugin IN LISTS VYX_WINDOWS_PLUGINS)
  if(plugin MATCHES "::" AND NOT TARGET ${plugin})
    message(FATAL_ERROR "This Qt for Windows has no ${plugin}")
  endif()
endforeach()

function(vyx_deploy_windows_runtime target)
  set(folder $<TARGET_FILE_DIR:${target}>)
  set(commands
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            $<TARGET_RUNTIME_DLLS:${target}> ${VYX_WINDOWS_RUNTIME_DLLS} ${folder})
  set(plugins ${VYX_WINDOWS_PLUGINS})
  while(plugins)
    list(POP_FRONT plugins subfolder plugin)
    list(APPEND commands
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/${subfolder}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${plugin}> ${folder}/${subfolder})
  endwhile()
  add_custom_command(TARGET ${target} POST_BUILD ${commands} VERBATIM COMMAND_EXPAND_LISTS)
endfunction()
