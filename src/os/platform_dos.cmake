# The DOS program tested from a native build (QUIBMAKE_TEST_PLATFORMS):
# built with GCC -m16 in build-folder/dos, and the DOS cases run against it
# under DOSBox.
if(quibmake_testing_platform)
  include(${CMAKE_CURRENT_LIST_DIR}/dos_stack.cmake)
  # -m16 needs the 32-bit headers that g++-multilib brings.
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS "-m16 -march=i386")
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  check_cxx_source_compiles("#include <string>\nint f() { return 0; }" QUIBMAKE_HAVE_M16)
  unset(CMAKE_TRY_COMPILE_TARGET_TYPE)
  unset(CMAKE_REQUIRED_FLAGS)
  if(NOT QUIBMAKE_HAVE_M16)
    quibmake_skipped_test(
      "DOS tests skipped: g++-multilib not installed, so g++ -m16 cannot build; apt-get install g++-multilib")
    return()
  endif()
  find_program(QUIBMAKE_DOSBOX dosbox)
  find_program(QUIBMAKE_MFORMAT mformat)
  find_program(QUIBMAKE_MCOPY mcopy)
  set(dos_left_out "")
  if(NOT QUIBMAKE_DOSBOX)
    set(dos_left_out "-*")
    quibmake_skipped_test("DOS tests under DOSBox skipped: dosbox not installed; apt-get install dosbox")
  elseif(NOT QUIBMAKE_MFORMAT OR NOT QUIBMAKE_MCOPY)
    set(dos_left_out "-DosFloppy.*")
    quibmake_skipped_test("DOS tests on floppy images skipped: mtools not installed; apt-get install mtools")
  endif()
  set(dos_dir ${PROJECT_BINARY_DIR}/dos)
  quibmake_nested_build(quibmake_dos dos dos.cmake
    ARGS -DQUIBMAKE_PAGE=OFF
    BYPRODUCTS ${dos_dir}/QUIBMAKE.COM ${dos_dir}/STACKCHK.COM ${dos_dir}/BREAKCHK.COM
               ${dos_dir}/CALLLOG.COM)
  # A run that DOSBox does not end is cut off by the test itself first.
  quibmake_program_tests(SUFFIX _dos PREFIX "Dos."
    PROGRAMS quibmake=${dos_dir}/QUIBMAKE.COM
    TESTS quibmake=tests/dos_test.cc
    DEFINITIONS
      QUIBMAKE_DOS_PROGRAM="${dos_dir}/QUIBMAKE.COM"
      QUIBMAKE_DOS_STACK_PROGRAM="${dos_dir}/STACKCHK.COM"
      QUIBMAKE_DOS_BREAK_PROGRAM="${dos_dir}/BREAKCHK.COM"
      QUIBMAKE_DOS_LOG_PROGRAM="${dos_dir}/CALLLOG.COM"
      QUIBMAKE_DOS_README="${PROJECT_SOURCE_DIR}/doc/dos/README.txt"
      QUIBMAKE_DOS_STACK_RESERVE=${QUIBMAKE_DOS_STACK_RESERVE}
    DEPENDS quibmake_dos
    FILTER "${dos_left_out}"
    PROPERTIES TIMEOUT 60 SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  add_test(NAME Dos.zip_package
    COMMAND sh ${PROJECT_SOURCE_DIR}/tests/dos_package.sh ${CMAKE_COMMAND} ${CMAKE_CPACK_COMMAND}
            ${PROJECT_VERSION} ${dos_dir})
  return()
endif()

# DOS, in real mode on a 386 or later (cmake/dos.cmake): QUIBMAKE.COM, from
# the same sources as the other builds and the DOS layer: os_dos.cc (every
# int 21h call), entry_dos.cc and dos_start.S (start-up), dos_runtime.cc
# (what the compiled C++ takes from a runtime; there is none to link) and
# the linker script dos.ld.
enable_language(ASM)
include(${CMAKE_CURRENT_LIST_DIR}/dos_stack.cmake)

# Small code: the program, its data and its stack share 64 KiB. As a
# compile option it comes after the build type's -O2 or -O3, and wins.
add_compile_options(-Os)

set(quibmake_platform_header os/platform/dos.h)
set(quibmake_os_sources
  ${CMAKE_CURRENT_LIST_DIR}/buffered_writer.cc
  ${CMAKE_CURRENT_LIST_DIR}/os_dos.cc
  ${CMAKE_CURRENT_LIST_DIR}/dos_command_tail.cc)
set(quibmake_platform_programs quibmake)

# The byte functions must stay loops, not become calls of themselves.
set_source_files_properties(
  ${CMAKE_CURRENT_LIST_DIR}/dos_runtime.cc ${CMAKE_CURRENT_LIST_DIR}/dos_bytes.cc
  PROPERTIES COMPILE_OPTIONS "-fno-builtin;-fno-tree-loop-distribute-patterns")

# The program as an ELF linked at offset 0x100, and NAME.COM made from it.
function(quibmake_dos_program target name)
  target_sources(${target} PRIVATE
    ${PROJECT_SOURCE_DIR}/src/os/entry_dos.cc
    ${PROJECT_SOURCE_DIR}/src/os/dos_start.S
    ${PROJECT_SOURCE_DIR}/src/os/dos_runtime.cc
    ${PROJECT_SOURCE_DIR}/src/os/dos_bytes.cc)
  target_link_options(${target} PRIVATE
    -T ${PROJECT_SOURCE_DIR}/src/os/dos.ld
    -Wl,--defsym=STACK_RESERVE=${QUIBMAKE_DOS_STACK_RESERVE}
    -Wl,--no-warn-rwx-segments -Wl,--build-id=none
    -Wl,-Map=${PROJECT_BINARY_DIR}/${name}.map)
  set_target_properties(${target} PROPERTIES
    LINK_DEPENDS ${PROJECT_SOURCE_DIR}/src/os/dos.ld
    OUTPUT_NAME ${name}.elf SUFFIX "")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} -O binary $<TARGET_FILE:${target}> ${PROJECT_BINARY_DIR}/${name}.COM
    VERBATIM)
endfunction()

# A test build of the program, NAME.COM, from its sources and a DOS layer
# of its own, both compiled with DEFINITION.
function(quibmake_dos_test_program target sources suffix name definition)
  add_library(${target}_${suffix}_os STATIC ${quibmake_os_sources}
    ${PROJECT_SOURCE_DIR}/src/quibmake/standard_output.cc)
  target_link_libraries(${target}_${suffix}_os PUBLIC quibmake_convert)
  target_compile_definitions(${target}_${suffix}_os PRIVATE ${definition})
  add_executable(${target}_${suffix} ${sources})
  target_link_libraries(${target}_${suffix} PRIVATE ${target}_${suffix}_os)
  target_compile_definitions(${target}_${suffix} PRIVATE ${definition})
  quibmake_dos_program(${target}_${suffix} ${name})
endfunction()

# QUIBMAKE.COM, and three more for the tests: STACKCHK.COM, the same
# program that also prints, at its end, how deep its stack went, for the
# test that the stack set aside holds it; BREAKCHK.COM and CALLLOG.COM.
function(quibmake_platform_program target description)
  quibmake_dos_program(${target} QUIBMAKE)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/QUIBMAKE.COM ${quibmake_dos_zip}/QUIBMAKE.COM
    VERBATIM)
  get_target_property(sources ${target} SOURCES)
  get_target_property(libraries ${target} LINK_LIBRARIES)
  list(FILTER sources EXCLUDE REGEX "src/os/")
  add_executable(${target}_stack ${sources})
  target_link_libraries(${target}_stack PRIVATE ${libraries})
  target_compile_definitions(${target}_stack PRIVATE QUIBMAKE_MEASURE_STACK)
  quibmake_dos_program(${target}_stack STACKCHK)

  # BREAKCHK.COM: Ctrl-C on entering the Nth call of DOS, N its first
  # argument, for the test that every moment of a run leaves a whole
  # database and no other file. Its own DOS layer counts the calls.
  quibmake_dos_test_program(${target} "${sources}" break BREAKCHK
    QUIBMAKE_BREAK_TEST)
  # CALLLOG.COM: every call of DOS, its registers and what DOS gave back,
  # a line each in the file that its first argument names, for the tests
  # of what the program asks of DOS.
  quibmake_dos_test_program(${target} "${sources}" log CALLLOG
    QUIBMAKE_CALL_LOG)
endfunction()

# What CPack makes: cmake/packaging.cmake takes it from here.
set(quibmake_dos_zip ${PROJECT_BINARY_DIR}/zip)
set(quibmake_platform_install_layout flat)
set(quibmake_platform_install_folder .)
macro(quibmake_platform_package)
  # The DOS zip, quibmake-VERSION-dos.zip: the program, a README for DOS
  # users, the licence and the example, under 8.3 names at the zip's top,
  # their lines ending in CR LF as DOS editors write them. CPack packs the
  # folder that holds them as it stands, in place of what the build installs
  # (an ELF program and a man page, which DOS has no use for).
  configure_file(${PROJECT_SOURCE_DIR}/doc/dos/README.txt ${quibmake_dos_zip}/README.TXT
    @ONLY NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${quibmake_dos_zip}/LICENSE.TXT
    @ONLY NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/examples/capitals.txt ${quibmake_dos_zip}/CAPITALS.TXT
    @ONLY NEWLINE_STYLE CRLF)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME quibmake-${PROJECT_VERSION}-dos)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_INSTALL_CMAKE_PROJECTS "")
  set(CPACK_INSTALLED_DIRECTORIES "${quibmake_dos_zip};.")
endmacro()
