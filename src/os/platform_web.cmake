# The page (cmake/emscripten.cmake): the conversion and the database reader
# in WebAssembly, on files in memory (cmake/page.cmake). No program of the
# system is built.
set(quibmake_platform_header os/platform/web.h)
set(quibmake_os_sources "")
set(quibmake_platform_programs "")

function(quibmake_platform_program target description)
endfunction()

# The copies and fills that the compiler writes out itself become
# WebAssembly's memory.copy and memory.fill, which every browser of today
# has.
add_compile_options(-mbulk-memory)
# Small code: the page is downloaded whole before it converts anything. As
# a compile option it comes after the build type's -O3, and wins. The
# conversion's own loops, which take every line of the question file, keep
# -O3, and so does the link, where Emscripten optimises the WebAssembly
# again: with either at -Os the largest file's first conversion in a fresh
# page took 3.2 to 3.4 ms, not 2.1 (bench/page_bench.js), for 16 KB less.
add_compile_options(-Os)
set_source_files_properties(
  ${PROJECT_SOURCE_DIR}/src/convert/conversion.cc
  ${PROJECT_SOURCE_DIR}/src/questions/reader.cc
  ${PROJECT_SOURCE_DIR}/src/questions/question_lines.cc
  ${PROJECT_SOURCE_DIR}/src/pdb/writer.cc
  PROPERTIES COMPILE_OPTIONS -O3)
