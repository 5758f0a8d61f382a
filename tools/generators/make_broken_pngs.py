#!/usr/bin/env python3
"""Broken PNG files made from the PNG test suite, in the suite's x*-style:
each one damaged in a single way. They seed the PNG fuzzer
(fuzz/corpus/picture_png_fuzzer/) and must give only white, or only what
decoded before the damage, and never crash.
Usage: make_broken_pngs.py PNGSUITE_DIR OUT_DIR"""
import os
import struct
import sys
import zlib


def chunks(data):
    at = 8
    while at + 8 <= len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        yield at, length, kind
        at += 12 + length


def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))


def find(data, kind):
    return next((at, length) for at, length, k in chunks(data) if k == kind)


def flip_crc(data, kind):
    at, length = find(data, kind)
    crc = at + 8 + length
    return data[:crc] + bytes([data[crc] ^ 0x01]) + data[crc + 1:]


def with_header(data, offset, value):
    at, length = find(data, b'IHDR')
    body = bytearray(data[at + 8:at + 8 + length])
    body[offset:offset + len(value)] = value
    return data[:at] + chunk(b'IHDR', bytes(body)) + data[at + 12 + length:]


def without(data, kind):
    return data[:8] + b''.join(data[at:at + 12 + length] for at, length, k in chunks(data) if k != kind)


def zlib_cut(data):
    """The image data cut in half, in one IDAT chunk of a good CRC, IEND after it."""
    idat = b''.join(data[at + 8:at + 8 + length] for at, length, k in chunks(data) if k == b'IDAT')
    first, _ = find(data, b'IDAT')
    return data[:first] + chunk(b'IDAT', idat[:len(idat) // 2]) + chunk(b'IEND', b'')


RECIPES = {
    'xsig': ('basn2c08.png', lambda d: d[:1] + b'Q' + d[2:]),
    'xhdrcrc': ('basn2c08.png', lambda d: flip_crc(d, b'IHDR')),
    'xidatcrc': ('basn2c08.png', lambda d: flip_crc(d, b'IDAT')),
    'xnoidat': ('basn2c08.png', lambda d: without(d, b'IDAT')),
    'xdepth0': ('basn0g08.png', lambda d: with_header(d, 8, b'\x00')),
    'xcolour1': ('basn2c08.png', lambda d: with_header(d, 9, b'\x01')),
    'xsize0': ('basn2c08.png', lambda d: with_header(d, 0, b'\x00' * 8)),
    'xzlibcut': ('basn2c08.png', zlib_cut),
    'xizlibcut': ('ibasn2c08.png', zlib_cut),
    'xiidatcrc': ('ibasn6a16.png', lambda d: flip_crc(d, b'IDAT')),
}


def main():
    suite, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    for name, (source, damage) in sorted(RECIPES.items()):
        data = open(os.path.join(suite, source), 'rb').read()
        with open(os.path.join(out, f'{name}-{source}'), 'wb') as f:
            f.write(damage(data))


if __name__ == '__main__':
    main()
