#!/usr/bin/env python3
"""Records of the group, elevation mark, dimension and picture classes, written from their record
layouts (independently of the C++ readers and writers).

Every write_<class>(layout, ...) returns the bytes of one object record without its frame; frame()
puts the registration code in front of it as the object stream does in each layout:

    current  Int32 code           then the current record (Load/Store)
    ex       Int32 code + 10000   then the results record (LoadEx/StoreEx)
    legacy   Int16 code           then the legacy 16-bit record (Load16, read only)

All numbers are little-endian; Booleans one byte; strings a 16-bit length and Windows-1250 bytes.
Only the standard library is used.
"""

import struct

CURRENT, EX, LEGACY = "current", "ex", "legacy"

CODES = {
    "group": 704,
    "kota": 708,
    "kota0": 709,
    "dim": 716,
    "picture": 717,
}

KINDS = {"group": 110, "kota": 81, "kota0": 80, "dim": (85, 86, 87), "picture": 65}

# Picture formats of the picture object's record.
PIC_NONE, PIC_EMF, PIC_WMF, PIC_BMP, PIC_DXF, PIC_DWG = 0, 1, 2, 3, 9, 10

EMPTY_INT = -2147483647
EMPTY_FLOAT = -1e17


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


def string16(text):
    b = text.encode("cp1250")
    return struct.pack("<H", len(b)) + b


def frame(layout, code, body):
    """The object as the object stream frames it."""
    if layout == CURRENT:
        return i32(code) + body
    if layout == EX:
        return i32(code + 10000) + body
    if layout == LEGACY:
        return i16(code) + body
    raise ValueError(layout)


def base(layout, number, x, y, style=0, reserved=0, own=None, group=-1):
    """The record every object starts with (own: the override's bytes or None; group: the legacy
    owner-group index, -1 none)."""
    if layout == LEGACY:
        legacy_style = 255 if style == 0xFFFF else style
        return i32(number) + i16(group) + i8(legacy_style) + i32(x) + i32(y) + i16(reserved)
    return i32(number) + i16(style) + i32(x) + i32(y) + i16(reserved) + boolean(own is not None) + (own or b"")


def _line(layout, number, x, y, dx, dy, **kw):
    return base(layout, number, x, y, **kw) + i32(dx) + i32(dy)


def write_group(layout, number, x, y, width, height, members, **kw):
    """TGroupObject: the box (x, y, width, height) and the numbers of its members (the legacy record
    has a spare Int16 instead and no members)."""
    rec = base(layout, number, x, y, **kw) + i32(width) + i32(height)
    if layout == LEGACY:
        return rec + i16(0)
    return rec + i32(len(members)) + b"".join(i32(m) for m in members)


def write_kota(layout, number, x, y, level, ref_index=-1, shelf_left=0, text_width=0, mark_height=0,
               below_point=0, **kw):
    """TKotaObject and TKota0Object (the same record): the host's number ref_index, the level in
    centimetres (EMPTY_INT without a zero position) and the extent last measured."""
    return (base(layout, number, x, y, **kw) + i32(ref_index) + i32(level) + i32(shelf_left) + i32(text_width)
            + i32(mark_height) + i32(below_point))


DIM_HORIZONTAL, DIM_VERTICAL, DIM_TEXT = 85, 86, 87


def write_dim(layout, number, x, y, dx, dy, kind=DIM_HORIZONTAL, line_dist=30, text_pos=1, text_width=20,
              text_height=3, **kw):
    """TDimObject: the measured points (x, y) and (x + dx, y + dy), then the kind, the offset of the
    dimension line, the text position 1..4 and the text size last measured."""
    return (_line(layout, number, x, y, dx, dy, **kw) + i8(kind) + i32(line_dist) + i8(text_pos) + i32(text_width)
            + i32(text_height))


def metafile_holder(data=b"", file_name=""):
    """The metafile holder's record: the file name, 4 + the byte count, the EMF or placeable WMF bytes."""
    return string16(file_name) + i32(4 + len(data)) + data


def bitmap_holder(data=b"", file_name=""):
    """The bitmap holder's record: the file name, the byte count, the BMP file bytes."""
    return string16(file_name) + i32(len(data)) + data


def dwg_image(units=2, extents=(0.0, 0.0, 1200.0, 800.0), width=1200, height=800, world=(1200, 800),
              fmt=PIC_DWG, version=0, data=b"", file_name="", stamp=0.0):
    """The DWG/DXF image's record: units, extents, sizes, format, version, the drawing buffer (bytes,
    name, time stamp), no file layers, no edited layers, no references."""
    rec = i8(units) + b"".join(f64(v) for v in extents) + i32(width) + i32(height) + i32(world[0]) + i32(world[1])
    rec += i8(fmt) + i32(version) + i32(len(data)) + data + string16(file_name) + f64(stamp)
    return rec + i32(0) + i32(0) + i32(0)


def bmp_24(width, height, pixel):
    """A 24-bit BMP file; pixel(x, y) gives (r, g, b), rows from the top."""
    row = (width * 3 + 3) & ~3
    rows = []
    for y in reversed(range(height)):
        line = b"".join(struct.pack("<BBB", *reversed(pixel(x, y))) for x in range(width))
        rows.append(line + b"\x00" * (row - width * 3))
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    head = b"BM" + struct.pack("<IHHI", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return head + info + pixels


def write_picture(layout, number, x, y, dx, dy, fmt=PIC_NONE, graphic=b"", filled=True, date_time=0.0,
                  stretched=False, natural_size=False, show_frame=False, color_mode=0, rip_paint_mode=0,
                  mono_color=EMPTY_INT, **kw):
    """TPictureObject over the rectangle (x, y, dx, dy): graphic is the holder's record for fmt (as
    metafile_holder, bitmap_holder or dwg_image give it). The results record is the rectangle's; the
    legacy record keeps the format one less and has 4 spare bytes after a metafile."""
    line = _line(layout, number, x, y, dx, dy, **kw)
    if layout == EX:
        return line
    if layout == LEGACY:
        rec = line + boolean(stretched) + boolean(natural_size) + boolean(show_frame) + i8(fmt - 1 if fmt else 0)
        if fmt in (PIC_EMF, PIC_WMF):
            return rec + graphic + i32(0)
        return rec + (graphic if fmt == PIC_BMP else b"")
    rec = line + boolean(filled)  # the rectangle's record
    rec += f64(date_time) + boolean(stretched) + boolean(natural_size) + boolean(show_frame) + i8(fmt)
    rec += boolean(filled) + i8(color_mode) + i8(rip_paint_mode) + i32(mono_color)
    return rec + (graphic if fmt in (PIC_EMF, PIC_WMF, PIC_BMP, PIC_DXF, PIC_DWG) else b"")


if __name__ == "__main__":
    for name, rec in [
        ("group", write_group(CURRENT, 9, 0, 0, 30, 25, [3, 4])),
        ("kota", write_kota(CURRENT, 2, 10, 20, 150)),
        ("dim", write_dim(CURRENT, 3, 0, 0, 250, 0)),
        ("picture", write_picture(CURRENT, 4, 0, 0, 8, 8, PIC_BMP, bitmap_holder(bmp_24(2, 2, lambda x, y: (255, 0, 0))))),
    ]:
        print(name, frame(CURRENT, CODES[name], rec).hex())
