#!/bin/sh
# What the packages hold: `cmake --install` of the native build, and the
# Windows .zip that CPack makes when the Windows program is built.
#   packages.sh CMAKE CPACK NATIVE_BUILD_DIR [WINDOWS_BUILD_DIR]
# With QUIBMAKE_PAGE_PACKAGED=1 both hold the page, quibmake.html, too.
set -eu
cmake=$1
cpack=$2
native=$3
windows=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
expect() {  # listing file
  if grep -qx "$2" "$1"; then echo "holds $2"; else echo "missing $2"; status=1; fi
}

"$cmake" --install "$native" --prefix "$work/prefix" >/dev/null
(cd "$work/prefix" && find . -type f | sed 's|^\./||') >"$work/installed"
expect "$work/installed" bin/quibmake
expect "$work/installed" bin/quibdump
expect "$work/installed" share/man/man1/quibmake.1.gz
expect "$work/installed" share/man/man1/quibdump.1.gz
expect "$work/installed" share/doc/quibmake/README.md
expect "$work/installed" share/doc/quibmake/copyright
expect "$work/installed" share/doc/quibmake/changelog.gz
expect "$work/installed" share/doc/quibmake/examples/capitals.txt
[ "${QUIBMAKE_PAGE_PACKAGED:-}" != 1 ] || expect "$work/installed" share/quibmake/quibmake.html

if [ -n "$windows" ]; then
  (cd "$windows" && "$cpack" -G ZIP -B "$work/zip" >/dev/null)
  (cd "$work/zip" && "$cmake" -E tar tf quibmake-*-win32.zip) | sed 's|^[^/]*/||' >"$work/zipped"
  expect "$work/zipped" quibmake.exe
  expect "$work/zipped" quibdump.exe
  expect "$work/zipped" README.md
  expect "$work/zipped" capitals.txt
  [ "${QUIBMAKE_PAGE_PACKAGED:-}" != 1 ] || expect "$work/zipped" quibmake.html
fi
exit $status
