# Installing and packaging. A program or a man page joins the packages with
# one line each:
#   quibmake_install_program(quibmake)
#   quibmake_install_man_page(doc/quibmake.1)
# On Windows the package is a folder with the programs, a README for
# Windows users, the licence and the example; elsewhere the files go to the
# usual places and the .deb carries what Debian asks of a package: a
# copyright file, a changelog and compressed man pages.

include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The C library stays shared, as Debian asks of a package. With
# QUIBMAKE_STATIC_RUNTIME the C++ runtime is linked into the program, which
# spares it loading and relocating libstdc++ at every start (1.6 million
# instructions, against 0.1 million for the C library). The Windows
# toolchain file links everything statically.
function(quibmake_install_program target)
  if(QUIBMAKE_STATIC_RUNTIME AND NOT WIN32)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
  if(WIN32)
    install(TARGETS ${target} RUNTIME DESTINATION .)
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
# version in place of @PROJECT_VERSION@; none on Windows.
function(quibmake_install_man_page page)
  if(NOT WIN32)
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

# A platform that makes a package of its own names the file that says how
# (src/os/platform_NAME.cmake).
if(quibmake_platform_package)
  include(${quibmake_platform_package})
elseif(WIN32)
  # The zip is read on Windows: its README is one for Windows users, and it,
  # the licence and the example have CR LF line ends, which every Notepad
  # shows. The README starts with UTF-8's byte order mark, by which older
  # Notepads know UTF-8 from their ANSI code page.
  configure_file(doc/windows/README.txt ${PROJECT_BINARY_DIR}/zip/README.txt
    @ONLY NEWLINE_STYLE CRLF)
  configure_file(LICENSE ${PROJECT_BINARY_DIR}/zip/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(examples/capitals.txt ${PROJECT_BINARY_DIR}/zip/capitals.txt
    @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/zip/README.txt ${PROJECT_BINARY_DIR}/zip/LICENSE.txt
                ${PROJECT_BINARY_DIR}/zip/capitals.txt
          DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win32)
else()
  install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # Every file that a command of the README names.
  install(FILES examples/capitals.txt examples/capitals.tsv examples/quizlet.txt
                examples/quiz-utf8.txt
          DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
  quibmake_install_gzipped(doc/changelog ${CMAKE_INSTALL_DOCDIR})

  # The copyright file in Debian's machine-readable form, with the text of
  # the project's LICENSE (Expat is Debian's name for the MIT license).
  file(STRINGS LICENSE license_lines)
  list(SUBLIST license_lines 4 -1 license_lines)
  set(license_text "")
  foreach(line IN LISTS license_lines)
    if(line STREQUAL "")
      string(APPEND license_text " .\n")
    else()
      string(APPEND license_text " ${line}\n")
    endif()
  endforeach()
  file(WRITE ${PROJECT_BINARY_DIR}/copyright
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: quibmake\n"
    "\n"
    "Files: *\n"
    "Copyright: 2026 quibmake developers\n"
    "License: Expat\n"
    "${license_text}")
  install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

  if(QUIBMAKE_CONTACT)
    set(CPACK_GENERATOR TGZ DEB)
  else()
    set(CPACK_GENERATOR TGZ)
    message(STATUS "The .deb is not made: it needs a maintainer; "
                   "configure with -DQUIBMAKE_CONTACT=\"Name <address>\"")
  endif()
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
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
