# 32-bit Windows console program, built with Debian's mingw-w64 compiler
# (package g++-mingw-w64-i686).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

include(${CMAKE_CURRENT_LIST_DIR}/missing_compiler.cmake)
find_program(quibmake_mingw_cxx NAMES i686-w64-mingw32-g++-win32 i686-w64-mingw32-g++ NO_CACHE)
if(NOT quibmake_mingw_cxx)
  quibmake_missing_compiler(
    "i686-w64-mingw32-g++ not found: install g++-mingw-w64-i686, or put it on the PATH")
endif()
set(CMAKE_CXX_COMPILER ${quibmake_mingw_cxx})
# The C libraries that read Anki's packages (cmake/package_sources.cmake)
# take the C compiler of the same package.
string(REGEX REPLACE "g\\+\\+([^/]*)$" "gcc\\1" quibmake_mingw_cc ${quibmake_mingw_cxx})
set(CMAKE_C_COMPILER ${quibmake_mingw_cc})
find_program(CMAKE_RC_COMPILER NAMES i686-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# No libstdc++, libgcc or winpthread DLL beside the program: it imports
# nothing but Windows' own system DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# The programs start on Windows XP SP3: the headers declare only what XP
# has, and what a later Windows added is looked up at run time
# (src/os/os_windows.cc). tests/windows_imports.sh checks every import.
set(CMAKE_CXX_FLAGS_INIT "-D_WIN32_WINNT=0x0501 -DWINVER=0x0501")
set(CMAKE_C_FLAGS_INIT "-D_WIN32_WINNT=0x0501 -DWINVER=0x0501")

# The programs are built with src/os/platform_windows.cmake.
set(QUIBMAKE_PLATFORM windows)
