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
