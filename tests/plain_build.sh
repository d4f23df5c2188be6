#!/bin/sh
# The build a packager makes: `cmake -S SOURCE -B DIR && cmake --build DIR`
# with the generator that CMake picks when none is given (Unix Makefiles,
# as Debian's tools use), here without GoogleTest. It gives quibmake,
# quibdump and quibcards, starts no nested build but the page's, and that
# one only where emcc is found, and is a release build where no build type
# is given; a build type that is given, None as Debian's tools pass it, is
# kept. The configure says whether the page is packaged, and that the .deb
# needs a maintainer, which QUIBMAKE_CONTACT gives.
#   plain_build.sh CMAKE SOURCE_DIR WORK_DIR VERSION
set -eu
cmake=$1
source=$2
work=$3
version=$4
rm -rf "$work" "$work-none"
unset CMAKE_GENERATOR CMAKE_BUILD_TYPE
contact="Plain Builder <builder@example.org>"
"$cmake" -S "$source" -B "$work" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DQUIBMAKE_CONTACT="$contact" >"$work.log" 2>&1 &&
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
page=no
command -v emcc >/dev/null 2>&1 && page=yes
for nested in "$work"/*-prefix "$work"/web "$work"/windows; do
  case $page,$nested in
    yes,"$work"/quibmake_page_build-prefix | yes,"$work"/web) ;;
    *) [ ! -e "$nested" ] || { echo "a nested build started: $nested"; status=1; } ;;
  esac
done
said=$(grep -E '^-- The page is (not )?packaged' "$work.log" || true)
echo "${said#-- }"
case $page,$said in
  yes,"-- The page is packaged: quibmake.html, built with "*) ;;
  no,"-- The page is not packaged: emcc not found; apt-get install emscripten") ;;
  *) echo "the configure does not say that the page is packaged where emcc is found"; status=1 ;;
esac
if [ -f "$work/installed/share/quibmake/quibmake.html" ]; then installed=yes; else installed=no; fi
[ $installed = $page ] || { echo "quibmake.html installed: $installed, emcc found: $page"; status=1; }
(cd "$work" && "$(dirname "$cmake")/cpack" -G DEB -B "$work/deb") >>"$work.log" 2>&1 || { cat "$work.log"; exit 1; }
maintainer=$(dpkg-deb -f "$work"/deb/*.deb Maintainer)
if [ "$maintainer" = "$contact" ]; then echo "the .deb's maintainer: $maintainer"
else echo "the .deb's maintainer is \"$maintainer\", not QUIBMAKE_CONTACT's"; status=1; fi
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
if grep -q '^-- The .deb is not made: it needs a maintainer; configure with -DQUIBMAKE_CONTACT=' \
     "$work.log"; then
  echo "without QUIBMAKE_CONTACT the configure says that the .deb needs a maintainer"
else
  echo "without QUIBMAKE_CONTACT the configure says nothing of the .deb's maintainer"; status=1
fi
rm -rf "$work" "$work-none" "$work.log"
exit $status
