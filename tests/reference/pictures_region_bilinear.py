#!/usr/bin/env python3
"""The reference for a zoomed view zoomed past 1:1: FULL (a PPM/PAM of the
whole upright picture) sampled bilinearly at the centres of a 136 x 130 box
over the rectangle X Y W H, the edge pixels repeated past the picture's
edges, written to OUT as a PPM.
Usage: pictures_region_bilinear.py FULL X Y W H OUT"""
import math
import sys

from pictures_compare import read

BOX = (136, 130)


def main():
    full, x, y, w, h, out = sys.argv[1], *map(float, sys.argv[2:6]), sys.argv[6]
    width, height, pixels = read(full)

    def samples(start, length, side, count):
        for i in range(count):
            at = min(max(start + (i + 0.5) * length / count - 0.5, 0.0), side - 1.0)
            low = min(math.floor(at), max(0, side - 2))
            yield low, min(low + 1, side - 1), at - low

    columns = list(samples(x, w, width, BOX[0]))
    result = bytearray()
    for top, bottom, fy in samples(y, h, height, BOX[1]):
        for left, right, fx in columns:
            for c in range(3):
                def at(px, py):
                    return pixels[(py * width + px) * 3 + c]
                upper = at(left, top) * (1 - fx) + at(right, top) * fx
                lower = at(left, bottom) * (1 - fx) + at(right, bottom) * fx
                result.append(int(math.floor(upper * (1 - fy) + lower * fy + 0.5)))
    with open(out, 'wb') as f:
        f.write(b'P6\n%d %d\n255\n' % BOX + bytes(result))


if __name__ == '__main__':
    main()
