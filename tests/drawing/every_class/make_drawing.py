#!/usr/bin/env python3
"""Writes a drawing record holding an object of every drawing class, from the record layouts of the
drawing, its layers and the object classes (independently of the C++ code):

    python3 make_drawing.py [output]     (default: ../data/every_class.drw, which the tests read)

The record is the drawing's current record as a drawing's Load reads it (no file header): name,
picture type, Reserved1, XLimit, YLimit, FirstObjectNo, LastObjectNo, Reserved2, Reserved3, view count
-1, the connector layer "L", the group layer "G", the user-layer count, the zero position, the user
layers. Each layer is its record followed by its objects as a sorted collection (count, limit, delta 10,
the framed objects, the Duplicates byte, a spare byte).

The object records come from one module per family: records_lines.py (points, connectors, lines,
triangles, polylines, curves), records_shapes.py (rectangles, labels, texts, ellipses, arcs) and
records_misc.py (groups, elevation marks, dimensions, pictures). A family whose module is missing is
left out, and the script says so on stderr.

Objects are numbered as a drawing numbers them before writing: "L", "G", then the user layers in order,
from FirstObjectNo on; the group records quote their members' numbers.
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import records_misc as misc  # noqa: E402

try:
    import records_shapes as shapes  # noqa: E402
except ImportError:
    shapes = None
try:
    import records_lines as lines  # noqa: E402
except ImportError:
    lines = None

CURRENT = misc.CURRENT
i8, i16, i32, boolean, string16 = misc.i8, misc.i16, misc.i32, misc.boolean, misc.string16
FIRST_NUMBER = 1


def layer_record(layer_id, name, order, pen_color=0, brush_color=0xFFFFFF, pen_width=1, pen_style=0,
                 brush_style=0, font="Arial", font_size=10, font_style=0, charset=238, edit_options=4063,
                 flags=0x2D):
    """A layer's current record; the name only for a user-made layer (Id below 0). Flags: 1 visible,
    2 frozen, 4 printable, 8 removable, 0x10 stored for results, 0x20 objects follow."""
    rec = i32(layer_id) + (string16(name) if layer_id < 0 else b"") + i32(order) + string16(font)
    rec += i32(font_size) + i8(font_style) + i8(charset) + struct.pack("<H", edit_options)
    rec += i32(pen_color) + i32(brush_color) + i32(pen_width) + i8(pen_style) + i8(brush_style) + i16(flags)
    return rec


def object_list(framed):
    """The objects as a sorted collection, duplicates allowed, with the capacity a layer's list has
    after loading (that of a new layer's list, 50, or the count when larger): what a drawing writes back."""
    limit = max(len(framed), 50)
    return i32(len(framed)) + i32(limit) + i32(10) + b"".join(framed) + boolean(True) + i8(0)


class Layer:
    def __init__(self, layer_id, name, order, **attrs):
        self.layer_id, self.name, self.order, self.attrs = layer_id, name, order, attrs
        self.objects = []  # (key, code, writer(number, numbers) -> record)

    def add(self, code, writer, key=None):
        self.objects.append((key, code, writer))


def build(layers_l, layer_g, user_layers, zero=(0, misc.EMPTY_INT), name="Rysunek wszystkich klas"):
    numbers = {}
    n = FIRST_NUMBER
    for layer in [layers_l, layer_g] + user_layers:
        for idx, (key, _, _) in enumerate(layer.objects):
            numbers[key if key else (id(layer), idx)] = n
            n += 1
    last = n - 1

    def layer_bytes(layer):
        framed = []
        for idx, (key, code, writer) in enumerate(layer.objects):
            number = numbers[key if key else (id(layer), idx)]
            framed.append(misc.frame(CURRENT, code, writer(number, numbers)))
        return layer_record(layer.layer_id, layer.name, layer.order, **layer.attrs) + object_list(framed)

    rec = string16(name) + i8(0) + i32(misc.EMPTY_INT) + i32(32000) + i32(32000) + i32(FIRST_NUMBER) + i32(last)
    rec += i32(0) + i32(0) + i32(-1)
    rec += layer_bytes(layers_l) + layer_bytes(layer_g)
    rec += i32(len(user_layers)) + i32(zero[0]) + i32(zero[1])
    for layer in user_layers:
        rec += layer_bytes(layer)
    return rec


def add_lines(layer):
    """Points, reference points, lines, triangles, polylines and curves, when their writer module is there.
    (A connector joins objects of other layers; one that joins nothing is dropped when the drawing is
    stored, so the drawing has none.)"""
    if lines is None:
        print("records_lines.py is missing: no points, lines, triangles, polylines or curves", file=sys.stderr)
        return
    c, w = lines.CODES, lines
    layer.add(c["point"], lambda num, _n: w.write_point(CURRENT, num, 5, 5))
    layer.add(c["insertion_point"], lambda num, _n: w.write_insertion_point(CURRENT, num, 15, 5))
    layer.add(c["relative_insertion_point"], lambda num, _n: w.write_relative_insertion_point(CURRENT, num, 25, 5))
    layer.add(c["mirror_h_point"], lambda num, _n: w.write_mirror_h_point(CURRENT, num, 35, 5))
    layer.add(c["mirror_v_point"], lambda num, _n: w.write_mirror_v_point(CURRENT, num, 45, 5))
    layer.add(c["rotate_point"], lambda num, _n: w.write_rotate_point(CURRENT, num, 55, 5))
    layer.add(c["connection_point"], lambda num, _n: w.write_connection_point(CURRENT, num, 65, 5))
    layer.add(c["line"], lambda num, _n: w.write_line(CURRENT, num, 10, 200, 150, -20), key="line1")
    layer.add(c["triangle"], lambda num, _n: w.write_triangle(CURRENT, num, 10, 250, 40, 0, 20, -30, True))
    layer.add(c["polyline"], lambda num, _n: w.write_polyline(CURRENT, num, 70, 250, [(70, 250), (100, 230), (130, 260)]))
    layer.add(c["polybezier"], lambda num, _n: w.write_polybezier(
        CURRENT, num, 140, 280, [(140, 280), (150, 240), (180, 240), (190, 280)]))


def add_shapes(layer):
    if shapes is None:
        print("records_shapes.py is missing: no rectangles, labels, texts, ellipses or arcs", file=sys.stderr)
        return
    c, s = shapes.CODES, shapes
    layer.add(c["rectangle"], lambda num, _n: s.write_rectangle(CURRENT, num, 10, 10, 60, 30), key="rect1")
    layer.add(c["rectangle"], lambda num, _n: s.write_rectangle(CURRENT, num, 80, 10, 40, 30, True), key="rect2")
    layer.add(c["ellipse"], lambda num, _n: s.write_ellipse(CURRENT, num, 10, 50, 60, 30))
    layer.add(c["arc"], lambda num, _n: s.write_arc(CURRENT, num, 100, 70, -20, 20))
    layer.add(c["arc2"], lambda num, _n: s.write_arc2(CURRENT, num, 130, 60, 40, 20))
    layer.add(c["text"], lambda num, _n: s.write_text(CURRENT, num, 10, 100, ["Łódź", "żółw"]))
    layer.add(c["text_label"],
              lambda num, _n: s.write_text_label(CURRENT, num, 60, 25, 30, 20, "Zawór", ref_index=_n["rect1"]))


def add_misc(marks, dims, pictures, layer_g, member_keys):
    m = misc
    # Elevation marks: the zero mark at (20, 240), a mark 150 above and one 35 below it.
    marks.add(m.CODES["kota0"], lambda num, _n: m.write_kota(CURRENT, num, 20, 240, 0), key="zero")
    marks.add(m.CODES["kota"], lambda num, _n: m.write_kota(CURRENT, num, 70, 90, 150))
    marks.add(m.CODES["kota"], lambda num, _n: m.write_kota(CURRENT, num, 120, 275, -35))
    # Dimensions: horizontal above, vertical to the right, the text-only kind.
    dims.add(m.CODES["dim"], lambda num, _n: m.write_dim(CURRENT, num, 10, 150, 120, 0, m.DIM_HORIZONTAL, -20, 1))
    dims.add(m.CODES["dim"], lambda num, _n: m.write_dim(CURRENT, num, 150, 130, 0, 80, m.DIM_VERTICAL, 30, 4))
    dims.add(m.CODES["dim"], lambda num, _n: m.write_dim(CURRENT, num, 200, 20, 40, 0, m.DIM_TEXT, 10, 2))
    # Pictures: a bitmap (red and blue halves), a DWG drawing kept as its record, and an empty one.
    bmp = m.bmp_24(8, 4, lambda x, y: (255, 0, 0) if x < 4 else (0, 0, 255))
    pictures.add(m.CODES["picture"], lambda num, _n: m.write_picture(
        CURRENT, num, 200, 100, 40, 20, m.PIC_BMP, m.bitmap_holder(bmp, "cegła.bmp"), date_time=45000.5,
        show_frame=True), key="pic1")
    pictures.add(m.CODES["picture"], lambda num, _n: m.write_picture(
        CURRENT, num, 200, 140, 60, 40, m.PIC_DWG, m.dwg_image(file_name="rzut.dwg"), date_time=45000.25,
        show_frame=True))
    pictures.add(m.CODES["picture"], lambda num, _n: m.write_picture(CURRENT, num, 200, 200, 10, 10, date_time=1.0))
    # A group of what is there, and a group holding it and one more object.
    keys = [k for k in member_keys if k]
    layer_g.add(m.CODES["group"], lambda num, _n: m.write_group(CURRENT, num, 10, 10, 110, 30,
                                                               [_n[k] for k in keys[:2]]), key="group1")
    layer_g.add(m.CODES["group"], lambda num, _n: m.write_group(CURRENT, num, 10, 10, 230, 110,
                                                               [_n["group1"], _n["pic1"]]))


def every_class_drawing():
    layer_l = Layer(-1, "L", -1, flags=0x25)
    layer_g = Layer(-1, "G", -1, flags=0x25)
    base = Layer(0, "", 0, edit_options=4062, flags=0x25)
    shapes_layer = Layer(-1, "Kształty", 1, pen_color=0x800000, pen_width=2)
    misc_layer = Layer(-1, "Wymiary i rzędne", 2, pen_color=0x008000, font_size=8)
    add_lines(base)
    add_shapes(shapes_layer)
    member_keys = [k for k, _, _ in shapes_layer.objects if k in ("rect1", "rect2")]
    if len(member_keys) < 2:
        # Without the shapes the first group binds the first two marks instead.
        member_keys = ["zero", "pic1"]
    add_misc(misc_layer, misc_layer, misc_layer, layer_g, member_keys)
    if member_keys == ["zero", "pic1"]:
        # pic1 cannot be in both groups: the outer group takes the first group only.
        key, code, _ = layer_g.objects[1]
        layer_g.objects[1] = (key, code, lambda num, _n: misc.write_group(CURRENT, num, 10, 10, 230, 110,
                                                                             [_n["group1"]]))
    return build(layer_l, layer_g, [base, shapes_layer, misc_layer], zero=(20, 240))


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "data", "every_class.drw")
    data = every_class_drawing()
    with open(out, "wb") as f:
        f.write(data)
    print("%s: %d bytes" % (out, len(data)))
