#!/usr/bin/env python3
"""Inputs of the catalog target too large to keep as files: writes them into the folder given.

regression-deep-nesting-a: a catalogue file (the header of corpus/seed-a) whose one record is collections
nested 50,000 deep. Read without a bound on the nesting it uses up the stack; the reader refuses the
record at its limit and loads the rest.
"""
import pathlib
import struct
import sys

DEPTH = 50000
COLLECTION = 150
HEADER_SIZE = 110


def main():
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    header = (pathlib.Path(__file__).parent / 'corpus' / 'seed-a').read_bytes()[:HEADER_SIZE]
    record = struct.pack('<iiii', COLLECTION, 1, 1, 10) * DEPTH
    body_start = HEADER_SIZE + 12
    end = body_start + 4 + len(record)
    body = struct.pack('<iii', 1, 1, 10) + struct.pack('<i', end) + record
    (out / 'regression-deep-nesting-a').write_bytes(header + body)


if __name__ == '__main__':
    main()
