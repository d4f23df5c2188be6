#!/usr/bin/env bash
# Whole runs of the release program on the largest question file that is
# accepted (a name line and 3000 record lines of 200 bytes, CR LF line
# ends), side by side with cp and dd of the same file and with txt2pdbdoc,
# Debian's text-to-PalmDoc converter: median wall times in one hyperfine
# run, and instructions of each whole process (callgrind), standard output
# to /dev/null and standard input from it. The program's instructions are
# given as a multiple of cp's, its wall time as a multiple of that of dd
# writing the file with one fsync (the program also fsyncs its database,
# renames it into place and fsyncs the folder).
#   bench/compare.sh [program]   (default: build/release/quibmake, built first)
#   Needs: apt-get install hyperfine valgrind txt2pdbdoc (the last optional)
set -eu
for tool in hyperfine valgrind python3; do
  command -v $tool >/dev/null || { echo "$tool is needed: apt-get install $tool" >&2; exit 1; }
done
if [ $# -gt 0 ]; then
  program=$(realpath "$1")
  cd "$(dirname "$0")/.."
else
  cd "$(dirname "$0")/.."
  cmake --workflow --preset release >/dev/null
  program=$PWD/build/release/quibmake
fi

# In the build folder: on the project's own disk, where an fsync is real (a
# tmpfs /tmp would make it free).
work=$(mktemp -d "$PWD/build/compare.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 - <<'MAKE'
with open("largest.txt", "wb") as f:
    f.write(b"Largest accepted\r\n")
    f.write(b"\r\n".join(b"%04d " % k + b"x" * 195 for k in range(3000)))
MAKE
# dd writes into a file that is there already, as the program's database is.
cp largest.txt copy.pdb

names=(quibmake cp "dd fsync")
commands=("$program largest.txt" "cp largest.txt copy.txt"
          "dd if=largest.txt of=copy.pdb bs=64k conv=fsync")
if command -v txt2pdbdoc >/dev/null; then
  names+=(txt2pdbdoc)
  commands+=("txt2pdbdoc -c -b Largest largest.txt largest-doc.pdb")
fi

hyperfine -N --warmup 20 --runs 300 --export-json times.json "${commands[@]}" >/dev/null 2>&1 </dev/null
for k in "${!commands[@]}"; do
  valgrind --tool=callgrind --callgrind-out-file="calls.$k" ${commands[$k]} \
    </dev/null >/dev/null 2>"calls.$k.log"
  sed -n 's/.*Collected : //p' "calls.$k.log" >"instructions.$k"
done

echo "question file: $(wc -c <largest.txt) bytes; database: $(wc -c <largest.pdb) bytes"
python3 - "${names[@]}" <<'REPORT'
import json, sys
names = sys.argv[1:]
medians = [r["median"] for r in json.load(open("times.json"))["results"]]
counts = [int(open(f"instructions.{k}").read()) for k in range(len(names))]
cp, dd = 1, 2
print(f"{'':12}{'median ms':>12}{'x dd':>8}{'instructions':>16}{'x cp':>8}")
for name, median, count in zip(names, medians, counts):
    print(f"{name:12}{median * 1000:12.3f}{median / medians[dd]:8.2f}{count:16,}{count / counts[cp]:8.2f}")
print(f"quibmake: {counts[0] / counts[cp]:.2f} x the instructions of cp, "
      f"{medians[0] / medians[dd]:.2f} x the median wall time of dd with fsync")
REPORT
echo "per function (callgrind_annotate), quibmake:"
callgrind_annotate calls.0 2>/dev/null | sed -n '/file:function/,$p' | sed -n '3,16p'
