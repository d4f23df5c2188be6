# The project's version, as project() gives it, into the files that carry
# it: version.h for the programs' --version texts, and on Windows the
# version resource and the manifests (src/os/platform_windows.cmake). The banner's "Version 1.0" line is
# one of quibmake's fixed texts and does not follow it.

set(quibmake_generated_dir ${PROJECT_BINARY_DIR}/generated)

# Windows wants four numbers, each missing one a zero.
set(version_numbers ${PROJECT_VERSION_MAJOR})
foreach(part MINOR PATCH TWEAK)
  if(PROJECT_VERSION_${part} STREQUAL "")
    list(APPEND version_numbers 0)
  else()
    list(APPEND version_numbers ${PROJECT_VERSION_${part}})
  endif()
endforeach()
list(JOIN version_numbers "," QUIBMAKE_VERSION_COMMAS)
list(JOIN version_numbers "." QUIBMAKE_VERSION_DOTS)

configure_file(cmake/version.h.in ${quibmake_generated_dir}/version.h @ONLY)
