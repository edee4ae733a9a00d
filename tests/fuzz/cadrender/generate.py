#!/usr/bin/env python3
"""Writes large hostile DXF drawings into the folder given: block fan-outs deep and wide, inserts of
themselves inside arrays, arrays of arrays, coordinates at the limits of a double and a drawing of a
quarter of a million entities. Each must be drawn within the walk's bounds (standard library only, deterministic)."""
import os
import sys

HEADER = ("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
          "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n"
          "0\nLAYER\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n")


def drawing(blocks, entities):
    return (HEADER + "0\nSECTION\n2\nBLOCKS\n" + "".join(blocks) + "0\nENDSEC\n"
            "0\nSECTION\n2\nENTITIES\n" + "".join(entities) + "0\nENDSEC\n0\nEOF\n")


def block(name, entities):
    return ("0\nBLOCK\n8\n0\n2\n%s\n70\n0\n10\n0\n20\n0\n30\n0\n3\n%s\n" % (name, name)
            + "".join(entities) + "0\nENDBLK\n8\n0\n")


def insert(name, x=0.0, y=0.0, more=""):
    return "0\nINSERT\n8\n0\n2\n%s\n10\n%s\n20\n%s\n%s" % (name, x, y, more)


def array(columns, rows, dx, dy):
    return "70\n%d\n71\n%d\n44\n%s\n45\n%s\n" % (columns, rows, dx, dy)


def line(x1, y1, x2, y2):
    return "0\nLINE\n8\n0\n10\n%s\n20\n%s\n11\n%s\n21\n%s\n" % (x1, y1, x2, y2)


def circle(x, y, r):
    return "0\nCIRCLE\n8\n0\n10\n%s\n20\n%s\n40\n%s\n" % (x, y, r)


def fan_out(levels, copies, step, leaf):
    """Blocks B1..B<levels>, each inserting the one below `copies` times, Bk's copies step(k, i) apart."""
    blocks = [block("B0", leaf)]
    for k in range(1, levels + 1):
        blocks.append(block("B%d" % k, [insert("B%d" % (k - 1), step(k, i), 0.0) for i in range(copies)]))
    return drawing(blocks, [insert("B%d" % levels)])


def main(folder):
    os.makedirs(folder, exist_ok=True)
    leaf = [line(0, 0, 1, 1), circle(0.5, 0.5, 0.5)]
    inputs = {
        "deep-binary-fan-out-side-by-side": fan_out(30, 2, lambda k, i: i * 2.0 ** k, leaf),
        "deep-binary-fan-out-on-one-place": fan_out(30, 2, lambda k, i: 0.0, leaf),
        "deep-binary-fan-out-a-unit-apart": fan_out(30, 2, lambda k, i: float(i), [line(0, 0, 100, 100)]),
        "wide-fan-out": fan_out(8, 10, lambda k, i: i * 11.0 ** k, leaf),
        "wide-fan-out-close-together": fan_out(8, 10, lambda k, i: i * 1e-3, leaf),
        "self-insert-inside-an-array": drawing(
            [block("A", [line(0, 0, 100, 100), insert("A", 0, 0, array(100, 100, 1, 1))])],
            [insert("A", 0, 0, array(100, 100, 200, 200))]),
        "two-blocks-inserting-each-other-in-arrays": drawing(
            [block("A", [line(0, 0, 1, 1), insert("B", 0, 0, array(100, 100, 2, 2))]),
             block("B", [circle(0, 0, 1), insert("A", 0, 0, array(100, 100, 3, 3))])],
            [insert("A", 0, 0, array(100, 100, 5, 5))]),
        "arrays-of-arrays": drawing(
            [block("C", [circle(0, 0, 0.4)]),
             block("R", [insert("C", 0, 0, array(100, 100, 1, 1))]),
             block("Q", [insert("R", 0, 0, array(100, 100, 100, 100))])],
            [insert("Q", 0, 0, array(100, 100, 10000, 10000))]),
        "coordinates-at-the-limits": drawing(
            [block("FAR", [line("-1.7e308", "-1.7e308", "1.7e308", "1.7e308")])],
            [line("-1.7976931348623157e308", 0, "1.7976931348623157e308", 0),
             circle(0, 0, "1.7e308"), circle("1e308", "1e308", "1e-308"),
             "0\nSOLID\n8\n0\n10\n-1e308\n20\n-1e308\n11\n1e308\n21\n-1e308\n12\n-1e308\n22\n1e308\n13\n1e308\n23\n1e308\n",
             "0\nARC\n8\n0\n10\n0\n20\n0\n40\n1e300\n50\n1e300\n51\n-1e300\n",
             insert("FAR", 0, 0, "41\n1e300\n42\n-1e300\n50\n1e300\n" + array(10000, 1, "1e300", 0)),
             insert("FAR", "1e308", "-1e308", "41\n1e-300\n42\n1e-300\n")]),
        "a-quarter-million-points": drawing(
            [], ["0\nPOINT\n8\n0\n10\n%d\n20\n%d\n" % (i % 500, i // 500) for i in range(250000)]),
    }
    for name, text in inputs.items():
        with open(os.path.join(folder, "regression-generated-" + name), "w", newline="\n") as f:
            f.write(text)


if __name__ == "__main__":
    main(sys.argv[1])
