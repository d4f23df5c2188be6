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
# Then the same run with standard output on a terminal (a pseudo-terminal
# that this script reads) against the run with it on a pipe that it reads
# alike: the median wall times, their ratio, and the writes to standard
# output of each (strace).
#   bench/compare.sh [program]   (default: build/release/quibmake, built first)
#   Needs: apt-get install hyperfine valgrind strace txt2pdbdoc (the last optional)
set -eu
# Every step that fails says so: no run ends with status 1 and no word.
trap 'echo "bench/compare.sh: line $LINENO failed (status $?): $BASH_COMMAND" >&2' ERR
for tool in hyperfine valgrind strace python3; do
  command -v $tool >/dev/null || { echo "$tool is needed: apt-get install $tool" >&2; exit 1; }
done
if [ $# -gt 0 ]; then
  program=$(realpath "$1")
  cd "$(dirname "$0")/.."
else
  cd "$(dirname "$0")/.."
  mkdir -p build
  cmake --workflow --preset release >build/compare-release.log 2>&1 ||
    { echo "the release build failed: see build/compare-release.log" >&2; exit 1; }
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
# The terminal: the program's standard output on the slave side of a
# pseudo-terminal, or on a pipe, and this script reading the other end
# until the program has ended; standard input from /dev/null in both.
python3 - "$program" <<'TERMINAL'
import os, pty, statistics, subprocess, sys, time

program = sys.argv[1]
RUNS = 300

def run(command, on_terminal):
    if on_terminal:
        reading, writing = pty.openpty()
    else:
        reading, writing = os.pipe()
    start = time.perf_counter()
    child = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=writing,
                             stderr=subprocess.DEVNULL)
    os.close(writing)
    while True:
        try:
            if not os.read(reading, 65536):
                break
        except OSError:  # the terminal's reading end, once the program is gone
            break
    child.wait()
    elapsed = time.perf_counter() - start
    os.close(reading)
    return elapsed

def writes(on_terminal):
    run(["strace", "-o", "writes.log", "-e", "trace=write,writev", program, "largest.txt"],
        on_terminal)
    return sum(1 for line in open("writes.log") if line.startswith(("write(1,", "writev(1,")))

def median_pair(command):
    for _ in range(20):
        run(command, True)
        run(command, False)
    times = {True: [], False: []}
    for _ in range(RUNS):
        for on_terminal in (True, False):
            times[on_terminal].append(run(command, on_terminal))
    return [statistics.median(times[k]) for k in (True, False)]

terminal, piped = median_pair([program, "largest.txt"])
# The terminal's own share: the same text, printed by cat in one write.
with open("shown.txt", "wb") as shown:
    subprocess.run([program, "largest.txt"], stdin=subprocess.DEVNULL, stdout=shown)
cat_terminal, cat_piped = median_pair(["cat", "shown.txt"])
print(f"{'':28}{'terminal ms':>12}{'piped ms':>10}{'x piped':>9}{'writes to stdout':>18}")
print(f"{'quibmake':28}{terminal * 1000:12.3f}{piped * 1000:10.3f}{terminal / piped:9.2f}"
      f"{writes(True):10} / {writes(False)}")
print(f"{'cat of its text, one write':28}{cat_terminal * 1000:12.3f}{cat_piped * 1000:10.3f}"
      f"{cat_terminal / cat_piped:9.2f}")
print(f"quibmake on a terminal: {terminal / piped:.2f} x the median wall time of the run piped; "
      f"{(terminal - piped) * 1000:.2f} ms more, of which the terminal takes "
      f"{(cat_terminal - cat_piped) * 1000:.2f} ms for the same text from cat")
TERMINAL
echo "per function (callgrind_annotate), quibmake:"
callgrind_annotate calls.0 2>/dev/null | sed -n '/file:function/,$p' | sed -n '3,16p'
