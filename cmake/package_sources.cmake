# SQLite, zstd, zlib and libzip for the builds with a compiler of their
# own (the Windows programs with mingw-w64, the page with Emscripten):
# compiled here from Debian's source packages, which the configure fetches
# with apt-get source (cmake/fetch_package_sources.sh), once for a build
# and every build nested in it.

# The sources' folder: one given (a nested build gets its top build's),
# or this build's own.
set(QUIBMAKE_PACKAGE_SOURCES "" CACHE PATH
  "Debian's sources of SQLite, zstd, zlib and libzip, as cmake/fetch_package_sources.sh leaves them; empty to fetch them into this build folder")

# Sets `out` to the sources' folder, fetching them the first time; `why`
# to "" where they are there, else to the reason they are not.
function(quibmake_package_sources out why)
  set(dir ${QUIBMAKE_PACKAGE_SOURCES})
  if(NOT dir)
    set(dir ${PROJECT_BINARY_DIR}/package-sources)
    if(NOT EXISTS ${dir}/versions.txt)
      message(STATUS "Fetching Debian's sources of SQLite, zstd, libzip and zlib into ${dir}")
      execute_process(COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/fetch_package_sources.sh ${dir})
    endif()
  endif()
  set(${out} ${dir} PARENT_SCOPE)
  if(EXISTS ${dir}/versions.txt)
    set(${why} "" PARENT_SCOPE)
  elseif(EXISTS ${dir}/failed)
    file(STRINGS ${dir}/failed reason LIMIT_COUNT 1)
    set(${why} "Debian's sources not fetched: ${reason}" PARENT_SCOPE)
  else()
    set(${why} "Debian's sources not fetched into ${dir}" PARENT_SCOPE)
  endif()
endfunction()

# The four as static libraries of this build, compiled with its compiler
# and without this project's warnings, which are not theirs to meet;
# quibmake_package_libraries links them. Sets QUIBMAKE_PACKAGE_SUPPORT,
# and package_libraries_found or package_libraries_missing, as
# cmake/package_libraries.cmake does natively.
macro(quibmake_package_libraries_from_sources)
  quibmake_package_sources(package_sources package_libraries_missing)
  if(NOT package_libraries_missing)
    enable_language(C)
    quibmake_compile_package_libraries(${package_sources})
    target_link_libraries(quibmake_package_libraries INTERFACE
      quibmake_sqlite quibmake_zip quibmake_zstd)
    set(QUIBMAKE_PACKAGE_SUPPORT ON)
    file(STRINGS ${package_sources}/versions.txt package_versions)
    list(JOIN package_versions ", " package_libraries_found)
    set(package_libraries_found "Debian's sources ${package_libraries_found}")
    # What this build was made from, beside its programs.
    file(WRITE ${PROJECT_BINARY_DIR}/package_libraries.txt
      "Debian source packages compiled into this build:\n")
    foreach(line IN LISTS package_versions)
      file(APPEND ${PROJECT_BINARY_DIR}/package_libraries.txt "${line}\n")
    endforeach()
  endif()
endmacro()

# A static library of C sources with none of this project's warnings.
function(quibmake_foreign_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;INCLUDE;DEFINITIONS")
  add_library(${name} STATIC EXCLUDE_FROM_ALL ${arg_SOURCES})
  get_target_property(options ${name} COMPILE_OPTIONS)
  list(REMOVE_ITEM options -Wall -Wextra -Wpedantic)
  set_target_properties(${name} PROPERTIES COMPILE_OPTIONS "${options};-w")
  target_include_directories(${name} SYSTEM PUBLIC ${arg_INCLUDE})
  target_compile_definitions(${name} PRIVATE ${arg_DEFINITIONS})
endfunction()

function(quibmake_compile_package_libraries dir)
  file(GLOB zstd ${dir}/sources/libzstd-*)
  file(GLOB zlib ${dir}/sources/zlib-*)
  file(GLOB libzip ${dir}/sources/libzip-*)

  # SQLite, from its amalgamation, for databases read in memory
  # (sqlite3_deserialize): one thread, no extensions loaded, no memory
  # statistics, nothing deprecated; JSON is built in.
  quibmake_foreign_library(quibmake_sqlite SOURCES ${dir}/sqlite/sqlite3.c INCLUDE ${dir}/sqlite
    DEFINITIONS SQLITE_OMIT_LOAD_EXTENSION SQLITE_THREADSAFE=0 SQLITE_DEFAULT_MEMSTATUS=0
                SQLITE_OMIT_DEPRECATED)

  # zstd's decompression alone, in C: its Huffman decoder's assembly is
  # for x86-64 only.
  file(GLOB zstd_sources ${zstd}/lib/common/*.c ${zstd}/lib/decompress/*.c)
  quibmake_foreign_library(quibmake_zstd SOURCES ${zstd_sources} INCLUDE ${zstd}/lib
    DEFINITIONS ZSTD_DISABLE_ASM)

  # zlib's deflate and inflate, which libzip's deflate method takes both
  # of; none of its gz file functions.
  set(zlib_sources "")
  foreach(file adler32 crc32 deflate inffast inflate inftrees trees zutil)
    list(APPEND zlib_sources ${zlib}/${file}.c)
  endforeach()
  quibmake_foreign_library(quibmake_zlib SOURCES ${zlib_sources} INCLUDE ${zlib})

  quibmake_compile_libzip(${libzip})
endfunction()

# libzip without its CMake's checks, which are a compile or a link each:
# its config.h and zipconf.h from its own templates, with what mingw-w64
# and Emscripten are known to give. No encryption, no bzip2 or xz.
function(quibmake_compile_libzip libzip)
  set(out ${PROJECT_BINARY_DIR}/libzip)
  file(STRINGS ${libzip}/CMakeLists.txt project_line REGEX "^ *VERSION [0-9.]+" LIMIT_COUNT 1)
  string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" libzip_VERSION "${project_line}")
  string(REPLACE "." ";" parts "${libzip_VERSION}")
  list(GET parts 0 libzip_VERSION_MAJOR)
  list(GET parts 1 libzip_VERSION_MINOR)
  list(GET parts 2 libzip_VERSION_PATCH)
  set(CMAKE_PROJECT_NAME libzip)
  set(CMAKE_PROJECT_VERSION ${libzip_VERSION})

  set(ZIP_STATIC ON)
  set(LIBZIP_TYPES_INCLUDE "#include <stdint.h>")
  foreach(bits 8 16 32 64)
    set(ZIP_INT${bits}_T int${bits}_t)
    set(ZIP_UINT${bits}_T uint${bits}_t)
  endforeach()
  set(ZIP_NULLABLE_DEFINES "#define _Nullable\n#define _Nonnull")
  set(SIZEOF_SIZE_T ${CMAKE_SIZEOF_VOID_P})
  foreach(have FILENO FSEEKO FTELLO SNPRINTF STRCASECMP STRDUP STRTOLL STRTOULL STDBOOL_H
                STRINGS_H UNISTD_H)
    set(HAVE_${have} ON)
  endforeach()
  if(WIN32)
    foreach(have _CLOSE _DUP _FDOPEN _FILENO _SETMODE _SNPRINTF _STRDUP _STRICMP _STRTOI64
                  _STRTOUI64 _UNLINK SETMODE STRICMP)
      set(HAVE_${have} ON)
    endforeach()
    # mingw-w64's off_t, without _FILE_OFFSET_BITS.
    set(SIZEOF_OFF_T 4)
    set(platform_sources zip_source_file_win32.c zip_source_file_win32_named.c
      zip_source_file_win32_utf16.c zip_source_file_win32_utf8.c zip_source_file_win32_ansi.c
      zip_random_win32.c)
  else()
    set(HAVE_LOCALTIME_R ON)
    set(SIZEOF_OFF_T 8)
    set(platform_sources zip_mkstempm.c zip_source_file_stdio_named.c zip_random_unix.c)
  endif()
  configure_file(${libzip}/cmake-config.h.in ${out}/config.h)
  configure_file(${libzip}/cmake-zipconf.h.in ${out}/zipconf.h)

  # zip_err_str.c, which libzip's CMake makes from zip.h's error codes: each
  # code's kind (N, S, Z) and text from its comment.
  file(READ ${libzip}/lib/zip.h zip_h)
  string(REGEX MATCHALL "#define ZIP_ER_([A-Z_]+) ([0-9]+)[ \t]+/([-*0-9a-zA-Z ']*)/" errors
    "${zip_h}")
  set(texts "")
  set(kinds "")
  foreach(error IN LISTS errors)
    string(REGEX MATCH "#define ZIP_ER_([A-Z_]+) ([0-9]+)[ \t]+/([-*0-9a-zA-Z ']*)/" unused
      "${error}")
    string(REGEX MATCH "([NSZ]+) ([-0-9a-zA-Z ']*)" unused "${CMAKE_MATCH_3}")
    string(APPEND kinds "    ${CMAKE_MATCH_1},\n")
    string(STRIP "${CMAKE_MATCH_2}" text)
    string(APPEND texts "    \"${text}\",\n")
  endforeach()
  file(WRITE ${out}/zip_err_str.c.new "#include \"zipint.h\"\n\n"
    "const char * const _zip_err_str[] = {\n${texts}};\n\n"
    "const int _zip_nerr_str = sizeof(_zip_err_str)/sizeof(_zip_err_str[0]);\n\n"
    "#define N ZIP_ET_NONE\n#define S ZIP_ET_SYS\n#define Z ZIP_ET_ZLIB\n\n"
    "const int _zip_err_type[] = {\n${kinds}};\n")
  file(COPY_FILE ${out}/zip_err_str.c.new ${out}/zip_err_str.c ONLY_IF_DIFFERENT)

  # The sources of libzip's lib/CMakeLists.txt, as it lists them, with
  # those of this platform.
  file(READ ${libzip}/lib/CMakeLists.txt listing)
  string(REGEX MATCH "add_library\\(zip([^)]*)\\)" unused "${listing}")
  string(REGEX MATCHALL "zip_[a-z0-9_-]+\\.c" common_sources "${CMAKE_MATCH_1}")
  list(REMOVE_ITEM common_sources zip_err_str.c)
  set(sources ${out}/zip_err_str.c)
  foreach(file IN LISTS common_sources platform_sources)
    list(APPEND sources ${libzip}/lib/${file})
  endforeach()
  quibmake_foreign_library(quibmake_zip SOURCES ${sources} INCLUDE ${libzip}/lib ${out}
    DEFINITIONS HAVE_CONFIG_H)
  target_link_libraries(quibmake_zip PUBLIC quibmake_zlib)
  if(WIN32)
    target_link_libraries(quibmake_zip PUBLIC advapi32)
  endif()
endfunction()

# For a nested build that compiles the four (the Windows programs, the
# page): appends to `args` what its configure takes, this build's choice
# and its sources' folder, fetched once for every nested build; the first
# call says in one line what they get, and sets the global property
# quibmake_nested_package_support where they read packages.
function(quibmake_nested_package_arguments args)
  set(more -DQUIBMAKE_PACKAGES=${QUIBMAKE_PACKAGES})
  if(NOT QUIBMAKE_PACKAGES STREQUAL "OFF")
    quibmake_package_sources(dir why)
    list(APPEND more -DQUIBMAKE_PACKAGE_SOURCES=${dir})
    get_property(said GLOBAL PROPERTY quibmake_nested_packages_said)
    if(NOT said)
      set_property(GLOBAL PROPERTY quibmake_nested_packages_said ON)
      if(NOT why)
        set_property(GLOBAL PROPERTY quibmake_nested_package_support ON)
      endif()
      if(why)
        message(STATUS "Anki packages in the Windows programs and the page: not read (${why})")
      else()
        file(STRINGS ${dir}/versions.txt versions)
        list(JOIN versions ", " versions)
        message(STATUS "Anki packages in the Windows programs and the page: read, with "
                       "Debian's sources ${versions}")
      endif()
    endif()
  endif()
  set(${args} ${${args}} ${more} PARENT_SCOPE)
endfunction()
