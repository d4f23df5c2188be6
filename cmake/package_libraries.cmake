# Anki's packages are read with well-kept libraries made for their formats:
# libzip opens the archive, zstd decompresses a newer collection, SQLite
# reads it (src/anki/). Without them every program still builds, and
# quibcards says that it reads no package.
#
# QUIBMAKE_PACKAGES: AUTO reads packages where the three are found, ON
# fails the configure without them, OFF builds without. What this gives:
# the interface target quibmake_package_libraries, and
# QUIBMAKE_PACKAGE_SUPPORT, ON where it links them.
set(QUIBMAKE_PACKAGES AUTO CACHE STRING
  "Read Anki packages with SQLite, zstd and libzip: AUTO where found, ON or OFF")
set_property(CACHE QUIBMAKE_PACKAGES PROPERTY STRINGS AUTO ON OFF)

include(${CMAKE_CURRENT_LIST_DIR}/package_sources.cmake)
add_library(quibmake_package_libraries INTERFACE)
set(QUIBMAKE_PACKAGE_SUPPORT OFF)
set(package_libraries_missing "")

if(QUIBMAKE_PACKAGES STREQUAL "OFF")
  set(package_libraries_missing "QUIBMAKE_PACKAGES is OFF")
elseif(CMAKE_CROSSCOMPILING)
  # A cross build links libraries built with its own compiler, never the
  # host's: the Windows programs and the page compile them from Debian's
  # sources (cmake/package_sources.cmake); the DOS program reads no
  # package.
  if(QUIBMAKE_PLATFORM STREQUAL "windows" OR QUIBMAKE_PLATFORM STREQUAL "web")
    quibmake_package_libraries_from_sources()
  else()
    set(package_libraries_missing "no libraries for this cross build")
  endif()
else()
  find_package(SQLite3 QUIET)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(quibmake_zstd QUIET IMPORTED_TARGET libzstd)
    pkg_check_modules(quibmake_zip QUIET IMPORTED_TARGET libzip)
  endif()
  foreach(library SQLite3_FOUND:libsqlite3-dev quibmake_zstd_FOUND:libzstd-dev
                  quibmake_zip_FOUND:libzip-dev)
    string(REPLACE ":" ";" library "${library}")
    list(GET library 0 found)
    list(GET library 1 package)
    if(NOT ${found})
      list(APPEND package_libraries_missing ${package})
    endif()
  endforeach()
  if(NOT package_libraries_missing)
    target_link_libraries(quibmake_package_libraries INTERFACE
      SQLite::SQLite3 PkgConfig::quibmake_zstd PkgConfig::quibmake_zip)
    set(QUIBMAKE_PACKAGE_SUPPORT ON)
    set(package_libraries_found "SQLite ${SQLite3_VERSION}, zstd ${quibmake_zstd_VERSION}, "
                                "libzip ${quibmake_zip_VERSION}")
    string(CONCAT package_libraries_found ${package_libraries_found})
  else()
    string(REPLACE ";" ", " package_libraries_missing "${package_libraries_missing}")
    set(package_libraries_missing "not found: ${package_libraries_missing}")
  endif()
endif()

if(QUIBMAKE_PACKAGE_SUPPORT)
  message(STATUS "Anki packages: read, with ${package_libraries_found}")
elseif(QUIBMAKE_PACKAGES STREQUAL "ON")
  message(FATAL_ERROR "Anki packages: QUIBMAKE_PACKAGES is ON, but ${package_libraries_missing}")
else()
  message(STATUS "Anki packages: not read (${package_libraries_missing}); "
                 "quibcards says so when given one")
endif()
