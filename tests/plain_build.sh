#!/bin/sh
# The build a packager makes: `cmake -S SOURCE -B DIR -G Ninja && cmake
# --build DIR`, here without GoogleTest, gives quibmake, quibdump and quibcards and
# starts no nested build, even where emcc and mingw-w64 are installed.
#   plain_build.sh CMAKE SOURCE_DIR WORK_DIR VERSION
set -eu
cmake=$1
source=$2
work=$3
version=$4
rm -rf "$work"
"$cmake" -S "$source" -B "$work" -G Ninja -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$work.log" 2>&1 &&
  "$cmake" --build "$work" -j 8 >>"$work.log" 2>&1 || { cat "$work.log"; exit 1; }
status=0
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
rm -rf "$work" "$work.log"
exit $status
