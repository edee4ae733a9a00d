#!/usr/bin/env python3
"""Records of the block object (kind 68, registration code 366), written from its record layout
(independently of the C++ readers and writers):

    current  the object base record (Int32 Number, Int16 Style, Int32 X, Int32 Y, Int16 Reserved,
             Boolean own attributes), then Boolean MirrorH, Boolean MirrorV, float64 Angle (radians),
             the block symbol (16-bit length, Windows-1250); framed by the Int32 code 366
    results  the same base record and MirrorH, MirrorV, Angle, but no symbol; framed by 366 + 10000

and a drawing whose base layer holds a line and two block objects (the drawing record as in
records_blocks.py). Each output line: "<layout> <name> <hex>".
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "drawing", "every_class"))
import records_blocks as rb  # noqa: E402
import records_lines as rl  # noqa: E402

CODE = 366


def block_object(layout, number, x, y, mirror_h, mirror_v, angle, symbol, style=0xFFFF):
    rec = rl.base(rl.CURRENT, number, x, y, style=style)
    rec += rl.boolean(mirror_h) + rl.boolean(mirror_v) + struct.pack("<d", angle)
    if layout == rl.CURRENT:
        rec += rb.string16(symbol)
    return rl.frame(layout, CODE, rec)


SAMPLES = [
    ("plain", (1, 100, 50, False, False, 0.0, "ZAW")),
    ("turned", (2, -300, 7000, True, False, 0.5, "ZAWÓR ĄĘ")),
    ("mirrored", (3, 0, 0, True, True, -1.25, "GP_RES", 4)),
    ("nosymbol", (4, 16000, -16000, False, True, 0.0, "")),
]


def drawing():
    base = rb.layer(0, 0, [rb.line(0, -10, 0, 20, 0),
                           block_object(rl.CURRENT, 1, 40, 40, False, False, 0.0, "ZAW"),
                           block_object(rl.CURRENT, 2, 90, 40, False, True, 0.0, "ZAW")],
                    edit_options=4062)
    return rb.drawing("plan", [base], 0, 2)


def main():
    out = sys.stdout
    for layout in (rl.CURRENT, rl.EX):
        for name, args in SAMPLES:
            out.write("%s %s %s\n" % (layout, name, block_object(layout, *args).hex()))
    out.write("drawing plan %s\n" % drawing().hex())


if __name__ == "__main__":
    main()
