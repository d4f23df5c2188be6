#!/bin/sh
# The zip's README.txt typed as it stands: the zip is extracted with its
# folders into Wine's C: drive, as "Extract All" into C:\ does, and every
# command that README.txt shows after a cmd prompt ("C:\quibmake> ...") is
# run under Wine's cmd in the folder that the prompt names, in order. Each
# must end with status 0. The databases they make equal the native
# programs' bytes; quibdump.exe's question file equals the native one with
# each line feed made CR LF; the decks and quibcards's question file equal
# the native ones. PowerShell lines are left untried: Wine has no
# PowerShell.
#   windows_readme.sh CMAKE CPACK NATIVE_BUILD_DIR WINDOWS_BUILD_DIR WINE_PREFIX
set -u
cmake=$1
cpack=$2
native=$3
windows=$4
# The prefix the other Windows tests use: $WINEPREFIX where it is set, as
# tests/prepare_wine_prefix.sh takes it, else the one given.
prefix=${WINEPREFIX:-$5}
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
  TMPDIR="$prefix/tmp" LC_ALL=C.UTF-8
drive=$WINEPREFIX/drive_c
work=$(mktemp -d "$native/windows-readme.XXXXXX")
trap 'rm -rf "$work" "$drive/quibmake"' EXIT
status=0

(cd "$windows" && "$cpack" -G ZIP -B "$work/zip" >/dev/null) || exit 1
rm -rf "$drive/quibmake"
(cd "$drive" && "$cmake" -E tar xf "$work"/zip/quibmake-*-win32.zip) || exit 1
[ -f "$drive/quibmake/quibmake.exe" ] || { printf 'no C:\\quibmake\\quibmake.exe\n'; exit 1; }

# The commands, as "FOLDER<tab>COMMAND", from the lines that start with a
# prompt.
tr -d '\r' <"$drive/quibmake/README.txt" |
  sed -n 's/^  \(C:\\[^>]*\)> \(.*\)$/\1	\2/p' >"$work/commands"
[ -s "$work/commands" ] || { echo "README.txt shows no command"; exit 1; }
while IFS='	' read -r folder command; do
  unix_folder=$drive/$(printf '%s' "${folder#C:\\}" | tr '\\' '/')
  printf '%s> %s\n' "$folder" "$command"
  (cd "$unix_folder" && wine cmd /c "$command" </dev/null >"$work/output" 2>&1)
  result=$?
  if [ "$result" -ne 0 ]; then
    echo "  ended with status $result:"; tr -d '\r' <"$work/output" | sed 's/^/  /'
    status=1
  fi
done <"$work/commands"

# The same files through the native programs, from the zip's own inputs.
mkdir "$work/native"
cp "$drive/quibmake/capitals.txt" "$drive/quibmake/flashcards.tsv" "$work/native/"
(
  cd "$work/native" &&
  "$native/quibmake" capitals.txt </dev/null >/dev/null &&
  "$native/quibdump" -o capitals-again.txt capitals.pdb &&
  "$native/quibdump" --cards -o capitals.tsv capitals.pdb &&
  "$native/quibcards" -o flashcards.txt flashcards.tsv 2>/dev/null &&
  "$native/quibmake" flashcards.txt </dev/null >/dev/null
) || { echo "the native programs failed on the zip's files"; exit 1; }
sed 's/$/\r/' "$work/native/capitals-again.txt" >"$work/native/capitals-again.crlf"

same() {  # windows_file native_file
  if cmp -s "$drive/quibmake/$1" "$work/native/$2"; then
    printf 'C:\\quibmake\\%s is as the native programs make it\n' "$1"
  else
    printf 'C:\\quibmake\\%s differs from what the native programs make\n' "$1"; status=1
  fi
}
same capitals.pdb capitals.pdb
same capitals-again.txt capitals-again.crlf
same capitals.tsv capitals.tsv
same flashcards.txt flashcards.txt
same flashcards.pdb flashcards.pdb
exit $status
