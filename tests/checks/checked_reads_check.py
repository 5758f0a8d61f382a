#!/usr/bin/env python3
"""Fails on a byte read in picture/ (and the fuzzers over it) that does not go
through picture/byte_reads.h.

Every read of a picture's bytes is checked against their end by a ByteReader
(or a span's own bounds), so that a missing range check is a failure and never
a read past the end. Two patterns mark the unchecked reads that once were:
the old readers taking (span, offset) without a check, and raw indexing at an
offset plus a distance, `bytes[at + 4]`.

Usage: checked_reads_check.py SOURCE_DIR
"""
import pathlib
import re
import sys

FOLDERS = ["picture", "fuzz"]
SUFFIXES = {".cpp", ".h"}
ALLOWED = {"picture/byte_reads.h"}
PATTERNS = [
    (re.compile(r"\bread[UI](?:8|16|32|64)(?:le|be)\b"), "an unchecked reader"),
    (re.compile(r"[\w)\]]\s*\[\s*[A-Za-z_][\w.>-]*\s*\+\s*[\w(]"), "indexing at an offset plus a distance"),
]


def main() -> int:
    root = pathlib.Path(sys.argv[1])
    found = 0
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            relative = path.relative_to(root).as_posix()
            if path.suffix not in SUFFIXES or relative in ALLOWED:
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                code = line.split("//", 1)[0]
                for pattern, what in PATTERNS:
                    if pattern.search(code):
                        print(f"{relative}:{number}: {what}, not a ByteReader: {line.strip()}")
                        found += 1
    if found:
        print(f"{found} unchecked byte reads; read through ByteReader (picture/byte_reads.h)")
        return 1
    print("every byte read in " + ", ".join(FOLDERS) + " goes through picture/byte_reads.h")
    return 0


if __name__ == "__main__":
    sys.exit(main())
