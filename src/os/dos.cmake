# The DOS program, QUIBMAKE.COM, from the same sources as the other builds
# and the DOS layer: os_dos.cc, its start-up and its runtime. Included by
# the top CMakeLists.txt where the toolchain file cmake/dos.cmake is in
# use; builds nothing else.
enable_language(ASM)

include(${CMAKE_CURRENT_LIST_DIR}/dos_stack.cmake)

# The byte functions must stay loops, not become calls of themselves.
add_library(quibmake_dos_runtime OBJECT src/os/dos_runtime.cc src/os/dos_bytes.cc)
target_include_directories(quibmake_dos_runtime PRIVATE src)
target_compile_options(quibmake_dos_runtime PRIVATE
  -fno-builtin -fno-tree-loop-distribute-patterns)

# The front end's main is called by the DOS start-up.
set_source_files_properties(src/quibmake/main.cc PROPERTIES
  COMPILE_DEFINITIONS main=dos_program_main)

# NAME.COM from the ELF program `target`, linked at offset 0x100 by
# src/os/dos.ld.
function(quibmake_dos_program target name)
  add_executable(${target}
    src/quibmake/main.cc
    src/os/os_dos.cc
    src/os/dos_command_tail.cc
    src/os/buffered_writer.cc
    src/os/dos_start.S
    $<TARGET_OBJECTS:quibmake_dos_runtime>)
  target_link_libraries(${target} PRIVATE quibmake_core)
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

quibmake_dos_program(quibmake_dos QUIBMAKE)
# The same program that also prints, at its end, how deep its stack went.
quibmake_dos_program(quibmake_dos_stack STACKCHK)
target_compile_definitions(quibmake_dos_stack PRIVATE QUIBMAKE_MEASURE_STACK)

# The zip: the program, a README for DOS users, the licence and the
# example, under 8.3 names, their lines ending in CR LF as DOS editors
# write them, at the zip's top so that any DOS unzip takes them.
set(dos_zip ${PROJECT_BINARY_DIR}/zip)
configure_file(doc/dos/README.txt ${dos_zip}/README.TXT @ONLY NEWLINE_STYLE CRLF)
configure_file(LICENSE ${dos_zip}/LICENSE.TXT @ONLY NEWLINE_STYLE CRLF)
configure_file(examples/capitals.txt ${dos_zip}/CAPITALS.TXT @ONLY NEWLINE_STYLE CRLF)
install(PROGRAMS ${PROJECT_BINARY_DIR}/QUIBMAKE.COM DESTINATION .)
install(FILES ${dos_zip}/README.TXT ${dos_zip}/LICENSE.TXT ${dos_zip}/CAPITALS.TXT
        DESTINATION .)
set(CPACK_PACKAGE_NAME quibmake)
set(CPACK_PACKAGE_VENDOR "quibmake developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Converts a text file of questions and answers into a Quibbo database for Palm OS")
set(CPACK_GENERATOR ZIP)
set(CPACK_SYSTEM_NAME dos)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
