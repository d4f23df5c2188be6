#!/bin/sh
# The build a packager makes: `cmake -S SOURCE -B DIR && cmake --build DIR`
# with the generator that CMake picks when none is given (Unix Makefiles,
# as Debian's tools use), here without GoogleTest. It gives quibmake,
# quibdump and quibcards, starts no nested build, even where emcc and
# mingw-w64 are installed, and is a release build where no build type is
# given; a build type that is given, None as Debian's tools pass it, is kept.
#   plain_build.sh CMAKE SOURCE_DIR WORK_DIR VERSION
set -eu
cmake=$1
source=$2
work=$3
version=$4
rm -rf "$work" "$work-none"
unset CMAKE_GENERATOR CMAKE_BUILD_TYPE
"$cmake" -S "$source" -B "$work" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$work.log" 2>&1 &&
  "$cmake" --build "$work" -j 8 >>"$work.log" 2>&1 &&
  "$cmake" --install "$work" --prefix "$work/installed" >>"$work.log" 2>&1 ||
  { cat "$work.log"; exit 1; }
status=0
generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$work/CMakeCache.txt")
echo "generator: $generator"
for program in quibmake quibdump quibcards; do
  if [ -x "$work/$program" ]; then echo "built $program"; else echo "no $program"; status=1; fi
done
# ExternalProject leaves a NAME-prefix folder for each nested build.
for nested in "$work"/*-prefix "$work"/web "$work"/windows; do
  [ ! -e "$nested" ] || { echo "a nested build started: $nested"; status=1; }
done
answer=$("$work/quibdump" --version)
if [ "$answer" = "quibdump $version" ]; then echo "quibdump --version: $answer"
else echo "quibdump --version says: $answer"; status=1; fi
if grep -q '^-- Install configuration: "Release"$' "$work.log" &&
   grep -rqsE -e '-O[23] .*-DNDEBUG' "$work/CMakeFiles" "$work/build.ninja"; then
  echo "a release build where no build type is given: -O and NDEBUG"
else
  grep 'Install configuration' "$work.log" || echo "cmake --install named no configuration"
  status=1
fi
"$cmake" -S "$source" -B "$work-none" -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$work.log" 2>&1 || { cat "$work.log"; exit 1; }
if grep -qx 'CMAKE_BUILD_TYPE:STRING=None' "$work-none/CMakeCache.txt"; then
  echo "the build type None kept"
else
  grep 'CMAKE_BUILD_TYPE' "$work-none/CMakeCache.txt"; status=1
fi
rm -rf "$work" "$work-none" "$work.log"
exit $status
