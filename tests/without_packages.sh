#!/bin/sh
# quibcards built with QUIBMAKE_PACKAGES=OFF says so when given a package,
# and a configure with QUIBMAKE_PACKAGES=ON fails where a library is not
# found.
#   without_packages.sh CMAKE SOURCE_DIR WORK_DIR
set -eu
cmake=$1
source=$2
work=$3
rm -rf "$work" "$work-on"
"$cmake" -S "$source" -B "$work" -DQUIBMAKE_PACKAGES=OFF -DBUILD_TESTING=OFF \
  -DQUIBMAKE_PAGE=OFF >"$work.log" 2>&1 &&
  "$cmake" --build "$work" --target quibcards -j 4 >>"$work.log" 2>&1 || { cat "$work.log"; exit 1; }
status=0
said=$(grep '^-- Anki packages' "$work.log" || true)
expected="-- Anki packages: not read (QUIBMAKE_PACKAGES is OFF); quibcards says so when given one"
[ "$said" = "$expected" ] || { echo "the configure says: $said"; status=1; }
printf 'PK\003\004 a package' >"$work/deck.apkg"
printf 'old' >"$work/quiz.txt"
errors=$(cd "$work" && ./quibcards -o quiz.txt deck.apkg 2>&1 >/dev/null) && code=0 || code=$?
expected="quibcards: deck.apkg: an Anki package, and this quibcards was built without package support"
[ "$errors" = "$expected" ] || { echo "quibcards says: $errors"; status=1; }
[ $code = 1 ] || { echo "quibcards exits with $code"; status=1; }
[ "$(cat "$work/quiz.txt")" = old ] || { echo "quiz.txt changed"; status=1; }
if "$cmake" -S "$source" -B "$work-on" -DQUIBMAKE_PACKAGES=ON -DBUILD_TESTING=OFF \
     -DCMAKE_DISABLE_FIND_PACKAGE_SQLite3=ON >"$work.log" 2>&1; then
  echo "a configure with QUIBMAKE_PACKAGES=ON and no SQLite did not fail"; status=1
elif ! grep -q 'Anki packages: QUIBMAKE_PACKAGES is ON, but not found: libsqlite3-dev' "$work.log"; then
  cat "$work.log"; status=1
fi
[ $status = 0 ] && echo "without the libraries quibcards says so"
rm -rf "$work" "$work-on" "$work.log"
exit $status
