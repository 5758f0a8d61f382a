#!/usr/bin/env python3
"""Copies a PNG file without its gAMA, cHRM, sRGB and iCCP chunks, so that a
reference decoder shows its samples as they are, as Moxilo does.
Usage: png_without_colour_chunks.py IN OUT"""
import struct
import sys

COLOUR_CHUNKS = {b'gAMA', b'cHRM', b'sRGB', b'iCCP'}


def main():
    data = open(sys.argv[1], 'rb').read()
    parts = [data[:8]]
    at = 8
    while at + 8 <= len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        if kind not in COLOUR_CHUNKS:
            parts.append(data[at:at + 12 + length])
        at += 12 + length
    with open(sys.argv[2], 'wb') as out:
        out.write(b''.join(parts))


if __name__ == '__main__':
    main()
