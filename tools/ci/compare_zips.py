#!/usr/bin/env python3
"""Byte-for-byte check of the download for Windows users.

  compare_zips.py zips A.zip B.zip       the two zips are the same bytes

On a difference it says what differs (which members, in what) and exits 1.
"""
import hashlib
import sys
import zipfile
from pathlib import Path


def digest(data):
    return hashlib.sha256(data).hexdigest()


def entry_fields(info):
    return {
        "date": info.date_time,
        "mode": oct(info.external_attr >> 16),
        "system": info.create_system,
        "method": info.compress_type,
        "compressed size": info.compress_size,
    }


def zip_differences(a, b):
    """What tells the two zips apart, one line each."""
    with zipfile.ZipFile(a) as za, zipfile.ZipFile(b) as zb:
        names_a, names_b = za.namelist(), zb.namelist()
        lines = []
        if names_a != names_b:
            lines.append(f"members differ: {names_a} and {names_b}")
        for name in [n for n in names_a if n in names_b]:
            data_a, data_b = za.read(name), zb.read(name)
            if data_a != data_b:
                first = next((i for i, (x, y) in enumerate(zip(data_a, data_b)) if x != y),
                             min(len(data_a), len(data_b)))
                lines.append(f"{name}: contents differ ({len(data_a)} and {len(data_b)} bytes, "
                             f"first at offset {first:#x}; sha256 {digest(data_a)} and {digest(data_b)})")
            fields_a, fields_b = entry_fields(za.getinfo(name)), entry_fields(zb.getinfo(name))
            for field in fields_a:
                if fields_a[field] != fields_b[field]:
                    lines.append(f"{name}: {field} differs: {fields_a[field]} and {fields_b[field]}")
        return lines


def compare_zips(a, b):
    bytes_a, bytes_b = Path(a).read_bytes(), Path(b).read_bytes()
    if bytes_a == bytes_b:
        print(f"identical: {a} and {b} (sha256 {digest(bytes_a)}, {len(bytes_a)} bytes)")
        return 0
    print(f"DIFFERENT: {a} and {b}")
    lines = zip_differences(a, b) or ["every member and its entry fields agree; the zip's own bytes differ"]
    for line in lines:
        print(f"  {line}")
    return 1


def main(argv):
    if len(argv) == 3 and argv[0] == "zips":
        return compare_zips(argv[1], argv[2])
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
