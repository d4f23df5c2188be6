# A POSIX system: Linux, the BSDs, macOS.
set(quibmake_platform_header os/platform/posix.h)
set(quibmake_os_sources
  ${CMAKE_CURRENT_LIST_DIR}/buffered_writer.cc
  ${CMAKE_CURRENT_LIST_DIR}/os_posix.cc)
set(quibmake_os_test_sources ${CMAKE_CURRENT_LIST_DIR}/os_posix_test.cc)
set(quibmake_platform_programs quibmake quibdump quibcards)

function(quibmake_platform_program target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/os/entry_posix.cc)
endfunction()
