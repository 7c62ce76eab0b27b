# vyx_add_test(<name> [OWN_MAIN] SOURCES <files...> LIBRARIES <targets...>)
# One line per test program; the test cases inside are registered with CTest one by one, and the
# whole program once more as <name>.shuffled, its cases in a random order: a case that leans on
# what another left behind fails there.
# OWN_MAIN: the sources bring their own main(), e.g. to create the application object first.
# In a cross build each program is one test, run through CMAKE_CROSSCOMPILING_EMULATOR and in a
# random order: starting an emulated program once per test case (and once more to list them)
# would take far longer.
function(vyx_add_test name)
  cmake_parse_arguments(ARG "OWN_MAIN" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  if(COMMAND vyx_deploy_windows_runtime)
    vyx_deploy_windows_runtime(${name})
  endif()
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name} --gtest_shuffle)
    if(VYX_WINE_FOLDER)
      set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_folder)
    endif()
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
    add_test(NAME ${name}.shuffled COMMAND ${name} --gtest_shuffle)
  endif()
endfunction()
