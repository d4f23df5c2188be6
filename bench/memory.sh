#!/usr/bin/env bash
# Peak memory of whole runs on question files of 1 MB and 1 GB: one long
# line, many short lines past the record limit, random bytes. The files are
# made in a temporary folder and removed after. Needs /usr/bin/time (GNU).
#   bench/memory.sh [program]   (default: build/release/quibmake)
set -eu
program=$(realpath "${1:-build/release/quibmake}")
[ -x "$program" ] || { echo "no program at $program: cmake --workflow --preset release" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

make_file() {  # kind size
  case $1 in
    long_line) { echo "Name"; head -c "$2" /dev/zero | tr '\0' x; } ;;
    short_lines) { echo "Name"; yes "A short line" | head -c "$2"; } ;;
    random) head -c "$2" /dev/urandom ;;
  esac > quiz.txt
}

printf '%-12s %6s %12s %10s  %s\n' kind size "peak KiB" seconds "last message"
for size in 1M 1G; do
  for kind in long_line short_lines random; do
    make_file "$kind" "$size"
    /usr/bin/time -f '%M %e' -o time.txt "$program" quiz.txt </dev/null >out.txt
    read -r peak seconds <time.txt
    printf '%-12s %6s %12s %10s  %s\n' "$kind" "$size" "$peak" "$seconds" "$(tail -n 1 out.txt | cut -c1-40)"
    rm -f quiz.txt quiz.pdb
  done
done
