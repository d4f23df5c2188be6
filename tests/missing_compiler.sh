#!/bin/sh
# A configure with the page's or the Windows toolchain file where its
# compiler cannot be found stops with one message, which names the package
# to install, and no other error after it.
#   missing_compiler.sh CMAKE SOURCE_DIR WORK_DIR
set -u
cmake=$1
source=$2
work=$3
status=0
for case in "emscripten.cmake emscripten" "mingw-w64-i686.cmake g++-mingw-w64-i686"; do
  set -- $case
  rm -rf "$work"
  # No PATH and no system folders: no program is found.
  PATH=/nonexistent "$cmake" -S "$source" -B "$work" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$source/cmake/$1" -DCMAKE_FIND_USE_CMAKE_SYSTEM_PATH=OFF \
    >"$work.log" 2>&1 && { echo "$1: the configure went through"; status=1; continue; }
  errors=$(grep -c "CMake Error" "$work.log")
  if [ "$errors" -eq 1 ] && grep -q "install $2" "$work.log"; then
    echo "$1: one message, naming $2"
  else
    echo "$1: $errors errors:"; cat "$work.log"; status=1
  fi
done
rm -rf "$work" "$work.log"
exit $status
