#!/usr/bin/env python3
"""Records of the block catalogue item, written from its record layout (independently of the C++
readers and writers), in each version of a block catalogue:

    v0   "SYSBLOCK1.50" (and memory streams): Int16 Typ, Int32 item flags, symbol, description,
         producer, byte PictureKind
    v1   "SYSBLOCK1.10": Int16 Typ, byte PictureKind, symbol, description
    v2   "SYSBLOCK1.00": Int16 Typ (its low byte is the PictureKind, 255 giving 0), symbol,
         description

then in every version: Int32 Reserved1, Int32 Reserved2, Int32 BlockFlags, Int32 x 4 Extents
(Left, Top, Right, Bottom), Int32 DefaulLayerId, the drawing record, the relative insertion points
and the connection points (sorted collections: count, limit, delta, framed objects, duplicates byte,
spare byte) and the control points (collection: count, limit, delta, framed objects).

The drawing record: NameStr, byte PictureType, Int32 Reserved1, XLimit, YLimit, FirstObjectNo,
LastObjectNo, Reserved2, Reserved3, ViewCount (-1: none), the layer "L", the layer "G", Int32 user
layer count, ZeroPosX, ZeroPosY, the user layers. A layer: Int32 Id, the name only when Id < 0, Int32
Order, FontName, Int32 FontSize, byte FontStyle, byte FontCharSet, Int16 EditOptions, Int32 PenColor,
BrushColor, PenWidth, byte PenStyle, byte BrushStyle, Int16 flags; with flag $20 its objects as a
sorted collection.

Strings: 16-bit length, Windows-1250. Each output line: "<version> <name> <hex>"; the line "stored
<name> <hex>" is the current record the block writes after reading any version (item flags of an
older record: visible only; producer: empty).
"""

import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "drawing", "every_class"))
import records_lines as rl  # noqa: E402

CUR = rl.CURRENT
EMPTY_INT = rl.EMPTY_INT


def i8(v):
    return struct.pack("<B", v & 0xFF)


def i16(v):
    return struct.pack("<h", v if v < 0x8000 else v - 0x10000)


def i32(v):
    return struct.pack("<i", v if v < 0x80000000 else v - 0x100000000)


def string16(text):
    b = text.encode("cp1250")
    return struct.pack("<H", len(b)) + b


def collection(items, sorted_flags=True, capacity=0):
    """capacity: the smallest limit a list of this kind has (the readers keep that much)."""
    body = i32(len(items)) + i32(max(capacity, len(items))) + i32(10) + b"".join(items)
    if sorted_flags:
        body += i8(1) + i8(0)
    return body


def layer(layer_id, order, objects=None, name="", font="Arial", font_size=10, font_style=0, charset=238,
          edit_options=4063, pen_color=0, brush_color=0xFFFFFF, pen_width=1, pen_style=0, brush_style=0,
          flags=1 | 4 | 0x20):
    rec = i32(layer_id)
    if layer_id < 0:
        rec += string16(name)
    rec += i32(order) + string16(font) + i32(font_size) + i8(font_style) + i8(charset) + i16(edit_options)
    rec += i32(pen_color) + i32(brush_color) + i32(pen_width) + i8(pen_style) + i8(brush_style) + i16(flags)
    if flags & 0x20:
        rec += collection(objects or [], capacity=50)
    return rec


def drawing(name, user_layers, first=0, last=-1, zero=(0, 0)):
    rec = string16(name) + i8(0) + i32(0) + i32(32000) + i32(32000) + i32(first) + i32(last) + i32(0) + i32(0)
    rec += i32(-1)
    rec += layer(-1, 0, name="L", flags=1 | 4 | 0x20)
    rec += layer(-1, 0, name="G", pen_color=0x808080, flags=1 | 4 | 0x20)
    rec += i32(len(user_layers)) + i32(zero[0]) + i32(zero[1])
    return rec + b"".join(user_layers)


def line(number, x, y, dx, dy):
    return rl.frame(CUR, rl.CODES["line"], rl.write_line(CUR, number, x, y, dx, dy))


def rel_point(number, x, y, order, options):
    return rl.frame(CUR, rl.CODES["relative_insertion_point"],
                    rl.write_relative_insertion_point(CUR, number, x, y, order=order, options=options))


def conn_point(number, x, y, order, related_class=-1, group=EMPTY_INT):
    return rl.frame(CUR, rl.CODES["connection_point"],
                    rl.write_connection_point(CUR, number, x, y, order=order, related_class=related_class,
                                              conn_points_group=group))


def control_point(kind, number, x, y):
    return rl.frame(CUR, rl.CODES[kind], rl.write_point(CUR, number, x, y))


def tail(reserved1, reserved2, block_flags, extents, default_layer, picture, rel, conn, ctrl):
    rec = i32(reserved1) + i32(reserved2) + i32(block_flags) + b"".join(i32(v) for v in extents)
    rec += i32(default_layer) + picture
    return rec + collection(rel, capacity=2) + collection(conn, capacity=2) + collection(ctrl, False, capacity=2)


def block(version, typ, flags, symbol, description, producer, kind, rest):
    if version == "v0":
        head = i16(typ) + i32(flags) + string16(symbol) + string16(description) + string16(producer) + i8(kind)
    elif version == "v1":
        head = i16(typ) + i8(kind) + string16(symbol) + string16(description)
    else:
        head = i16(typ) + string16(symbol) + string16(description)
    return head + rest


SAMPLES = []


def sample(name, typ, flags, symbol, description, producer, kind, rest, versions=("v0", "v1", "v2")):
    for v in versions:
        SAMPLES.append((v, name, block(v, typ, flags, symbol, description, producer, kind, rest)))
        # What reading this version gives, written back in the current record.
        if v == "v0":
            stored = block("v0", typ, flags | 1, symbol, description, producer, kind, rest)
        else:
            read_kind = kind if v == "v1" else (0 if typ & 0xFF == 255 else typ & 0xFF)
            stored = block("v0", typ, 1, symbol, description, "", read_kind, rest)
        SAMPLES.append(("stored-" + v, name, stored))


def _samples():
    # A valve symbol: two lines on the base layer, a crossed relative point, two connection points in
    # their order, the three control points; both mirror variants.
    base = layer(0, 0, [line(0, -10, 0, 20, 0), line(1, 0, -5, 0, 10)], edit_options=4062)
    valve = tail(7, -3, 256 | 32 | 16 | 2, (-10, -5, 10, 5), 2, drawing("ZAW", [base], 0, 1),
                 [rel_point(5, 0, 8, 1, 0x43)],
                 [conn_point(6, -10, 0, 1, related_class=20), conn_point(7, 10, 0, 2, group=3)],
                 [control_point("mirror_h_point", 8, 0, -6), control_point("mirror_v_point", 9, 6, 0),
                  control_point("rotate_point", 10, 12, 0)])
    sample("valve", 3, 9, "ZAW\tZawór kulowy", "Zawór kulowy DN15 – gwint", "Ąrd", 0, valve)
    # An empty system block with a second user layer and a zero position, Typ 255 (kind 0 in v2).
    lay2 = layer(4, 1, [line(0, 0, 0, 30, 30)], font="Times New Roman", font_size=12, font_style=1,
                 pen_color=0xFF, pen_width=3, pen_style=2, brush_style=1)
    empty = tail(0, 0, 4, (0, 0, 30, 30), -1, drawing("GP_RES", [layer(0, 0, [], edit_options=4062), lay2],
                                                      0, 0, (100, -50)), [], [], [])
    sample("system", 255, 1, "GP_RES", "", "", 0, empty)
    # A kind byte of 2 in every version.
    sample("kind2", 2, 1, "K2", "rodzaj 2", "", 2, tail(0, 0, 256, (0, 0, 1, 1), -1,
                                                       drawing("K2", [layer(0, 0, [], edit_options=4062)]),
                                                       [], [], []))


_samples()


def main():
    out = sys.stdout
    for version, name, data in SAMPLES:
        out.write("%s %s %s\n" % (version, name, data.hex()))


if __name__ == "__main__":
    main()
