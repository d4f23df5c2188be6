#!/usr/bin/env python3
"""Every program against its floor, in one run.

Each row runs a program and its floor on the same input, side by side:
the wall times interleaved round by round (the median of the per-round
ratios, and the median times), and the instructions of each whole process
under callgrind, which are all but the same from run to run on a busy
machine. The floors are built here from a few lines of their own:

  safe writer   bench/safe_writer.c: the program's own output, read whole,
                written to a new file, flushed, renamed into place, and the
                folder flushed, as the programs replace their output
  cp            of the program's input
  awk           a one-line awk that splits a deck at tabs into CR LF lines
  COPY8K.COM    bench/dos_copy.S: the question file copied in blocks of
                8 KiB under the same DOSBox, from the same FAT image

  bench/floor.py [--rounds N] [--build FOLDER] [--dos FOLDER] [--web FOLDER] [--only WORD]

The programs come from build/release (cmake --workflow --preset release),
QUIBMAKE.COM from build/dos (--preset dos), the page from build/web
(--preset web). A row whose program or tool is missing says why and is
skipped; the run then ends with status 1.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BENCH = os.path.join(ROOT, "bench")
skipped = []


def skip(row, why):
    skipped.append(row)
    print(f"{row}: skipped, {why}", flush=True)


def missing_tool(*tools):
    for tool, package in tools:
        if shutil.which(tool) is None:
            return f"{tool} is needed: apt-get install {package}"
    return None


# --- the inputs ------------------------------------------------------------

def records_file(name, records, line_end=b"\r\n"):
    return name + line_end + line_end.join(records)


def inputs():
    numbered = [b"%04d " % k + b"x" * 195 for k in range(3000)]
    zero_cut = [b"%04d" % k + b"y" * 495 + b"\0" for k in range(3000)]
    long_lines = [b"%04d" % k + b"y" * 495 + b"\0" + b"z" * 3498 for k in range(3000)]
    return {
        # The largest file of record lines ended by their line feeds.
        "200.txt": records_file(b"Largest accepted", numbered),
        "200-lf.txt": records_file(b"Largest accepted", numbered, b"\n"),
        # The largest database: every record as long as a text may be.
        "zero.txt": records_file(b"Largest zero-cut", zero_cut, b"\n") + b"\n",
        # The largest question file that is accepted: lines of 3999 bytes
        # with their line feeds, each cut by a zero at byte 499.
        "long.txt": records_file(b"Largest file", long_lines, b"\n") + b"\n",
        "empty.txt": b"Empty records\r\n" + b"\r\n" * 3000,
        # 0x1A ends the text after ten records; 12 MB more follow it.
        "1a.txt": records_file(b"Early end", numbered[:10]) + b"\x1a" + b"w" * 12_000_000,
    }


def anki_deck(cards, padding=0):
    """An Anki export: header lines, HTML, a sound and tags on every card."""
    lines = [b"#separator:tab", b"#html:true", b"#tags column:3"]
    pad = b"<span class=\"x\"></span>" * padding
    for k in range(cards):
        lines.append(b"What is <b>word %d</b> in French?%s [sound:word%d.mp3]\t"
                     b"<div>le mot <i>num&eacute;ro</i> %d, <b>un exemple</b> <i>de plus</i></div>%s\tfrench vocabulary"
                     % (k, pad, k, k, pad))
    return b"\n".join(lines) + b"\n"


# --- running ---------------------------------------------------------------

def run(command, output=None):
    """Wall seconds of one run; standard input from /dev/null."""
    out = open(output, "wb") if output else subprocess.DEVNULL
    began = time.perf_counter()
    done = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=out,
                          stderr=subprocess.DEVNULL)
    elapsed = time.perf_counter() - began
    if output:
        out.close()
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} ended with status {done.returncode}")
    return elapsed


def interleaved(first, second, rounds, warmup=3):
    """The median of per-round ratios first/second, and both medians.

    `first` and `second` are functions that run once and give seconds; the
    one to run first alternates from round to round."""
    for _ in range(warmup):
        first()
        second()
    ratios, a, b = [], [], []
    for k in range(rounds):
        if k % 2 == 0:
            x = first()
            y = second()
        else:
            y = second()
            x = first()
        a.append(x)
        b.append(y)
        ratios.append(x / y)
    return statistics.median(ratios), statistics.median(a), statistics.median(b)


def instructions(command, output=None):
    out = open(output, "wb") if output else subprocess.DEVNULL
    done = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"]
                          + command, stdin=subprocess.DEVNULL, stdout=out,
                          stderr=subprocess.PIPE, text=True)
    if output:
        out.close()
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} ended with status {done.returncode} under callgrind")
    found = re.search(r"Collected : (\d+)", done.stderr)
    if not found:
        raise RuntimeError(f"callgrind gave no count for {' '.join(command)}")
    return int(found.group(1))


table = []


def row(name, floor, goal, measured, bound, unit):
    holds = measured <= bound
    table.append((name, floor, measured, unit, goal, "yes" if holds else "NO"))
    print(f"{name}: {measured:.2f} x {floor} {unit} (goal {goal}): "
          f"{'holds' if holds else 'DOES NOT HOLD'}", flush=True)


# --- the rows --------------------------------------------------------------

def quibmake_rows(programs, work, rounds):
    quibmake = os.path.join(programs, "quibmake")
    safe_writer = os.path.join(work, "safe_writer")
    os.chdir(work)
    # The database of each input, for the safe writer to write again.
    for name in ("200.txt",):
        run([quibmake, name])
        shutil.copy(name[:-4] + ".pdb", "written.pdb")
    ratio, mine, floor = interleaved(
        lambda: run([quibmake, "200.txt"]),
        lambda: run([safe_writer, "written.pdb", "floor.pdb"]), rounds)
    row("quibmake, 3000 records of 200 bytes", "the safe writer", "<= 1.05",
        ratio, 1.05, f"wall ({mine * 1e3:.2f} against {floor * 1e3:.2f} ms)")
    shapes = [
        ("3000 records of 200 bytes, CR LF", "200.txt"),
        ("3000 records of 200 bytes, LF", "200-lf.txt"),
        ("3000 records of 499 bytes cut by a zero (the largest database)", "zero.txt"),
        ("3000 lines of 3999 bytes cut by a zero at byte 499 (12 MB)", "long.txt"),
        ("3000 empty records", "empty.txt"),
        ("a 0x1A after 10 records, 12 MB after it", "1a.txt"),
    ]
    for title, name in shapes:
        mine = instructions([quibmake, name])
        floor = instructions(["cp", name, "copy.txt"])
        row(f"quibmake instructions, {title}", "cp", "<= 2.0", mine / floor, 2.0,
            f"instructions ({mine:,} against {floor:,})")


def quibdump_rows(programs, work, rounds):
    quibdump = os.path.join(programs, "quibdump")
    safe_writer = os.path.join(work, "safe_writer")
    os.chdir(work)
    for option, title, bound in (([], "quibdump", 1.1), (["--cards"], "quibdump --cards", 1.2)):
        run([quibdump] + option + ["-o", "dumped.txt", "zero.pdb"])
        shutil.copy("dumped.txt", "written.txt")
        ratio, mine, floor = interleaved(
            lambda: run([quibdump] + option + ["-o", "dumped.txt", "zero.pdb"]),
            lambda: run([safe_writer, "written.txt", "floor.txt"]), rounds)
        row(f"{title}, the largest database (1,572,080 bytes)", "the safe writer",
            f"<= {bound}", ratio, bound, f"wall ({mine * 1e3:.2f} against {floor * 1e3:.2f} ms)")
        mine = instructions([quibdump] + option + ["-o", "dumped.txt", "zero.pdb"])
        floor = instructions(["cp", "written.txt", "copy.txt"])
        print(f"  {title}: {mine:,} instructions, {mine / floor:.2f} x cp's {floor:,}")


def quibcards_rows(programs, work, rounds):
    quibcards = os.path.join(programs, "quibcards")
    os.chdir(work)
    awk = ["awk", "-F", "\t", '{ printf "%s\\r\\n%s\\r\\n", $1, $2 }']
    for name, title, goal in (("deck.txt", "a 1500-card Anki deck", 2.5),
                              ("largest-deck.txt", "the largest deck (4 MiB)", None)):
        size = os.path.getsize(name)
        ratio, mine, floor = interleaved(
            lambda: run([quibcards, name], "cards-out.txt"),
            lambda: run(awk + [name], "awk-out.txt"), max(rounds // 4, 5))
        label = f"quibcards, {title} ({size:,} bytes)"
        if goal is None:
            print(f"{label}: {ratio:.2f} x awk wall ({mine * 1e3:.2f} against "
                  f"{floor * 1e3:.2f} ms)", flush=True)
        else:
            row(label, "awk", f"<= {goal}", ratio, goal,
                f"wall ({mine * 1e3:.2f} against {floor * 1e3:.2f} ms)")
        mine = instructions([quibcards, name], "cards-out.txt")
        floor = instructions(awk + [name], "awk-out.txt")
        print(f"  {title}: {mine:,} instructions, {mine / floor:.2f} x awk's {floor:,}", flush=True)


# DOSBox from a FAT image of its own: one partition on a hard disk of 65
# cylinders, 16 heads and 63 sectors.
DISK = (65, 16, 63)
DOSBOX_CONFIG = """[sdl]
output=surface
[dosbox]
memsize=16
[cpu]
core=normal
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
[autoexec]
imgmount d {image} -size 512,{sectors},{heads},{cylinders} -t hdd -fs fat
d:
CALL RUN.BAT
exit
"""


def fat_image(path):
    cylinders, heads, sectors = DISK
    total = cylinders * heads * sectors
    start = sectors

    def chs(lba):
        c, h, s = lba // (heads * sectors), (lba // sectors) % heads, lba % sectors + 1
        return bytes([h, ((c >> 2) & 0xC0) | s, c & 0xFF])

    disk = bytearray(start * 512)
    disk[446:462] = (b"\x80" + chs(start) + b"\x06" + chs(total - 1)
                     + start.to_bytes(4, "little") + (total - start).to_bytes(4, "little"))
    disk[510:512] = b"\x55\xaa"
    with open(path, "wb") as f:
        f.write(disk)
        f.truncate(total * 512)
    mtools(["mformat", "-T", str(total - start), "-h", str(heads), "-s", str(sectors),
            "-H", str(start), "::"], path)


def mtools(arguments, image):
    subprocess.run([arguments[0], "-i", f"{image}@@{DISK[2] * 512}"] + arguments[1:],
                   check=True, stdout=subprocess.DEVNULL,
                   env=dict(os.environ, MTOOLS_SKIP_CHECK="1"))


def dos_rows(dos_program, work, rounds):
    os.chdir(work)
    subprocess.run(["gcc", "-m16", "-c", os.path.join(BENCH, "dos_copy.S"), "-o", "dos_copy.o"],
                   check=True)
    subprocess.run(["ld", "-m", "elf_i386", "-Ttext=0x100", "--oformat=binary", "-e", "_start",
                    "dos_copy.o", "-o", "COPY8K.COM"], check=True)
    image = os.path.join(work, "disk.img")
    fat_image(image)
    shutil.copy("zero.txt", "QUIZ.TXT")
    shutil.copy(dos_program, "QUIBMAKE.COM")
    for name in ("QUIBMAKE.COM", "COPY8K.COM", "QUIZ.TXT"):
        mtools(["mcopy", name, "::" + name], image)
    cylinders, heads, sectors = DISK
    with open("dosbox.conf", "w") as f:
        f.write(DOSBOX_CONFIG.format(image=image, cylinders=cylinders, heads=heads,
                                     sectors=sectors))
    os.makedirs("home", exist_ok=True)
    runs = 3  # of the program in one DOSBox session

    def session(line):
        with open("RUN.BAT", "wb") as f:
            f.write(b"@echo off\r\n" + (line.encode() + b"\r\n") * runs)
        mtools(["mcopy", "-o", "RUN.BAT", "::RUN.BAT"], image)
        env = dict(os.environ, HOME=os.path.join(work, "home"), SDL_VIDEODRIVER="dummy",
                   SDL_AUDIODRIVER="dummy")
        # DOSBox 0.74 now and then dies of a SIGFPE of its own (its cycle
        # count at cycles=max): such a session is run again, once.
        for attempt in (1, 2):
            began = time.perf_counter()
            done = subprocess.run(["timeout", "300", "dosbox", "-conf", "dosbox.conf", "-noconsole"],
                                  env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            elapsed = time.perf_counter() - began
            if done.returncode == 0:
                return elapsed
        raise RuntimeError(f"DOSBox ended with status {done.returncode} twice on {line}")

    empty, program, copy = [], [], []
    for _ in range(max(rounds // 40, 3)):
        empty.append(session("rem"))
        program.append(session("QUIBMAKE.COM QUIZ.TXT <NUL >NUL"))
        copy.append(session("COPY8K.COM <NUL"))
    # Each session's own time, DOSBox's start and end, is that of the
    # empty session beside it.
    ratios = [(p - e) / (c - e) for e, p, c in zip(empty, program, copy)]
    e = statistics.median(empty)
    mine = (statistics.median(program) - e) / runs
    floor = (statistics.median(copy) - e) / runs
    row("QUIBMAKE.COM under DOSBox, 1.5 MB of zero-cut records, from a FAT image",
        "COPY8K.COM", "<= 2.5", statistics.median(ratios), 2.5,
        f"wall ({mine * 1e3:.0f} against {floor * 1e3:.0f} ms a run)")


# The page's size is that of its first paint: up to the marker before the
# package reader, which stands compressed at its end and is read only when
# a package is opened (cmake/page_packages.cmake).
PACKAGE_READER_MARKER = b"<!-- The package reader, compressed: started only when a package is opened. -->"


def page_size(page):
    with open(page, "rb") as f:
        html = f.read()
    at = html.find(PACKAGE_READER_MARKER)
    if at < 0:
        raise RuntimeError(f"{page} has no package reader's marker")
    return at


def page_rows(web, work, rounds):
    script = os.path.join(BENCH, "page_bench.js")
    done = subprocess.run(["node", script, os.path.join(web, "quibmake.html"),
                           os.path.join(work, "zero.txt")],
                          stdout=subprocess.PIPE, text=True)
    if done.returncode == 77:
        skip("the page", done.stdout.strip())
        return
    if done.returncode != 0:
        raise RuntimeError("bench/page_bench.js failed:\n" + done.stdout)
    figures = dict(line.split("=", 1) for line in done.stdout.split() if "=" in line)
    conversion = float(figures["conversion"])
    opening = float(figures["opening"])
    longest = float(figures["longest_task"])
    size = page_size(os.path.join(web, "quibmake.html"))
    row("the page, one conversion of the 1.5 MB file", "3 ms", "<= 1.0",
        conversion / 3.0, 1.0, f"({conversion:.2f} ms)")
    row("the page, the 1.5 MB file chosen in a fresh page to #messages painted", "100 ms",
        "<= 1.0", opening / 100.0, 1.0, f"({opening:.0f} ms)")
    row("the page, its longest task in that opening", "50 ms", "<= 1.0", longest / 50.0, 1.0,
        f"({longest:.0f} ms)")
    row("the page's size", "263,761 bytes", "<= 1.0", size / 263761, 1.0, f"({size:,} bytes)")


def prepare_and_run(group, rows, options, work):
    if group == "quibdump":
        run([os.path.join(options.build, "quibmake"), os.path.join(work, "zero.txt")])
    rows(options.build, work, options.rounds)


def attempt(group, rows):
    """The rows of one group; one that fails says why, and the others run."""
    try:
        rows()
    except (RuntimeError, subprocess.CalledProcessError, OSError) as error:
        skip(group, f"failed: {error}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=200)
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--dos", default=os.path.join(ROOT, "build", "dos"))
    parser.add_argument("--web", default=os.path.join(ROOT, "build", "web"))
    parser.add_argument("--only", default="", help="only the rows of quibmake, quibdump, "
                        "quibcards, dos or page")
    options = parser.parse_args()
    for folder in ("build", "dos", "web"):
        setattr(options, folder, os.path.abspath(getattr(options, folder)))

    # In the build folder: on the project's own disk, where an fsync is
    # real (a tmpfs /tmp would make it free).
    os.makedirs(os.path.join(ROOT, "build"), exist_ok=True)
    work = tempfile.mkdtemp(prefix="floor.", dir=os.path.join(ROOT, "build"))
    try:
        for name, text in inputs().items():
            with open(os.path.join(work, name), "wb") as f:
                f.write(text)
        with open(os.path.join(work, "deck.txt"), "wb") as f:
            f.write(anki_deck(1500))
        with open(os.path.join(work, "largest-deck.txt"), "wb") as f:
            f.write(anki_deck(1500, 60)[: 4 << 20])
        print(f"load: {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f} "
              f"{os.getloadavg()[2]:.2f} on {os.cpu_count()} cores", flush=True)

        native = missing_tool(("valgrind", "valgrind"), ("cc", "gcc"))
        groups = [("quibmake", quibmake_rows), ("quibdump", quibdump_rows),
                  ("quibcards", quibcards_rows)]
        if native is None:
            subprocess.run(["cc", "-O2", "-o", os.path.join(work, "safe_writer"),
                            os.path.join(BENCH, "safe_writer.c")], check=True)
        for group, rows in groups:
            if options.only and options.only != group:
                continue
            program = os.path.join(options.build, group)
            why = native or (missing_tool(("awk", "mawk")) if group == "quibcards" else None)
            if not os.access(program, os.X_OK):
                why = f"no {program}: cmake --workflow --preset release"
            if why:
                skip(group, why)
                continue
            attempt(group, lambda: prepare_and_run(group, rows, options, work))

        if not options.only or options.only == "dos":
            dos_program = os.path.join(options.dos, "QUIBMAKE.COM")
            why = missing_tool(("dosbox", "dosbox"), ("mformat", "mtools"), ("gcc", "gcc-multilib"),
                               ("ld", "binutils"))
            if why is None and not os.path.exists(dos_program):
                why = f"no {dos_program}: cmake --workflow --preset dos"
            if why:
                skip("QUIBMAKE.COM", why)
            else:
                attempt("QUIBMAKE.COM", lambda: dos_rows(dos_program, work, options.rounds))

        if not options.only or options.only == "page":
            why = missing_tool(("node", "nodejs"))
            if why is None and not os.path.exists(os.path.join(options.web, "quibmake.html")):
                why = f"no {options.web}/quibmake.html: cmake --workflow --preset web"
            if why:
                skip("the page", why)
            else:
                attempt("the page", lambda: page_rows(options.web, work, options.rounds))
    finally:
        os.chdir(ROOT)
        shutil.rmtree(work, ignore_errors=True)

    print()
    print("| program, input | floor | measured | goal | holds |")
    print("|---|---|---|---|---|")
    for name, floor, measured, unit, goal, holds in table:
        print(f"| {name} | {floor} | {measured:.2f} × {unit} | {goal} × | {holds} |")
    print(f"load after the run: {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
    if skipped:
        print("skipped: " + ", ".join(skipped))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
