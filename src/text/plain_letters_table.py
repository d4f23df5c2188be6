#!/usr/bin/env python3
"""Writes src/text/plain_letters_table.inc: for each letter of the Latin
blocks that the handheld's set (Windows-1252) lacks, the longest start of
its canonical decomposition (NFD) that the set holds as one letter,
composed, from Python's own Unicode data."""
import sys
import unicodedata


def in_set(text):
    try:
        return len(text) == 1 and len(text.encode("cp1252")) == 1
    except UnicodeEncodeError:
        return False


rows = []
# Latin-1 Supplement, Latin Extended-A and -B, Latin Extended Additional.
for first, last in ((0x00C0, 0x024F), (0x1E00, 0x1EFF)):
    for code in range(first, last + 1):
        letter = chr(code)
        if in_set(letter) or not unicodedata.category(letter).startswith("L"):
            continue
        parts = unicodedata.normalize("NFD", letter)
        for length in range(len(parts) - 1, 0, -1):
            start = unicodedata.normalize("NFC", parts[:length])
            if in_set(start):
                rows.append((code, ord(start)))
                break

out = sys.stdout
out.write("// Written by plain_letters_table.py from Unicode %s: do not edit.\n"
          % unicodedata.unidata_version)
out.write("// {letter, the start of its decomposition the handheld holds}\n")
for k in range(0, len(rows), 4):
    out.write("   " + "".join(" {0x%04X, 0x%04X}," % row for row in rows[k:k + 4]) + "\n")
