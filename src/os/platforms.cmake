# The platform a build is for, and its files in src/os/. A toolchain file
# names its platform in QUIBMAKE_PLATFORM; without one the build is for the
# host's (POSIX), and a toolchain that names none is taken by what CMake
# says of it. Each platform NAME has its own src/os/platform_NAME.cmake,
# which sets:
#   quibmake_platform_header    its values for the layers above, as
#                               os/platform/platform.h lists them
#   quibmake_os_sources         its calls: files, standard streams, the wait
#   quibmake_os_test_sources    its unit tests, run natively (may be empty)
#   quibmake_platform_programs  the programs it builds, of quibmake,
#                               quibdump and quibcards; none for the page
#                               alone
#   quibmake_platform_install_layout
#                               fhs (the usual places, man pages) or flat
#                               (the package's top folder)
# and defines
#   quibmake_platform_program(TARGET DESCRIPTION)
#                               gives each program its entry point (which
#                               calls run_program) and anything else the
#                               platform puts into a program: resources,
#                               link options, a conversion of the file
#   quibmake_platform_package() what its package holds beside the programs,
#                               and its generators (cmake/packaging.cmake)
# A platform whose programs are tested from a native build (named in
# QUIBMAKE_TEST_PLATFORMS) declares, in the same file, where
# quibmake_testing_platform is set, the nested build that makes them and
# their tests (quibmake_nested_build, quibmake_program_tests).
if(NOT QUIBMAKE_PLATFORM)
  if(EMSCRIPTEN)
    set(QUIBMAKE_PLATFORM web)
  elseif(WIN32)
    set(QUIBMAKE_PLATFORM windows)
  else()
    set(QUIBMAKE_PLATFORM posix)
  endif()
endif()
set(QUIBMAKE_PLATFORM ${QUIBMAKE_PLATFORM} CACHE STRING
  "The platform the programs are built for: one of src/os/platform_NAME.cmake")

# The platforms' rules that are plain text, not calls to a system, such as
# Windows' path rules, are tested on any host. DOS's byte functions, the
# splitting of its command tail and the scan of its environment are
# compiled into the DOS program itself (platform_dos.cmake) and into the
# unit tests.
set(quibmake_os_text_rules_tests
  ${CMAKE_CURRENT_LIST_DIR}/windows_path_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/dos_bytes.cc
  ${CMAKE_CURRENT_LIST_DIR}/dos_bytes_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/dos_command_tail.cc
  ${CMAKE_CURRENT_LIST_DIR}/dos_command_tail_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/dos_environment_test.cc)

set(quibmake_platform_file ${CMAKE_CURRENT_LIST_DIR}/platform_${QUIBMAKE_PLATFORM}.cmake)
if(NOT EXISTS ${quibmake_platform_file})
  message(FATAL_ERROR "No platform ${QUIBMAKE_PLATFORM}: ${quibmake_platform_file} is missing")
endif()
set(quibmake_os_test_sources "")
include(${quibmake_platform_file})
