# Emscripten's own toolchain file, found from the emcc on the PATH: emcc,
# followed through its links, stands in the folder that holds
# cmake/Modules/Platform/Emscripten.cmake, in Debian's package as in the
# emsdk.
include(${CMAKE_CURRENT_LIST_DIR}/missing_compiler.cmake)
find_program(quibmake_emcc emcc NO_CACHE)
if(NOT quibmake_emcc)
  quibmake_missing_compiler("emcc not found: install emscripten, or put emcc on the PATH")
endif()
file(REAL_PATH ${quibmake_emcc} quibmake_emcc)
get_filename_component(quibmake_emscripten_root ${quibmake_emcc} DIRECTORY)
set(quibmake_emscripten_toolchain
  ${quibmake_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)
if(NOT EXISTS ${quibmake_emscripten_toolchain})
  message(FATAL_ERROR "no ${quibmake_emscripten_toolchain} beside ${quibmake_emcc}")
endif()
include(${quibmake_emscripten_toolchain})

# The page alone, with src/os/platform_web.cmake.
set(QUIBMAKE_PLATFORM web)

# Debian's emcc runs its JavaScript tools with node, which finds their
# packages (acorn, terser) only through NODE_PATH. Each link takes the path
# found here, so that `cmake --build` needs nothing from the shell that
# runs it; one given to the configuration wins.
if(DEFINED ENV{NODE_PATH})
  set(quibmake_node_path $ENV{NODE_PATH})
elseif(EXISTS /usr/share/nodejs/acorn)
  set(quibmake_node_path /usr/share/nodejs)
endif()
if(quibmake_node_path)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${quibmake_node_path})
endif()
