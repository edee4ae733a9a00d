#!/usr/bin/env python3
"""Records of the point, reference point, connector, line, triangle, polyline and curve classes,
written from their record layouts (independently of the C++ readers and writers).

Every write_<class>(layout, number, ...) returns the bytes of one object record without its frame;
frame() puts the registration code in front of it as the object stream does in each layout:

    current  Int32 code           then the current record (Load/Store)
    ex       Int32 code + 10000   then the results record (LoadEx/StoreEx)
    legacy   Int16 code           then the legacy 16-bit record (Load16, read only)

All numbers are little-endian; Booleans one byte; floats IEEE 754 double. Only the standard library.

Run as a script it prints every sample record of every layout in hex.
"""

import struct

CURRENT, EX, LEGACY = "current", "ex", "legacy"
EMPTY_INT = -2147483647

CODES = {
    "connector": 712,
    "point": 700,
    "insertion_point": 722,
    "relative_insertion_point": 723,
    "mirror_h_point": 728,
    "mirror_v_point": 729,
    "rotate_point": 730,
    "connection_point": 724,
    "line": 701,
    "triangle": 721,
    "polyline": 726,
    "polybezier": 720,
}

# Kinds the readers give in the current layout.
KINDS = {
    "connector": 111,
    "point": 1,
    "insertion_point": 96,
    "relative_insertion_point": 97,
    "mirror_h_point": 98,
    "mirror_v_point": 99,
    "rotate_point": 100,
    "connection_point": 95,
    "line": 5,
    "triangle": (10, 11),
    "polyline": (20, 21),
    "polybezier": (22, 23),
}


def i8(v):
    return struct.pack("<B", v & 0xFF)


def boolean(v):
    return b"\x01" if v else b"\x00"


def i16(v):
    return struct.pack("<h", v) if v < 0x8000 else struct.pack("<H", v)


def i32(v):
    return struct.pack("<i", v)


def f64(v):
    return struct.pack("<d", v)


def frame(layout, code, body):
    """The object as the object stream frames it."""
    if layout == CURRENT:
        return i32(code) + body
    if layout == EX:
        return i32(code + 10000) + body
    if layout == LEGACY:
        return i16(code) + body
    raise ValueError(layout)


def base(layout, number, x, y, style=0xFFFF, reserved=0, own=None, group=-1):
    """The record every object starts with. own: the bytes of an attribute override or None. group:
    the legacy owner-group index (-1 none)."""
    if layout == LEGACY:
        legacy_style = 255 if style == 0xFFFF else style
        return i32(number) + i16(group) + i8(legacy_style) + i32(x) + i32(y) + i16(reserved)
    return i32(number) + i16(style) + i32(x) + i32(y) + i16(reserved) + boolean(own is not None) + (own or b"")


# ---- Points, reference points, connectors: the base record; the relative points add 36 bytes ----

def write_point(layout, number, x, y, **kw):
    return base(layout, number, x, y, **kw)


write_insertion_point = write_point
write_mirror_h_point = write_point
write_mirror_v_point = write_point
write_rotate_point = write_point
write_connector = write_point


def write_relative_insertion_point(layout, number, x, y, layer_id=-1, related_class=-1, object_type=EMPTY_INT,
                                   point_id=EMPTY_INT, conn_points_group=EMPTY_INT, order=EMPTY_INT,
                                   rot_angle_rad=0.0, options=3, **kw):
    rec = base(layout, number, x, y, **kw)
    if layout != CURRENT:
        return rec  # the other layouts carry the base record only
    for v in (layer_id, related_class, object_type, point_id, conn_points_group, order):
        rec += i32(v)
    return rec + f64(rot_angle_rad) + i32(options)


def write_connection_point(layout, number, x, y, options=259, **kw):
    return write_relative_insertion_point(layout, number, x, y, options=options, **kw)


# ---- Lines and triangles ----

def write_line(layout, number, x, y, dx, dy, **kw):
    """Every layout: the base record, dX, dY."""
    return base(layout, number, x, y, **kw) + i32(dx) + i32(dy)


def write_triangle(layout, number, x, y, dx, dy, dx3, dy3, filled=False, **kw):
    """Current: dX, dY, dX3, dY3, Filled. Legacy: the four offsets, no Filled. Results: the line's."""
    rec = write_line(layout, number, x, y, dx, dy, **kw)
    if layout == EX:
        return rec
    rec += i32(dx3) + i32(dy3)
    return rec + boolean(filled) if layout == CURRENT else rec


# ---- Polylines and curves: points relative to X, Y ----

def write_polyline(layout, number, x, y, points, filled=False, **kw):
    """Current: Filled, count, the points (x, y Int32 each). Other layouts: the base record only.
    points: absolute (x, y) pairs; the first one is X, Y as the editor makes them."""
    rec = base(layout, number, x, y, **kw)
    if layout != CURRENT:
        return rec
    rec += boolean(filled) + i32(len(points))
    for px, py in points:
        rec += i32(px - x) + i32(py - y)
    return rec


def bezier_bounds(rel):
    """The box of the sampled curve, relative to X, Y: each segment sampled at t = k/n (k < n), n the
    larger chord extent / 3 (rounded, 2 when 0), the first anchor and the last point included."""
    def widen(box, px, py):
        if px < box[0]:
            box[0] = px
        elif px > box[2]:
            box[2] = px
        if py < box[1]:
            box[1] = py
        elif py > box[3]:
            box[3] = py

    box = [0, 0, 0, 0]
    i = 0
    while i + 3 < len(rel):
        p0, p1, p2, p3 = rel[i:i + 4]
        widen(box, *p0)
        n = round(max(abs(p0[0] - p3[0]), abs(p0[1] - p3[1])) / 3) or 2
        for k in range(n):
            t = k / n
            u = 1 - t
            a, b, c, d = u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t
            widen(box, round(a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0]),
                  round(a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]))
        i += 3
    if rel:
        widen(box, *rel[-1])
    return box


def write_polybezier(layout, number, x, y, points, filled=False, **kw):
    """The polyline's record (3n + 1 points: anchors and control points), then MinX, MinY, MaxX, MaxY
    of the curve's box relative to X, Y (current layout only)."""
    rec = write_polyline(layout, number, x, y, points, filled, **kw)
    if layout != CURRENT:
        return rec
    for v in bezier_bounds([(px - x, py - y) for px, py in points]):
        rec += i32(v)
    return rec


# One sample of every class, with the arguments after (layout, number), for a drawing of every class.
EVERY_CLASS_SAMPLES = [
    ("point", (20, 320)),
    ("insertion_point", (40, 320)),
    ("relative_insertion_point", (60, 320, 3, 12, 5, EMPTY_INT, 2, 1, 0.5, 0x10B)),
    ("mirror_h_point", (80, 320)),
    ("mirror_v_point", (100, 320)),
    ("rotate_point", (120, 320)),
    ("connection_point", (140, 320)),
    ("connector", (160, 320)),
    ("line", (10, 340, 100, 0)),
    ("line", (10, 350, 6000, 40)),  # a long line, drawn in four strokes
    ("triangle", (130, 340, 60, 0, 30, 40)),
    ("triangle", (200, 340, 60, 0, 30, 40, True)),
    ("polyline", (10, 400, [(10, 400), (60, 400), (60, 440), (20, 430)])),
    ("polyline", (80, 400, [(80, 400), (130, 400), (130, 440)], True)),
    ("polybezier", (150, 440, [(150, 440), (150, 390), (220, 390), (220, 440)])),
    ("polybezier", (240, 440, [(240, 440), (240, 390), (300, 390), (300, 440), (300, 480), (330, 480), (330, 440)],
                    True)),
]


def _main():
    for layout in (CURRENT, EX, LEGACY):
        for name, args in EVERY_CLASS_SAMPLES:
            print(layout, name, frame(layout, CODES[name], globals()["write_" + name](layout, 1, *args)).hex())


if __name__ == "__main__":
    _main()
