"""Writes drawings with ezdxf into the folder given: the same content in DXF R2000 (code page 1250) and
R2018 (UTF-8), for the round-trip and layer-edit tests of our DXF library."""
import sys

import ezdxf


def build(version, path):
    doc = ezdxf.new(version, setup=True)
    if version == "R2000":
        doc.encoding = "cp1250"   # $DWGCODEPAGE ANSI_1250; what the page lacks as \U+XXXX
    doc.header["$INSUNITS"] = 6
    doc.layers.add("Rury", color=5, linetype="DASHED", lineweight=35)
    off = doc.layers.add("Ściany", color=3)
    off.off()
    doc.layers.add("Zamrożona", color=2).freeze()
    doc.layers.add("Bez wydruku", color=1).dxf.plot = 0
    doc.styles.add("OPISY", font="isocp.shx")
    msp = doc.modelspace()
    msp.add_line((0, 0), (100, 50), dxfattribs={"layer": "Rury"})
    msp.add_circle((10, 10), 5, dxfattribs={"layer": "Ściany", "color": 1})
    msp.add_arc((0, 0), 7, 30, 120, dxfattribs={"lineweight": 50})
    msp.add_ellipse((5, 5), major_axis=(10, 0), ratio=0.5, start_param=0, end_param=3.14159)
    msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (10, 0), (10, 10)], format="xyseb", close=True)
    msp.add_spline([(0, 0), (1, 2), (3, 2), (4, 0), (6, 3)])
    msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)])
    msp.add_text("Zażółć gęślą jaźń ∑", dxfattribs={"style": "OPISY", "height": 2.5, "layer": "Rury"})
    msp.add_mtext("Dwa\\Pwiersze Łódź", dxfattribs={"char_height": 2.5})
    msp.add_point((3, 4))
    blk = doc.blocks.new("ZAWÓR")
    blk.add_line((0, 0), (1, 1))
    blk.add_attdef("NR", (0, 0), dxfattribs={"height": 1})
    ref = msp.add_blockref("ZAWÓR", (20, 20), dxfattribs={"xscale": -1})
    ref.add_attrib("NR", "12", (20, 20))
    hatch = msp.add_hatch(color=4)
    hatch.paths.add_polyline_path([(0, 0), (10, 0), (10, 10), (0, 10)], is_closed=True)
    msp.add_linear_dim(base=(0, -5), p1=(0, 0), p2=(10, 0)).render()
    doc.saveas(path)


def main():
    folder = sys.argv[1]
    build("R2000", folder + "/ezdxf_r2000.dxf")
    build("R2018", folder + "/ezdxf_r2018.dxf")


if __name__ == "__main__":
    main()
