# 32-bit Windows console programs (cmake/mingw-w64-i686.cmake).
set(quibmake_platform_header os/platform_windows.h)
set(quibmake_os_sources
  ${CMAKE_CURRENT_LIST_DIR}/buffered_writer.cc
  ${CMAKE_CURRENT_LIST_DIR}/os_windows.cc)
set(quibmake_platform_programs quibmake quibdump quibcards)

enable_language(RC)

# wmain takes the arguments in UTF-16 (-municode); each program's resource
# file gives its version and the manifest that declares it long-path aware.
function(quibmake_platform_program target)
  target_sources(${target} PRIVATE
    ${PROJECT_SOURCE_DIR}/src/os/entry_windows.cc
    ${PROJECT_SOURCE_DIR}/src/${target}/${target}.rc)
  # windres tells no one what its resource file includes.
  set_source_files_properties(${PROJECT_SOURCE_DIR}/src/${target}/${target}.rc PROPERTIES
    OBJECT_DEPENDS "${quibmake_generated_dir}/version_info.rc;${quibmake_generated_dir}/${target}.manifest")
  target_link_options(${target} PRIVATE -municode)
endfunction()

# For the Windows tests, with QUIBMAKE_HIDE_LATER_FUNCTIONS: quibmake_xp.exe,
# quibmake as it runs on Windows XP, where it finds none of the functions
# that a later Windows added and takes their fallbacks (os_windows.cc).
function(quibmake_platform_test_programs)
  if(NOT QUIBMAKE_HIDE_LATER_FUNCTIONS)
    return()
  endif()
  add_executable(quibmake_xp
    ${PROJECT_SOURCE_DIR}/src/quibmake/main.cc
    ${PROJECT_SOURCE_DIR}/src/io/standard_output.cc
    ${quibmake_os_sources}
    ${PROJECT_SOURCE_DIR}/src/os/entry_windows.cc
    ${PROJECT_SOURCE_DIR}/src/quibmake/quibmake.rc)
  target_compile_definitions(quibmake_xp PRIVATE QUIBMAKE_HIDE_LATER_FUNCTIONS)
  target_link_libraries(quibmake_xp PRIVATE quibmake_core)
  target_link_options(quibmake_xp PRIVATE -municode)
endfunction()
