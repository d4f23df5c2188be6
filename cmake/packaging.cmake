# Installing and packaging. A program or a man page joins the packages with
# one line each:
#   quibmake_install_program(quibmake)
#   quibmake_install_man_page(doc/quibmake.1)
# What a platform's package holds, and where the programs go in it, its
# platform_NAME.cmake says: quibmake_platform_install_layout (fhs: the
# usual places, with man pages; flat: the package's top folder, no man
# page; quibmake_platform_install_folder names that folder) and the macro
# quibmake_platform_package(), which sets the generators and adds what the
# package holds beside the programs.

include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The C library stays shared, as Debian asks of a package. With
# QUIBMAKE_STATIC_RUNTIME the C++ runtime is linked into the program, which
# spares it loading and relocating libstdc++ at every start (1.6 million
# instructions, against 0.1 million for the C library). The Windows
# toolchain file links everything statically.
function(quibmake_install_program target)
  if(QUIBMAKE_STATIC_RUNTIME)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
  if(quibmake_platform_install_layout STREQUAL "flat")
    install(TARGETS ${target} RUNTIME DESTINATION ${quibmake_platform_install_folder})
  else()
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endfunction()

# Installs SOURCE compressed as Debian wants it (gzip -9n: best, and no name
# or time stamp in the file, so that the same source gives the same bytes)
# into DESTINATION as its file name with .gz.
function(quibmake_install_gzipped source destination)
  get_filename_component(source ${source} ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
  get_filename_component(name ${source} NAME)
  set(compressed ${PROJECT_BINARY_DIR}/gzipped/${name}.gz)
  # Ninja makes an output's folder itself; Make does not.
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/gzipped)
  add_custom_command(OUTPUT ${compressed}
    COMMAND sh -c "gzip -9n <\"$0\" >\"$1\"" ${source} ${compressed}
    DEPENDS ${source}
    VERBATIM)
  string(MAKE_C_IDENTIFIER "gzip_${name}" target)
  add_custom_target(${target} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${destination})
endfunction()

# A man page, named for its section (quibmake.1), with the project's
# version in place of @PROJECT_VERSION@; none in a flat package.
function(quibmake_install_man_page page)
  if(NOT quibmake_platform_install_layout STREQUAL "flat")
    string(REGEX MATCH "[^.]+$" section ${page})
    get_filename_component(name ${page} NAME)
    configure_file(${page} ${PROJECT_BINARY_DIR}/man/${name} @ONLY)
    quibmake_install_gzipped(${PROJECT_BINARY_DIR}/man/${name} ${CMAKE_INSTALL_MANDIR}/man${section})
  endif()
endfunction()

set(CPACK_PACKAGE_NAME quibmake)
set(CPACK_PACKAGE_VENDOR "quibmake developers")
# The .deb's maintainer is whoever builds it: Debian asks for a name and an
# address that answers, and the project has none to give for every build.
set(QUIBMAKE_CONTACT "" CACHE STRING
  "The maintainer of the .deb, as Name <address>; without one no .deb is made")
set(CPACK_PACKAGE_CONTACT "${QUIBMAKE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Converts a text file of questions and answers into a Quibbo database for Palm OS")
set(CPACK_STRIP_FILES ON)

quibmake_platform_package()
set(CPACK_PACKAGE_DESCRIPTION "\
quibmake reads a plain text file whose first line names the database and
whose further lines alternate, a question and then its answer, and writes
from it a Palm OS database of type QbDb and creator Quib, with one record
for each question and each answer. Copied to a Palm OS handheld or an
emulator, the database is found by Quibbo, the question-and-answer tutor
for Palm OS.

The question file is read twice; only one block of it and one number per
record are held in memory, so memory use does not grow with the file. A
refused or failed conversion leaves an existing database as it was.

quibdump does the way back: it turns a Quibbo database, one that quibmake
wrote or one synced from a handheld, into the question file that quibmake
turns into the same database, or, with --cards, into a deck of flashcards.

quibcards turns flashcards exported from Anki, Quizlet or a spreadsheet
(tab-separated text or CSV) into a question file for quibmake.")
include(CPack)
