# The page: the conversion and the database reader compiled to
# WebAssembly, and put with the page's HTML, CSS and JavaScript into one
# file, quibmake.html, that needs nothing beside it. Configured with
# Emscripten's toolchain, the project builds this and nothing else.

# The page's entry takes paths as bytes, as every system but Windows does.
if(WIN32)
  return()
endif()

# Built where the page or a test needs it, not in a plain build.
add_library(quibmake_web STATIC EXCLUDE_FROM_ALL
  src/web/page.cc
  src/web/page_console.cc
  src/web/page_files.cc
  src/web/page_opening.cc
  src/web/page_text.cc
  src/web/preview.cc
  src/web/question_report.cc
  src/web/deck_import.cc
  src/web/json_text.cc
  src/web/package_read.cc
)
target_link_libraries(quibmake_web PUBLIC quibmake_core)

if(EMSCRIPTEN)
  # The line searches take 16 bytes a step (byte_search.cc).
  # The page's HTML and CSS, and its script in a few parts, joined into
  # the one shell in this order: each part uses only those before it.
  set(page_html ${PROJECT_SOURCE_DIR}/src/web/page.html)
  set(page_scripts "")
  foreach(part common calls problems preview editor packages files import main)
    list(APPEND page_scripts ${PROJECT_SOURCE_DIR}/src/web/page_${part}.js)
  endforeach()
  set(page_template ${CMAKE_CURRENT_BINARY_DIR}/page_shell.html)
  add_custom_command(OUTPUT ${page_template}
    COMMAND ${CMAKE_COMMAND} -DPAGE=${page_html} "-DSCRIPTS=${page_scripts}" -DOUT=${page_template}
            -P ${PROJECT_SOURCE_DIR}/cmake/page_script.cmake
    DEPENDS ${page_html} ${page_scripts} ${PROJECT_SOURCE_DIR}/cmake/page_script.cmake
    VERBATIM)
  add_custom_target(quibmake_page_shell DEPENDS ${page_template})
  # The program's calls are those marked EMSCRIPTEN_KEEPALIVE in
  # src/web/, which Emscripten exports by that mark alone; beside them the
  # page needs only the allocator's two.
  set(page_calls _malloc,_free)
  add_executable(quibmake_page src/web/exports.cc src/web/cards_exports.cc src/web/byte_search.cc)
  set_source_files_properties(src/web/byte_search.cc PROPERTIES COMPILE_OPTIONS -msimd128)
  target_link_libraries(quibmake_page PRIVATE quibmake_web)
  # The page without its package reader, which is added after it.
  set_target_properties(quibmake_page PROPERTIES OUTPUT_NAME quibmake_alone SUFFIX .html)
  # Emscripten's HTML minifier fails on this page at -O1 and above; the
  # page is small enough as it is. Emscripten's small allocator, emmalloc,
  # leaves the page 10 KB smaller than dlmalloc does, and the largest
  # file's conversion 0.1 ms slower (bench/page_bench.js).
  target_link_options(quibmake_page PRIVATE
    --shell-file ${page_template}
    -mbulk-memory
    -sSINGLE_FILE=1
    -sMINIFY_HTML=0
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sMALLOC=emmalloc
    -sEXPORTED_FUNCTIONS=${page_calls})
  add_dependencies(quibmake_page quibmake_page_shell)
  set_property(TARGET quibmake_page APPEND PROPERTY LINK_DEPENDS ${page_template})

  # The package reader: a module of its own, since SQLite and the zip and
  # zstd libraries are most of its size and a page that is given no
  # package never needs them. It is started by the page's script
  # (page_packages.js) only when a package is opened; quibmakePackages()
  # gives it, as MODULARIZE makes it. Without SQLite, zstd and libzip of
  # the page's own, src/anki/ refuses every package as a build without
  # them does.
  function(quibmake_package_module target name)
    add_executable(${target} src/web/package_exports.cc ${ARGN})
    target_link_libraries(${target} PRIVATE quibmake_web)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name} SUFFIX .js)
    target_link_options(${target} PRIVATE
      -mbulk-memory
      -sMODULARIZE=1
      -sEXPORT_NAME=quibmakePackages
      -sENVIRONMENT=web
      -sALLOW_MEMORY_GROWTH=1
      -sEXPORTED_FUNCTIONS=${page_calls})
  endfunction()
  # The one page, FILE: the page, then from a marker on the reader's
  # script and WebAssembly, compressed (cmake/page_packages.cmake).
  function(quibmake_whole_page target file module)
    set(whole ${CMAKE_CURRENT_BINARY_DIR}/${file})
    add_custom_command(OUTPUT ${whole}
      COMMAND ${CMAKE_COMMAND} -DPAGE=$<TARGET_FILE:quibmake_page>
              -DSCRIPT=$<TARGET_FILE:${module}>
              -DWASM=$<TARGET_FILE_DIR:${module}>/$<TARGET_FILE_BASE_NAME:${module}>.wasm
              -DOUT=${whole} -P ${PROJECT_SOURCE_DIR}/cmake/page_packages.cmake
      DEPENDS quibmake_page ${module} ${PROJECT_SOURCE_DIR}/cmake/page_packages.cmake
      VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${whole})
  endfunction()
  quibmake_package_module(quibmake_packages packages)
  quibmake_whole_page(quibmake_page_whole quibmake.html quibmake_packages)
  # The page that the tests open, quibmake_tested.html: the same, but where
  # the page reads no package, with a stand-in reader (an object of the
  # module's own, so that its read_package is the one linked), so that the
  # page's side of packages is tested. Never shipped: it reads every
  # package as the tests' one.
  if(QUIBMAKE_PACKAGE_SUPPORT)
    message(STATUS "The page reads Anki packages")
    quibmake_whole_page(quibmake_page_tested quibmake_tested.html quibmake_packages)
  else()
    message(STATUS "The page reads no Anki package: this build has no SQLite, zstd and libzip "
                   "for it; the page that the tests open has a stand-in reader")
    quibmake_package_module(quibmake_packages_stand_in packages_stand_in
      tests/support/package_reader_stand_in.cc)
    quibmake_whole_page(quibmake_page_tested quibmake_tested.html quibmake_packages_stand_in)
  endif()
endif()
