#!/usr/bin/env python3
"""Writes src/text/case_folding_table.inc: Unicode's simple case folding as
ranges, from Python's own Unicode data (str.casefold where it gives one
character, else str.lower where that does)."""
import sys
import unicodedata

folded = {}
for code in range(0x110000):
    if 0xD800 <= code < 0xE000:
        continue
    character = chr(code)
    fold = character.casefold()
    if len(fold) != 1:
        fold = character.lower()
        if len(fold) != 1:
            fold = character
    if ord(fold) != code:
        folded[code] = ord(fold)

# (first, last, delta, step): every step-th code from first to last folds
# to itself plus delta.
ranges = []
for code, fold in sorted(folded.items()):
    delta = fold - code
    if ranges:
        first, last, last_delta, step = ranges[-1]
        if last_delta == delta and step in (0, 1) and code == last + 1:
            ranges[-1] = (first, code, delta, 1)
            continue
        if last_delta == delta and step in (0, 2) and code == last + 2:
            ranges[-1] = (first, code, delta, 2)
            continue
    ranges.append((code, code, delta, 0))

out = sys.stdout
out.write("// Made by case_folding_table.py from Unicode %s; do not edit.\n"
          % unicodedata.unidata_version)
for first, last, delta, step in ranges:
    out.write("    {0x%04X, 0x%04X, %d, %d},\n" % (first, last, delta, max(step, 1)))
