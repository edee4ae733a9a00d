#!/usr/bin/env python3
"""Inputs of the drawing target too large to keep as files: writes them into the folder given.

Each replays within half a minute in the sanitizer build: selecting, moving, deleting and grouping
take time linear in the objects edited (the selection is an ordered set). The nest and the rings put
more than 50 groups on "G", so that the steps that grow its list (a mirrored copy, a grouping) are
undone to the list's stored capacity too.

The records come from the drawing tests' writers of the record layouts (tests/drawing/every_class),
which know the layouts independently of the C++ code. Each input is the selector byte, then a drawing
in the current layout:

large-million-objects        10^6 lines on one layer, read, written and read again (selector 6)
large-wide-group             one group of 2,000 members, edited (selector 12)
large-deep-groups            groups nested 300 deep, each holding the next and one line, edited
large-group-rings            groups naming each other as members in rings of every length up to 40
large-coordinates-at-limits  every class at the ends of the 32-bit range, edited
large-hosts-in-rings         labels and marks hosting themselves and each other, edited
large-partly-*               the rings of groups and the wide group edited partly (selector 14, its
                             choice byte first): parts of them deleted, grouped, pasted, cut, mirrored,
                             moved to another layer, and chains of steps undone and redone (the nest edited
                             partly took a minute in the sanitizer build, for no more than the rings reach)
"""
import pathlib
import struct
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[1] / "drawing" / "every_class"))

import make_drawing as md  # noqa: E402
import records_lines as rl  # noqa: E402
import records_misc as rm  # noqa: E402
import records_shapes as rs  # noqa: E402

CURRENT = rm.CURRENT
I32_MIN, I32_MAX = -(2 ** 31), 2 ** 31 - 1
ROUND_TRIP, EDITED, EDITED_PARTLY = 6, 12, 14


def drawing(user_objects, groups=(), name="Rysunek"):
    """A drawing with layer "0" holding user_objects and "G" holding groups; each is a (code, writer)
    whose writer takes the object's number and the list of every number (user layer first)."""
    layer_l = md.Layer(-1, "L", 0)
    layer_g = md.Layer(-2, "G", 0)
    user = md.Layer(0, "0", 0)
    for code, writer in user_objects:
        user.add(code, writer)
    for code, writer in groups:
        layer_g.add(code, writer)
    return md.build(layer_l, layer_g, [user], name=name)


def line(x, y, dx=10, dy=0):
    return rs.CODES["line"], lambda num, _n: rl.write_line(CURRENT, num, x, y, dx, dy)


def build_with_numbers(user_objects, group_members, name="Rysunek"):
    """Groups listed by the indexes of their members: group_members[i] is a list of ("u", k) for the
    k-th user object or ("g", k) for the k-th group. "L" is empty, "G" is numbered first from 1, then
    the user layer."""
    g_count = len(group_members)
    first_user = md.FIRST_NUMBER + g_count

    def group_writer(members):
        numbers = [first_user + k if kind == "u" else md.FIRST_NUMBER + k for kind, k in members]
        return lambda num, _n: rm.write_group(CURRENT, num, 0, 0, 10, 10, numbers)

    groups = [(rm.CODES["group"], group_writer(members)) for members in group_members]
    return drawing(user_objects, groups, name=name)


def neg(v):
    return I32_MAX if v == I32_MIN else -v


def million_objects():
    # Assembled directly: the writers' per-object calls take half a minute for a million.
    n = 10 ** 6
    rec = struct.Struct("<iiHiihBii")
    framed = [rec.pack(rs.CODES["line"], md.FIRST_NUMBER + i, 0xFFFF, i % 1000, i // 1000, 0, 0, 10, 0) for i in range(n)]
    empty = md.Layer(-1, "L", 0)
    head = md.build(empty, md.Layer(-2, "G", 0), [], name="Rysunek")
    # The drawing without user layers ends with the user-layer count and the zero position.
    head = head[:-12] + rm.i32(1) + head[-8:]
    head = head.replace(rm.i32(md.FIRST_NUMBER) + rm.i32(0), rm.i32(md.FIRST_NUMBER) + rm.i32(n), 1)
    return bytes([ROUND_TRIP]) + head + md.layer_record(0, "0", 0) + md.object_list(framed)


def wide_group():
    n = 2000
    return bytes([EDITED]) + build_with_numbers([line(i % 200, i // 200) for i in range(n)],
                                                [[("u", k) for k in range(n)]])


def deep_groups():
    depth = 300
    # Group k holds group k + 1 and line k; the last holds its line only.
    specs = [[("g", k + 1), ("u", k)] if k + 1 < depth else [("u", k)] for k in range(depth)]
    return bytes([EDITED]) + build_with_numbers([line(k % 100, k // 100) for k in range(depth)], specs)


def group_rings():
    specs = []
    start = 0
    for length in range(1, 41):
        for k in range(length):
            specs.append([("g", start + (k + 1) % length), ("u", start + k)])
        start += length
    return bytes([EDITED]) + build_with_numbers([line(k % 100, k // 100) for k in range(start)], specs)


def coordinates_at_limits():
    objects = []
    ends = [(I32_MIN, I32_MAX), (I32_MAX, I32_MIN), (I32_MAX, I32_MAX), (I32_MIN, I32_MIN)]
    for x, y in ends:
        objects += [
            (rs.CODES["line"], (lambda x, y: lambda num, _n: rl.write_line(CURRENT, num, x, y, y, x))(x, y)),
            (rs.CODES["rectangle"], (lambda x, y: lambda num, _n: rs.write_rectangle(CURRENT, num, x, y, y, x, True))(x, y)),
            (rs.CODES["ellipse"], (lambda x, y: lambda num, _n: rs.write_ellipse(CURRENT, num, x, y, neg(x), neg(y)))(x, y)),
            (rs.CODES["arc"], (lambda x, y: lambda num, _n: rs.write_arc(CURRENT, num, x, y, y, x))(x, y)),
            (rs.CODES["text"], (lambda x, y: lambda num, _n: rs.write_text(CURRENT, num, x, y, "Tekst|dwa", y, x))(x, y)),
            (rs.CODES["text"], (lambda x, y: lambda num, _n: rs.write_text(
                CURRENT, num, x, y, "Tekst", y, x, flags=rs.TEXT_VERTICAL | rs.TEXT_RIGHT))(x, y)),
            (rl.CODES["triangle"], (lambda x, y: lambda num, _n: rl.write_triangle(CURRENT, num, x, y, y, x, x, y))(x, y)),
            # Relative points at the ends of the range, which the writer of absolute points cannot give.
            (rl.CODES["polyline"], (lambda x, y: lambda num, _n: rl.base(CURRENT, num, x, y) + rl.boolean(False) +
                                    b"".join(rl.i32(v) for v in (3, 0, 0, y, x, x, y)))(x, y)),
            (rm.CODES["kota"], (lambda x, y: lambda num, _n: rm.write_kota(CURRENT, num, x, y, y, shelf_left=x,
                                                                         text_width=y, mark_height=x))(x, y)),
            (rm.CODES["dim"], (lambda x, y: lambda num, _n: rm.write_dim(CURRENT, num, x, y, y, x, line_dist=x,
                                                                       text_width=y))(x, y)),
        ]
    return bytes([EDITED]) + build_with_numbers(objects, [[("u", 0), ("u", 5)]])


def hosts_in_rings():
    objects = []
    count = 0
    # Labels hosting themselves, labels in pairs and rings of three, marks hosting themselves.
    for ring in (1, 2, 3, 1, 2):
        first = count
        for k in range(ring):
            target = first + (k + 1) % ring
            objects.append((rs.CODES["label"], (lambda t: lambda num, _n: rs.write_label(
                CURRENT, num, 10, 10, 20, -10, ref_index=md.FIRST_NUMBER + t))(target)))
            count += 1
    objects.append((rm.CODES["kota"], (lambda me: lambda num, _n: rm.write_kota(
        CURRENT, num, 40, 40, 0, ref_index=md.FIRST_NUMBER + me))(count)))
    return bytes([EDITED]) + drawing(objects)


def partly(make, choice):
    """The input make writes, edited partly: selector 14 and the byte making the choices before its drawing."""
    return lambda: bytes([EDITED_PARTLY, choice]) + make()[1:]


def main():
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    made = [("large-coordinates-at-limits", coordinates_at_limits), ("large-hosts-in-rings", hosts_in_rings),
            ("large-million-objects", million_objects), ("large-wide-group", wide_group),
            ("large-deep-groups", deep_groups), ("large-group-rings", group_rings),
            ("large-partly-group-rings", partly(group_rings, 0xB2)),
            ("large-partly-wide-group", partly(wide_group, 0x6D))]
    for name, make in made:
        (out / name).write_bytes(make())


if __name__ == "__main__":
    main()
