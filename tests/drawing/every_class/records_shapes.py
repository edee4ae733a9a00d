#!/usr/bin/env python3
"""Records of the rectangle, command, label, text, ellipse and arc classes, written from their record
layouts (independently of the C++ readers and writers).

Every write_<class>(...) returns the bytes of one object record without its frame; frame() puts the
registration code in front of it as the object stream does in each layout:

    current  Int32 code           then the current record (Load/Store)
    ex       Int32 code + 10000   then the results record (LoadEx/StoreEx)
    legacy   Int16 code           then the legacy 16-bit record (Load16, read only)

All numbers are little-endian; Booleans one byte; strings a 16-bit length and Windows-1250 bytes,
short strings (legacy texts) a 1-byte length. Only the standard library is used.

Run as a script it prints every sample record of every layout in hex (tests/drawing/data/records_shapes.txt).
"""

import struct

CURRENT, EX, LEGACY = "current", "ex", "legacy"

CODES = {
    "line": 701,
    "rectangle": 702,
    "ellipse": 703,
    "label": 706,
    "text_label": 707,
    "text": 715,
    "arc": 719,
    "arc2": 725,
}

# Kinds the readers give (for checks of a drawing built with these records).
KINDS = {
    "rectangle": (15, 16),
    "ellipse": (40, 41),
    "arc": (25, 26),
    "arc2_horizontal": (30, 35),
    "arc2_vertical": (31, 36),
    "label": 55,
    "text_label": 60,
    "text": (45, 46, 47),
}


def i8(v):
    return struct.pack("<B", v & 0xFF)


def boolean(v):
    return b"\x01" if v else b"\x00"


def i16(v):
    return struct.pack("<h", v) if v < 0x8000 else struct.pack("<H", v)


def i32(v):
    return struct.pack("<i", v)


def cp1250(text):
    return text.encode("cp1250")


def string16(text):
    b = cp1250(text)
    return struct.pack("<H", len(b)) + b


def short_string(text):
    b = cp1250(text)
    if len(b) > 255:
        raise ValueError("a short string holds at most 255 bytes")
    return struct.pack("<B", len(b)) + b


def frame(layout, code, body):
    """The object as the object stream frames it."""
    if layout == CURRENT:
        return i32(code) + body
    if layout == EX:
        return i32(code + 10000) + body
    if layout == LEGACY:
        return i16(code) + body
    raise ValueError(layout)


def override(pen_color=-1, pen_width=-1, pen_style=-1, brush_color=-1, brush_style=-1, font_color=-1,
             font_name="", font_size=-1, font_style=-1, font_charset=-1):
    """The own-attributes record of an object (-1 or an empty name: the layer's)."""
    return (i32(pen_color) + i32(pen_width) + i32(pen_style) + i32(brush_color) + i32(brush_style)
            + i32(font_color) + string16(font_name) + i32(font_size) + i32(font_style) + i32(font_charset))


def base(layout, number, x, y, style=0xFFFF, reserved=0, own=None, group=-1):
    """The record every object starts with. own: bytes of override() or None. group: the legacy
    owner-group index (-1 none)."""
    if layout == LEGACY:
        legacy_style = 255 if style == 0xFFFF else style
        return i32(number) + i16(group) + i8(legacy_style) + i32(x) + i32(y) + i16(reserved)
    rec = i32(number) + i16(style) + i32(x) + i32(y) + i16(reserved) + boolean(own is not None)
    return rec + (own or b"")


def _line(layout, number, x, y, dx, dy, **kw):
    return base(layout, number, x, y, **kw) + i32(dx) + i32(dy)


def write_rectangle(layout, number, x, y, dx, dy, filled=False, **kw):
    """TRectangleObject: corners (x, y) and (x + dx, y + dy)."""
    rec = _line(layout, number, x, y, dx, dy, **kw)
    if layout == CURRENT:
        rec += boolean(filled)
    return rec


def write_ellipse(layout, number, x, y, dx, dy, filled=False, **kw):
    """TEllipseObject: the ellipse in the box. The legacy record keeps the centre and the radii: there
    x, y are the centre and dx, dy the radii Rx, Ry (the box offsets before them are written as 0)."""
    if layout == LEGACY:
        return _line(layout, number, x, y, 0, 0, **kw) + i32(dx) + i32(dy)
    return write_rectangle(layout, number, x, y, dx, dy, filled, **kw)


def write_arc(layout, number, x, y, dx, dy, filled=False, **kw):
    """TArcObject: the quarter ellipse around (x, y) in the quadrant of the signs of dx, dy."""
    rec = write_rectangle(layout, number, x, y, dx, dy, filled, **kw)
    if layout == CURRENT:
        rec += boolean(filled)
    return rec


def write_arc2(layout, number, x, y, dx, dy, filled=False, vertical=False, **kw):
    """TArc2Object: the half ellipse on the chord from (x, y) to (x + dx, y), or to (x, y + dy) when
    vertical."""
    rec = write_arc(layout, number, x, y, dx, dy, filled, **kw)
    if layout == CURRENT:
        rec += boolean(filled) + boolean(vertical)
    return rec


def _custom_label(number, x, y, dx, dy, direction, width, above, below, label_style, **kw):
    return (_line(CURRENT, number, x, y, dx, dy, **kw) + i8(direction) + i32(width) + i32(above) + i32(below)
            + i8(label_style))


def write_label(layout, number, x, y, dx, dy, direction=2, width=20, above=3, below=0, label_style=255,
                ref_index=-1, **kw):
    """TLabelObject: the leader from (x, y) to E = (x + dx, y + dy), the box at E on the side of
    direction (1 left, 2 right, 4 up, 8 down, 16, 32 centred), the host's number ref_index."""
    if layout == EX:
        return _line(EX, number, x, y, dx, dy, **kw)
    if layout == LEGACY:
        return (_line(LEGACY, number, x, y, dx, dy, **kw) + i32(ref_index) + i8(direction) + i32(width)
                + i32(above))
    return _custom_label(number, x, y, dx, dy, direction, width, above, below, label_style, **kw) + i32(ref_index)


def id_text(id_str, text):
    """A text with the object's identifier in front of it (byte 1, identifier, byte 1, text)."""
    return "\x01" + id_str + "\x01" + text if id_str else text


def write_text_label(layout, number, x, y, dx, dy, text, id_str="", **kw):
    """TTextLabelObject: a label with a text of its own."""
    rec = write_label(layout, number, x, y, dx, dy, **kw)
    if layout == CURRENT:
        rec += string16(id_text(id_str, text))
    elif layout == LEGACY:
        rec += short_string(id_text(id_str, text))
    return rec


TEXT_HORIZONTAL, TEXT_VERTICAL = 2, 4
TEXT_LEFT, TEXT_CENTRED, TEXT_RIGHT = 16, 32, 64


def write_text(layout, number, x, y, lines, dx=10, dy=10, framed=False, filled=False,
               flags=TEXT_HORIZONTAL | TEXT_LEFT, id_str="", **kw):
    """TTextObject: the lines (joined by "|") at the anchor (x, y); dx, dy the box measured when it was
    last painted; flags: orientation and alignment bits."""
    text = id_text(id_str, "|".join(lines))
    rec = _line(layout, number, x, y, dx, dy, **kw)
    if layout == CURRENT:
        return rec + boolean(filled) + string16(text) + boolean(framed) + i8(flags) + boolean(filled)
    if layout == LEGACY:
        return rec + short_string(text) + boolean(framed) + i8(flags)
    return rec


# One sample of every class, with the arguments after (layout, number), for a drawing of every class.
EVERY_CLASS_SAMPLES = [
    ("rectangle", (10, 520, 80, 40)),
    ("rectangle", (100, 520, 80, 40, True)),
    ("rectangle", (10, 580, 6000, 30)),  # long sides, drawn in four strokes each
    ("ellipse", (200, 520, 80, 40)),  # legacy: the centre (200, 520) and the radii 80, 40
    ("ellipse", (300, 520, 40, 40, True)),
    ("arc", (60, 700, -50, 40)),
    ("arc", (160, 700, 50, -40, True)),
    ("arc2", (200, 650, 80, 40)),
    ("arc2", (300, 650, 40, 80, True, True)),
    ("label", (10, 760, 40, -20)),
    ("label", (100, 760, 30, 20, 8, 20, 3, 0, 4)),
    ("text_label", (200, 760, 40, -20, "Zawór kulowy")),
    ("text", (10, 820, ["Łódź", "żółw"])),
    ("text", (150, 820, ["Pion 3"], 40, 20, True, True, TEXT_VERTICAL | TEXT_CENTRED, "P3")),
]


def _main():
    for layout in (CURRENT, EX, LEGACY):
        for name, args in EVERY_CLASS_SAMPLES:
            print(layout, name, frame(layout, CODES[name], globals()["write_" + name](layout, 1, *args)).hex())


if __name__ == "__main__":
    _main()
