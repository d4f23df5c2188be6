#!/bin/sh
# What the DOS zip holds: CPack in the DOS build makes
# quibmake-VERSION-dos.zip with the program, README.TXT, LICENSE.TXT and
# CAPITALS.TXT at its top, 8.3 names, every text line ending in CR LF, the
# README in ASCII alone.
#   dos_package.sh CMAKE CPACK VERSION DOS_BUILD_DIR
set -eu
cmake=$1
cpack=$2
version=$3
dos=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "$1"; status=1; }

(cd "$dos" && "$cpack" -G ZIP -B "$work/zip" >/dev/null)
zip=$work/zip/quibmake-$version-dos.zip
[ -f "$zip" ] || { echo "no quibmake-$version-dos.zip"; ls "$work/zip"; exit 1; }
mkdir "$work/unzipped"
(cd "$work/unzipped" && "$cmake" -E tar xf "$zip")
listed=$(cd "$work/unzipped" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
if [ "$listed" = "CAPITALS.TXT LICENSE.TXT QUIBMAKE.COM README.TXT " ]; then
  echo "holds QUIBMAKE.COM, README.TXT, LICENSE.TXT, CAPITALS.TXT at its top"
else
  fail "holds: $listed"
fi
cmp -s "$work/unzipped/QUIBMAKE.COM" "$dos/QUIBMAKE.COM" && echo "QUIBMAKE.COM is the one built" ||
  fail "QUIBMAKE.COM differs from the one built"
for text in README.TXT LICENSE.TXT CAPITALS.TXT; do
  file=$work/unzipped/$text
  [ -f "$file" ] || continue
  if LC_ALL=C awk '!/\r$/ { exit 1 }' "$file" &&
     [ "$(tail -c 2 "$file" | od -An -tx1 | tr -d ' ')" = 0d0a ]; then
    echo "$text ends its lines with CR LF"
  else
    fail "$text has a line feed without a carriage return"
  fi
done
readme=$work/unzipped/README.TXT
if [ -f "$readme" ]; then
  if LC_ALL=C grep -q '[^ -~[:cntrl:]]' "$readme"; then fail "README.TXT holds bytes past ASCII"
  else echo "README.TXT is ASCII"; fi
  grep -q "Version $version" "$readme" && echo "README.TXT names version $version" ||
    fail "README.TXT does not name version $version"
  grep -q "386" "$readme" && echo "README.TXT says it needs a 386" ||
    fail "README.TXT does not say it needs a 386"
  grep -q 'QUIZ\.~00' "$readme" && echo "README.TXT names the aside file" ||
    fail "README.TXT does not name the aside file"
fi
exit $status
