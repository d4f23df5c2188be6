#!/bin/sh
# The README's commands for a Linux user, run as they stand, one after the
# other, in a copy of its folder with the shipped examples, and the output
# it shows for the first example compared with the program's own.
#   readme_commands.sh SOURCE_DIR WORK_DIR QUIBMAKE QUIBDUMP QUIBCARDS
# A command is a line of a fenced block that starts with quibmake,
# quibdump, quibcards, iconv or ./build/release/; of a line that first
# builds (cmake ... && ./build/release/quibmake ...) only the programs'
# part runs. Standard input is /dev/null, so that quibmake does not wait.
set -eu
source=$1
work=$2
rm -rf "$work"
mkdir -p "$work/tree/build/release" "$work/bin"
work=$(cd "$work" && pwd)
cp -R "$source/README.md" "$source/examples" "$work/tree/"
for program in "$3" "$4" "$5"; do
  ln -s "$program" "$work/bin/"
  ln -s "$program" "$work/tree/build/release/"
done
PATH=$work/bin:$PATH
export PATH

LC_ALL=C awk '
  /^```/ { inside = !inside; next }
  inside {
    n = split($0, parts, / && /)
    line = ""
    for (k = 1; k <= n; k++)
      if (parts[k] ~ /^(quibmake|quibdump|quibcards|iconv|\.\/build\/release\/[a-z]+) /)
        line = line == "" ? parts[k] : line " && " parts[k]
    if (line != "") print line
  }' "$work/tree/README.md" >"$work/commands"
# The block that starts with the banner is what quibmake prints for the
# first example.
LC_ALL=C awk '
  /^```/ { if (shown) exit; inside = !inside; next }
  inside && /^Quibbo <- Text file conversion Utility$/ { shown = 1 }
  shown' "$work/tree/README.md" >"$work/shown"

status=0
[ -s "$work/commands" ] || { echo "no command found in README.md"; status=1; }
count=0
while IFS= read -r command; do
  count=$((count + 1))
  if (cd "$work/tree" && sh -c "$command" </dev/null >"$work/out.$count" 2>"$work/err.$count"); then
    # quibmake ends with status 0 whatever happened: its last line tells.
    case $command in
      *quibmake\ *)
        if tail -n 1 "$work/out.$count" | grep -q '^Questions converted: '; then
          printf 'ran: %s\n' "$command"
        else
          printf 'FAILED: %s\n' "$command"; cat "$work/out.$count" "$work/err.$count"; status=1
        fi ;;
      *) printf 'ran: %s\n' "$command" ;;
    esac
  else
    printf 'FAILED with status %s: %s\n' "$?" "$command"; cat "$work/err.$count"; status=1
  fi
done <"$work/commands"

(cd "$work/tree" && ./build/release/quibmake examples/capitals.txt </dev/null) >"$work/printed"
if [ -s "$work/shown" ] && cmp -s "$work/shown" "$work/printed"; then
  echo "README.md shows what quibmake prints for examples/capitals.txt"
else
  echo "README.md does not show what quibmake prints for examples/capitals.txt:"
  diff "$work/shown" "$work/printed" || true
  status=1
fi
exit $status
