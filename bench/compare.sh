#!/usr/bin/env bash
# Whole runs of the release program on the largest question file that is
# accepted (a name line and 3000 record lines of 200 bytes, CR LF line
# ends), side by side with cp of the same file and with txt2pdbdoc, Debian's
# text-to-PalmDoc converter: median wall times (hyperfine) and instructions
# of each whole process (callgrind), standard output to /dev/null, and the
# ratios to cp.
#   Needs: apt-get install hyperfine valgrind txt2pdbdoc (the last optional)
set -eu
cd "$(dirname "$0")/.."
for tool in hyperfine valgrind python3; do
  command -v $tool >/dev/null || { echo "$tool is needed: apt-get install $tool" >&2; exit 1; }
done
cmake --workflow --preset release >/dev/null
program=$PWD/build/release/quibmake

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 - <<'MAKE'
with open("largest.txt", "wb") as f:
    f.write(b"Largest accepted\r\n")
    f.write(b"\r\n".join(b"%04d " % k + b"x" * 195 for k in range(3000)))
MAKE

names=(quibmake cp)
commands=("$program largest.txt" "cp largest.txt copy.txt")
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
print(f"{'':12}{'median ms':>12}{'x cp':>8}{'instructions':>16}{'x cp':>8}")
for name, median, count in zip(names, medians, counts):
    print(f"{name:12}{median * 1000:12.3f}{median / medians[1]:8.2f}{count:16,}{count / counts[1]:8.2f}")
REPORT
