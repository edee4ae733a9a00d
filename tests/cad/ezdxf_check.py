"""Independent check of DXF files with ezdxf: each file given is recovered (errors and fixes counted) and
read back into normalised records, one line each, printed between "file <path>" and "end" lines."""
import sys

import ezdxf
from ezdxf import recover


def num(v):
    r = round(float(v), 3)
    if r == 0:
        r = 0.0
    return f"{r:g}"


def pt(p):
    return ",".join(num(c) for c in tuple(p)[:2])


def entity_geometry(e):
    t = e.dxftype()
    d = e.dxf
    if t == "POINT":
        return pt(d.location)
    if t == "LINE":
        return pt(d.start) + " " + pt(d.end)
    if t == "CIRCLE":
        return pt(d.center) + " r" + num(d.radius)
    if t == "ARC":
        return pt(d.center) + " r" + num(d.radius) + " a" + num(d.start_angle) + ".." + num(d.end_angle)
    if t == "ELLIPSE":
        return (pt(d.center) + " m" + pt(d.major_axis) + " q" + num(d.ratio) + " p" + num(d.start_param)
                + ".." + num(d.end_param))
    if t == "LWPOLYLINE":
        pts = " ".join(pt((x, y)) + ("b" + num(b) if b else "") for x, y, s, e2, b in e.get_points())
        return ("closed " if e.closed else "") + pts
    if t == "SPLINE":
        return "d" + str(d.degree) + " " + " ".join(pt(p) for p in e.control_points) + " k" + ",".join(
            num(k) for k in e.knots)
    if t == "SOLID":
        return " ".join(pt(d.get(f"vtx{i}")) for i in range(4))
    if t == "TEXT":
        return (pt(d.insert) + " h" + num(d.height) + " r" + num(d.get("rotation", 0)) + " o"
                + num(d.get("oblique", 0)) + " s" + d.get("style", "Standard") + " '" + d.text + "'")
    if t == "INSERT":
        return (d.name + " " + pt(d.insert) + " s" + num(d.get("xscale", 1)) + "," + num(d.get("yscale", 1))
                + " r" + num(d.get("rotation", 0)))
    if t == "HATCH":
        parts = ["solid" if d.solid_fill else "pattern"]
        for path in e.paths:
            edges = []
            for edge in getattr(path, "edges", []):
                et = edge.type.name if hasattr(edge.type, "name") else str(edge.type)
                if et.endswith("SPLINE"):
                    edges.append("S" + " ".join(pt(p) for p in edge.control_points))
                elif et.endswith("LINE"):
                    edges.append("L" + pt(edge.start) + ">" + pt(edge.end))
                elif et.endswith("ARC"):
                    edges.append("A" + pt(edge.center) + " r" + num(edge.radius) + " " + num(edge.start_angle)
                                 + ".." + num(edge.end_angle) + ("ccw" if edge.ccw else "cw"))
                elif et.endswith("ELLIPSE"):
                    edges.append("E" + pt(edge.center) + " m" + pt(edge.major_axis) + " q" + num(edge.ratio)
                                 + " " + num(edge.start_angle) + ".." + num(edge.end_angle)
                                 + ("ccw" if edge.ccw else "cw"))
            parts.append("[" + "; ".join(edges) + "]")
        return " ".join(parts)
    return ""


def entity_record(e, where):
    d = e.dxf
    return (f"entity {where} {e.dxftype()} layer={d.get('layer', '0')} color={d.get('color', 256)}"
            f" lt={d.get('linetype', 'BYLAYER')} lw={d.get('lineweight', -1)} {entity_geometry(e)}")


def records(doc):
    out = []
    for layer in doc.layers:
        d = layer.dxf
        out.append(f"layer {d.name} color={abs(d.color)} on={int(layer.is_on())} plot={d.get('plot', 1)}"
                   f" lw={d.get('lineweight', -3)} lt={d.get('linetype', 'Continuous')}")
    for lt in doc.linetypes:
        pattern = []
        tags = getattr(lt, "pattern_tags", None)
        if tags is not None and hasattr(tags, "tags"):
            for tag in tags.tags:
                if tag.code == 49:
                    pattern.append(num(tag.value))
                elif tag.code == 9:
                    pattern.append("'" + tag.value + "'")
        out.append(f"ltype {lt.dxf.name} '{lt.dxf.get('description', '')}' {' '.join(pattern)}")
    for st in doc.styles:
        d = st.dxf
        out.append(f"style {d.name} font={d.get('font', '')} h={num(d.get('height', 0))}"
                   f" w={num(d.get('width', 1))} o={num(d.get('oblique', 0))}")
    for block in doc.blocks:
        name = block.name
        if name.lower().startswith("*model_space") or name.lower().startswith("*paper_space"):
            continue
        blk = block.block
        out.append(f"block {name} flags={blk.dxf.get('flags', 0)} path={blk.dxf.get('xref_path', '')}")
        for e in block:
            out.append(entity_record(e, name))
    for e in doc.modelspace():
        out.append(entity_record(e, "model"))
    return out


def main():
    for path in sys.argv[1:]:
        print("file " + path)
        try:
            doc, auditor = recover.readfile(path)
            print(f"recover errors={len(auditor.errors)} fixes={len(auditor.fixes)}")
            for err in auditor.errors:
                print("error " + str(err.message))
            for fix in auditor.fixes:
                print("fix " + str(fix.message))
            print("version " + doc.dxfversion + " codepage " + doc.header.get("$DWGCODEPAGE", ""))
            for r in records(doc):
                print(r)
        except Exception as ex:  # reported to the test as a record
            print("exception " + type(ex).__name__ + " " + str(ex))
        print("end")


if __name__ == "__main__":
    main()
