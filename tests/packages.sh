#!/bin/sh
# What the packages hold: `cmake --install` of the native build, and the
# Windows .zip that CPack makes when the Windows program is built.
#   packages.sh CMAKE CPACK VERSION NATIVE_BUILD_DIR [WINDOWS_BUILD_DIR]
# VERSION is the project's, which the man pages, the zip's README and the
# Windows programs' version resources carry. With QUIBMAKE_PAGE_PACKAGED=1
# both packages hold the page, quibmake.html, too.
set -eu
cmake=$1
cpack=$2
version=$3
native=$4
windows=${5:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
# The hexadecimal digits of TEXT in UTF-16LE, for ASCII text.
utf16() {
  printf '%s' "$1" | od -An -tx1 -v | tr -d ' \n' | sed 's/\(..\)/\100/g'
}
# Two numbers of the version as Windows stores them, a 32-bit number in
# little-endian order: HIGH in the upper half, LOW in the lower.
word_pair() {
  printf '%02x%02x%02x%02x' $(($2 & 255)) $(($2 >> 8)) $(($1 & 255)) $(($1 >> 8))
}
expect() {  # listing file
  if grep -qx "$2" "$1"; then echo "holds $2"; else echo "missing $2"; status=1; fi
}

"$cmake" --install "$native" --prefix "$work/prefix" >/dev/null
(cd "$work/prefix" && find . -type f | sed 's|^\./||') >"$work/installed"
expect "$work/installed" bin/quibmake
expect "$work/installed" bin/quibdump
expect "$work/installed" bin/quibcards
expect "$work/installed" share/man/man1/quibmake.1.gz
expect "$work/installed" share/man/man1/quibdump.1.gz
expect "$work/installed" share/man/man1/quibcards.1.gz
expect "$work/installed" share/doc/quibmake/README.md
expect "$work/installed" share/doc/quibmake/copyright
expect "$work/installed" share/doc/quibmake/changelog.gz
expect "$work/installed" share/doc/quibmake/examples/capitals.txt
expect "$work/installed" share/doc/quibmake/examples/capitals.tsv
expect "$work/installed" share/doc/quibmake/examples/quizlet.txt
expect "$work/installed" share/doc/quibmake/examples/quiz-utf8.txt
[ "${QUIBMAKE_PAGE_PACKAGED:-}" != 1 ] || expect "$work/installed" share/quibmake/quibmake.html
# A new version in project() needs its entry at the changelog's top.
changelog=$work/prefix/share/doc/quibmake/changelog.gz
if [ -f "$changelog" ]; then
  if gzip -dc "$changelog" | head -1 | grep -q "^quibmake ($version) "; then
    echo "changelog begins with version $version"
  else
    echo "changelog does not begin with version $version"; status=1
  fi
fi
for page in quibmake quibdump quibcards; do
  man=$work/prefix/share/man/man1/$page.1.gz
  [ -f "$man" ] || continue
  if gzip -dc "$man" | head -1 | grep -q "\"quibmake $version\""; then
    echo "$page.1 names version $version"
  else
    echo "$page.1 does not name version $version"; status=1
  fi
done

if [ -n "$windows" ]; then
  (cd "$windows" && "$cpack" -G ZIP -B "$work/zip" >/dev/null)
  (cd "$work/zip" && "$cmake" -E tar tf quibmake-*-win32.zip) >"$work/zipped.paths"
  # One folder, quibmake, holds every file: "Extract All" into C:\ gives
  # C:\quibmake\quibmake.exe.
  if grep -qv '^quibmake/' "$work/zipped.paths"; then
    echo "the zip has files outside its folder quibmake:"; grep -v '^quibmake/' "$work/zipped.paths"
    status=1
  fi
  sed 's|^[^/]*/||' "$work/zipped.paths" >"$work/zipped"
  expect "$work/zipped" quibmake.exe
  expect "$work/zipped" quibdump.exe
  expect "$work/zipped" quibcards.exe
  expect "$work/zipped" README.txt
  expect "$work/zipped" LICENSE.txt
  expect "$work/zipped" capitals.txt
  expect "$work/zipped" flashcards.tsv
  [ "${QUIBMAKE_PAGE_PACKAGED:-}" != 1 ] || expect "$work/zipped" quibmake.html
  if grep -qx README.md "$work/zipped"; then echo "holds README.md, the Linux one"; status=1; fi

  mkdir "$work/unzipped"
  (cd "$work/unzipped" && "$cmake" -E tar xf "$work"/zip/quibmake-*-win32.zip)
  unzipped=$(echo "$work"/unzipped/*)
  # Every line of the texts ends in CR LF, the last one too, and no line
  # feed stands alone, or older Notepads show one long line.
  for text in README.txt LICENSE.txt capitals.txt flashcards.tsv; do
    [ -f "$unzipped/$text" ] || continue
    if LC_ALL=C awk '!/\r$/ { exit 1 }' "$unzipped/$text" &&
       [ "$(tail -c 2 "$unzipped/$text" | od -An -tx1 | tr -d ' ')" = 0d0a ]; then
      echo "$text ends its lines with CR LF"
    else
      echo "$text has a line feed without a carriage return"; status=1
    fi
  done
  if [ -f "$unzipped/README.txt" ]; then
    if grep -q "Version $version" "$unzipped/README.txt"; then echo "README.txt names version $version"
    else echo "README.txt does not name version $version"; status=1; fi
  fi
  # A text that is not ASCII starts with UTF-8's byte order mark, or older
  # Notepads read it in their ANSI code page.
  for text in README.txt LICENSE.txt capitals.txt flashcards.tsv; do
    [ -f "$unzipped/$text" ] || continue
    if ! LC_ALL=C grep -q '[^ -~[:space:]]' "$unzipped/$text"; then
      echo "$text is ASCII"
    elif [ "$(head -c 3 "$unzipped/$text" | od -An -tx1 | tr -d ' ')" = efbbbf ]; then
      echo "$text starts with UTF-8's byte order mark"
    else
      echo "$text is neither ASCII nor marked as UTF-8"; status=1
    fi
  done
  # The version resource, whose strings are UTF-16: each key and its value
  # end in a zero character, and the value starts on a 4-byte boundary.
  for program in quibmake.exe quibdump.exe quibcards.exe; do
    [ -f "$unzipped/$program" ] || continue
    od -An -tx1 -v "$unzipped/$program" | tr -d ' \n' >"$work/hex"
    for key in FileVersion ProductVersion; do
      if grep -Eq "$(utf16 "$key")0000(0000)?$(utf16 "$version")0000" "$work/hex"; then
        echo "$program: $key $version"
      else
        echo "$program: no $key $version in its version resource"; status=1
      fi
    done
    # The numbers: the fixed part's signature and layout version, then the
    # file version, then the product version, each four numbers.
    IFS=. read -r major minor patch tweak <<EOF2
$version
EOF2
    numbers=$(word_pair "$major" "${minor:-0}")$(word_pair "${patch:-0}" "${tweak:-0}")
    if grep -q "bd04effe00000100$numbers$numbers" "$work/hex"; then
      echo "$program: file and product version numbers $version"
    else
      echo "$program: no version numbers $version in its version resource"; status=1
    fi
    grep -q "$(utf16 FileDescription)0000" "$work/hex" ||
      { echo "$program: no FileDescription in its version resource"; status=1; }
  done
fi
exit $status
