# Stops the configure with MESSAGE alone where a toolchain file finds no
# compiler. Stopped there, CMake would add messages of its own about the
# build program and the compiler, which it has not looked for yet, and
# these mislead: "unable to find a build program corresponding to Ninja"
# where Ninja is installed. Stand-ins for both keep it quiet; the
# configure goes no further, and the cache keeps neither.
macro(quibmake_missing_compiler message)
  set(CMAKE_MAKE_PROGRAM ${CMAKE_COMMAND})
  set(CMAKE_CXX_COMPILER ${CMAKE_COMMAND})
  message(FATAL_ERROR "${message}")
endmacro()
