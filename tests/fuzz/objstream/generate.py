#!/usr/bin/env python3
"""Inputs of the objstream target too large to keep as files: writes them into the folder given.

regression-deep-nesting-{a,b,c}: collections nested 50,000 deep (each holding the next), in each layout.
Read without a bound on the nesting they use up the stack; the reader refuses them at its limit.
"""
import pathlib
import struct
import sys

DEPTH = 50000
COLLECTION = 150


def nested(layout):
    if layout == 'b':
        level = struct.pack('<hhhh', COLLECTION, 1, 1, 10)
    else:
        code = COLLECTION + (10000 if layout == 'c' else 0)
        level = struct.pack('<iiii', code, 1, 1, 10)
    # The first byte chooses the layout: 0 A, 1 B, 2 C.
    return bytes([{'a': 0, 'b': 1, 'c': 2}[layout]]) + level * DEPTH


def main():
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for layout in 'abc':
        (out / f'regression-deep-nesting-{layout}').write_bytes(nested(layout))


if __name__ == '__main__':
    main()
