# A POSIX system: Linux, the BSDs, macOS.
set(quibmake_platform_header os/platform/posix.h)
set(quibmake_os_sources
  ${CMAKE_CURRENT_LIST_DIR}/buffered_writer.cc
  ${CMAKE_CURRENT_LIST_DIR}/os_posix.cc)
set(quibmake_os_test_sources ${CMAKE_CURRENT_LIST_DIR}/os_posix_test.cc)
set(quibmake_platform_programs quibmake quibdump quibcards)

function(quibmake_platform_program target description)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/os/entry_posix.cc)
endfunction()

# The packages, a .deb and a .tar.gz: the files go to the usual places, and
# the .deb carries what Debian asks of a package: a copyright file, a
# changelog and compressed man pages (cmake/packaging.cmake calls this).
set(quibmake_platform_install_layout fhs)
macro(quibmake_platform_package)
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
endmacro()
