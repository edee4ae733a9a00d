#!/usr/bin/env python3
"""Makes a sample catalogue folder with synthesised but plausible products.

    python3 tools/make_sample_catalogs.py <outdir>             the catalogue folder
    python3 tools/make_sample_catalogs.py --fixtures <outdir>  files of the engine's own item classes
    python3 tools/make_sample_catalogs.py --read <file>       the items of a layout-A catalogue file, one
                                                              line each: code, symbol, description, producer
    python3 tools/make_sample_catalogs.py --rows <file>       the rows of its pipes (301) and of its valves
                                                              with presets (312), read field by field

The bytes are written here from the file layouts (object-stream header, catalogue body with end
positions, item records of both layouts, Real48), independently of the program's own writer, so that
the program's reader and writer are checked against a second implementation. Standard library only.
Output is deterministic: the same script writes the same bytes.
"""

import math
import os
import struct
import sys

EMPTY_INT = -2147483647
EMPTY_FLOAT = -1e17

# Header product fields of the edition, each 15 characters.
HEADER_TEXTS = ["DO16_32_1_0    ", "POLISH         ", "POLISH         ", "Ardol          ", ">=95           "]

# Version names (the four marked "chosen" are this project's choice; see docs/catalogs.md).
VER_PRODUCERS_INDEX = "QOTKAPRO3.00"
VER_PRODUCERS = "QOTKAPRO4.00"      # chosen
VER_RADIATORS_INDEX = "QOTDKGRZ3.00"
VER_RADIATORS = "QOTDKGRZ4.00"      # chosen
VER_VALVES_INDEX = "QOTKDZTG3.00"
VER_VALVES = "QOTKDZTG4.00"         # chosen
VER_PIPES_INDEX = "QOTDKRUR3.00"
VER_PIPES = "QOTDKRUR4.00"          # chosen
VER_MATERIALS = "ZALCDMLA1.00"
VER_MATERIALS_R = "ZALCDMR1.00 "
VER_DOC = "REZADIVI1.00"


# ---------------------------------------------------------------------------------------------------
# Primitives


class W:
    """Little-endian byte writer with the object stream's primitives."""

    def __init__(self):
        self.b = bytearray()

    def i8(self, v):
        self.b += struct.pack("<B", v & 0xFF)
        return self

    def boolean(self, v):
        return self.i8(1 if v else 0)

    def i16(self, v):
        self.b += struct.pack("<H", v & 0xFFFF)
        return self

    def i16e(self, v):
        """16-bit integer with 0x8000 for the empty integer."""
        if v == EMPTY_INT or v > 65535 or v < -65536:
            return self.i16(0x8000)
        return self.i16(v)

    def i32(self, v):
        self.b += struct.pack("<I", v & 0xFFFFFFFF)
        return self

    def f64(self, v):
        self.b += struct.pack("<d", v)
        return self

    def real48(self, v):
        self.b += real48(v)
        return self

    def s(self, text):
        """String: 16-bit length, Windows-1250 characters."""
        raw = text.encode("cp1250")
        assert len(raw) <= 65535
        self.i16(len(raw))
        self.b += raw
        return self

    def short(self, text):
        raw = text.encode("cp1250")
        assert len(raw) <= 255
        self.i8(len(raw))
        self.b += raw
        return self

    def fixed(self, text, size):
        """Text in a fixed field, ended by a zero byte when shorter."""
        raw = text.encode("cp1250")[:size]
        self.b += raw + bytes(size - len(raw))
        return self

    def raw(self, data):
        self.b += data
        return self


def real48(v):
    """The 6-byte real: exponent byte (bias 129), 39 mantissa bits, sign in the top bit; 40 significant
    bits, halves rounded away from zero; magnitudes below 2^-128 as zero."""
    if v == 0 or abs(v) < 2.0 ** -128:
        return bytes(6)
    sign = 1 if v < 0 else 0
    m, e = math.frexp(abs(v))  # abs(v) = m * 2^e, 0.5 <= m < 1
    exponent = e + 128
    scaled = (2 * m - 1) * 2 ** 39
    f = int(math.floor(scaled + 0.5))
    if f == 2 ** 39:
        f = 0
        exponent += 1
    if exponent > 255:
        raise OverflowError(v)
    bits = f | (sign << 39)
    return bytes([exponent]) + bits.to_bytes(5, "little")


def header(version_name):
    w = W()
    w.raw(b"QVFILEVERINF")
    w.raw(version_name.encode("latin-1").ljust(12, b" ")[:12])
    w.i16(1).i32(80)
    for t in HEADER_TEXTS:
        w.raw(t.encode("latin-1")[:15].ljust(16, b"\0"))
    assert len(w.b) == 110
    return bytes(w.b)


def body(items, layout16, capacity=None, with_header_at=0):
    """A catalogue body: count, capacity, delta 10, then per item the end position and the framed
    record. items are (code, record bytes). Positions count from the file's start."""
    n = len(items)
    if capacity is None:
        capacity = capacity_for(n)
    w = W()
    if layout16:
        w.i16e(n).i16e(min(capacity, 32767)).i16e(10)
    else:
        w.i32(n).i32(capacity).i32(10)
    for code, record in items:
        code_size = 2 if layout16 else 4
        end = with_header_at + len(w.b) + 4 + code_size + len(record)
        w.i32(end)
        if layout16:
            w.i16(code)
        else:
            w.i32(code)
        w.raw(record)
    return bytes(w.b)


def capacity_for(n, start=10):
    """Capacity of a collection that started at start and grew to hold n items: by 4 up to 8, by 16 up
    to 64, then by a quarter (4, 8, 12, 28, 44, 60, 76, 95, ...). Readers take it as a hint."""
    cap = start
    while cap < n:
        cap += cap // 4 if cap > 64 else (16 if cap > 8 else 4)
    return cap


def catalogue_file(version_name, items, layout16):
    h = header(version_name)
    return h + body(items, layout16, with_header_at=len(h))


def collection(items, layout16, capacity=None):
    """A plain collection (no end positions): count, capacity, 10, framed items."""
    n = len(items)
    if capacity is None:
        capacity = n
    w = W()
    if layout16:
        w.i16e(n).i16e(capacity).i16e(10)
    else:
        w.i32(n).i32(capacity).i32(10)
    for code, record in items:
        if layout16:
            w.i16(code)
        else:
            w.i32(code)
        w.raw(record)
    return bytes(w.b)


# ---------------------------------------------------------------------------------------------------
# Item records (after the registration code)

VISIBLE, NEED_ORDER, REMOVED, PREDEFINIED = 1, 2, 4, 8


def symbols_a(symbol, display=""):
    return symbol if not display or display == symbol else symbol + "\t" + display


def producer_b(producer, flags):
    if flags & NEED_ORDER:
        return "~" + producer
    if flags & REMOVED:
        return "-" + producer
    return producer


def base_a(typ, flags, symbol, description, producer, display=""):
    return W().i16(typ).i32(flags).s(symbols_a(symbol, display)).s(description).s(producer)


def base_b(typ, symbol, description, producer, flags=VISIBLE):
    return W().i16(typ).s(symbol).s(description).s(producer_b(producer, flags))


def doc_entry(caption, file_name, typ=EMPTY_INT, level=0, visible=True, pages="", hint="", destination=""):
    return (W().i32(level).s(caption).s(hint).s(file_name).boolean(visible).s(pages).s(destination)
            .i32(EMPTY_INT).i32(typ))


# ---------------------------------------------------------------------------------------------------
# Products


PRODUCERS = [
    # symbol, display, name, www, e-mail, phone, fax, address
    ("CALORA", "", "Calora Grzejniki Sp. z o.o.", "www.calora.pl", "biuro@calora.pl", "61 812 44 10", "61 812 44 11",
     "ul. Fabryczna 12, 62-080 Tarnowo Podgórne"),
    ("TERMAX", "", "Termax S.A.", "www.termax.com.pl", "info@termax.com.pl", "32 270 15 00", "32 270 15 01",
     "ul. Hutnicza 4, 41-800 Zabrze"),
    ("RUREX", "", "Rurex Systemy Instalacyjne", "www.rurex.pl", "handel@rurex.pl", "22 751 30 30", "22 751 30 31",
     "al. Krakowska 110, 05-552 Wólka Kosowska"),
    ("VALTEC", "Valtec", "Valtec Armatura Sp. z o.o.", "www.valtec-armatura.pl", "zamowienia@valtec-armatura.pl",
     "12 637 20 20", "12 637 20 21", "ul. Mostowa 8, 32-050 Skawina"),
    ("MIEDZPOL", "", "Miedźpol Rury Miedziane", "www.miedzpol.pl", "sprzedaz@miedzpol.pl", "76 847 12 00",
     "76 847 12 01", "ul. Złota 3, 59-220 Legnica"),
    ("BUDMAT", "", "Budmat Materiały Budowlane", "www.budmat.pl", "kontakt@budmat.pl", "42 630 00 90", "",
     "ul. Piotrkowska 270, 90-361 Łódź"),
    ("STARAFIRMA", "", "Dawny producent grzejników (wycofany)", "", "", "", "", ""),
]


def producer_a(p):
    symbol, display, name, www, mail, phone, fax, address = p
    flags = VISIBLE | (REMOVED if symbol == "STARAFIRMA" else 0)
    return W().raw(base_a(1, flags, symbol, name, "", display).b).s("").s(www).s(mail).s(phone).s(fax).s(address)


def producer_b16(p):
    symbol, display, name, www, mail, phone, fax, address = p
    phone_www = phone + "|" + www if www else phone
    fax_mail = fax + "|" + mail if mail else fax
    return W().i16(1).s(symbol).s(name).s("").s(phone_www).s(fax_mail).s(address)


# Radiators: Q50 per element at the rating 75/65/20 (arithmetic mean difference 50 K), exponent n = 1 + m,
# C1 = Q50 / (F 50^n) with C2 = 1 and A0 = A1 = 0. Both layouts from the radiator record (layout B: Real48,
# volumes in litres, Beta3/KvCor x100 in bytes, seven DN pairs, a negative b0 for Kv per element).
RAD_CONN_ROWS = 15
RAD_PREF_L, RAD_KV_PER_ITEM = 4, 8
ROW_NEED_ORDER, ROW_REMOVED, ROW_NOT_RECOMMEND = 0x01, 0x02, 0x10


def radiator(symbol, description, producer, typ, h, h0, l0, lel, g0, q50_item, n, sizes, price_item, flags=VISIBLE,
             dzt="", template="", display="", rad_flags=0, row_extra=None, aux=0):
    """A radiator item: (layout A record, layout B record). sizes: element counts; row_extra maps a count to
    (own catalogue number, DztInSeriesIndex, row flags) for layout A (layout B keeps the index only)."""
    row_extra = row_extra or {}
    depth_factor = g0 / 0.1  # panels: per 100 mm of length, by the number of plates
    m = round(n - 1, 6)
    f_el = 0.2 if lel < 0.1 else 1.2 * lel  # conventional surface per element
    c1 = q50_item / (f_el * 50 ** n)
    v_el, mass_el = (0.00035, 1.1) if lel < 0.1 else (0.0006 * depth_factor, 2.5 * depth_factor)
    values = dict(C1=c1, C2=1.0, MC=m, A0=0.0, A1=0.0, H=h, H0=h0, Hel=0.0, G0=g0, Gel=0.0, L0=l0, Lel=lel, F0=0.0,
                  Fel=f_el, V0=0.0005 if lel >= 0.1 else 0.0, Vel=v_el, M0=1.5 if lel >= 0.1 else 0.0, Mel=mass_el)
    b_rows = [(0.35, 0.8), (0.55, 1.1), (0.9, 1.3)]  # DN 10, 15, 20
    dn_set = 0b111
    beta3 = [1.0, 1.0, 1.05, 1.05] + [EMPTY_FLOAT] * 11  # GDJ GDD DGJ DGD
    kvcor = [1.0, 0.9] + [EMPTY_FLOAT] * 13
    a = base_a(typ, flags, symbol, description, producer, display)
    a.s("").s("").s("")  # diagram block, plan block, picture symbol
    a.i32(rad_flags)
    for k in ("C1", "C2", "MC", "A0", "A1"):
        a.f64(values[k])
    for k in ("C1", "C2", "MC", "A0", "A1", "H", "H0", "Hel", "G0", "Gel", "L0", "Lel", "F0", "Fel", "V0", "Vel",
              "M0", "Mel"):
        a.f64(values[k])
    a.i32(aux).i32(dn_set).s(dzt).s(template)
    a.i32(len(b_rows))
    for b0, b1 in b_rows:
        a.f64(b0).f64(b1)
    a.i32(RAD_CONN_ROWS)
    for i in range(RAD_CONN_ROWS):
        a.f64(beta3[i]).f64(kvcor[i])
    a.i32(len(sizes))
    for nel in sizes:
        cat, index, row_flags = row_extra.get(nel, ("", 255, 0))
        a.s("%s/%d" % (symbol, nel)).s(cat).i32(nel).f64(round(price_item * nel, 2)).i8(index).i16(row_flags)

    b = base_b(typ, symbol, description, producer, flags)
    b.s("")  # legacy text
    b.i8(1 if rad_flags & RAD_PREF_L else 0)
    b.real48(c1).real48(1.0).real48(m)
    for k in ("A0", "A1", "H", "H0", "Hel", "G0", "Gel", "L0", "Lel", "F0", "Fel"):
        b.real48(values[k])
    b.real48(values["V0"] * 1000).real48(values["Vel"] * 1000).real48(values["M0"]).real48(values["Mel"])
    b.i16(aux & 0xFFFF).i32(dn_set)
    b.raw(bytes([255 if v == EMPTY_FLOAT else int(round(v * 100)) for v in beta3]))
    b.raw(bytes([255 if v == EMPTY_FLOAT else int(round(v * 100)) for v in kvcor]))
    for i in range(7):
        if i < len(b_rows):
            b0 = -b_rows[i][0] if rad_flags & RAD_KV_PER_ITEM else b_rows[i][0]
            b.real48(b0).real48(b_rows[i][1])
        else:
            b.real48(EMPTY_FLOAT).real48(EMPTY_FLOAT)
    b.s(dzt)
    b.i16(len(sizes)).i16(len(sizes)).i16(10)
    for nel in sizes:
        b.i16e(nel).i8(row_extra.get(nel, ("", 255, 0))[1]).i8(0).real48(round(price_item * nel, 2))
    return bytes(a.b), bytes(b.b)


def radiator_series(symbol, description, producer, members, typ):
    """A series as saved once its members were resolved: the type of its first member."""
    a = base_a(typ, VISIBLE, symbol, description, producer).s("").s("").s("")
    a.raw(collection([(304, W().s(m).b) for m in members], False))
    b = base_b(typ, symbol, description, producer)
    b.raw(collection([(304, W().s(m).b) for m in members], True))
    return bytes(a.b), bytes(b.b)


def radiators():
    """(code, record A, record B, symbol) of every radiator item."""
    items = []
    # Sectional (type 1, aluminium and cast iron): Q50 per element 100-180 W, n about 1.3, Kv per element.
    for height, q50, depth, price in ((500, 108, 0.08, 38.0), (600, 126, 0.08, 42.0), (900, 175, 0.08, 61.0)):
        sym = "CZ-AL-%d" % height
        a, b = radiator(sym, "Grzejnik członowy aluminiowy, wysokość %d mm" % height, "CALORA", 1, height / 1000.0,
                        (height - 80) / 1000.0, 0.0, 0.08, depth, q50, 1.32, list(range(4, 21, 2)), price,
                        template="%s-%%N2#0xx" % sym, rad_flags=RAD_KV_PER_ITEM,
                        row_extra={20: ("", 255, ROW_NOT_RECOMMEND)})
        items.append((302, a, b, sym))
    for height, q50, price in ((500, 118, 46.0), (600, 139, 52.0)):
        sym = "CZ-ZEL-%d" % height
        a, b = radiator(sym, "Grzejnik członowy żeliwny, wysokość %d mm" % height, "TERMAX", 1, height / 1000.0,
                        (height - 70) / 1000.0, 0.0, 0.06, 0.14, q50, 1.30, list(range(3, 16)), price,
                        flags=VISIBLE | NEED_ORDER, template="ZEL%H3#0MM/%N2#0xx", rad_flags=RAD_KV_PER_ITEM)
        items.append((302, a, b, sym))
    # Panel radiators 11, 22 and 33 at heights 300-900 mm (type 2; at 600 and 900 mm type 3, VK with a
    # built-in valve of the valve sample), sized by length in 100 mm steps; Q50 per metre.
    q_per_m = {"11": {300: 420, 500: 640, 600: 750, 900: 1050},
               "22": {300: 790, 500: 1180, 600: 1370, 900: 1900},
               "33": {300: 1120, 500: 1690, 600: 1960, 900: 2700}}
    for panel, by_h in q_per_m.items():
        for height, q in by_h.items():
            sym = "P%s-%d" % (panel, height)
            depth = {"11": 0.063, "22": 0.1, "33": 0.155}[panel]
            dzt, extra = "", {}
            if height == 600:
                dzt = "ZT-15-W"
            elif height == 900:
                dzt = "SERIA-ZK"  # index 0 (DN 15) up to 1 m, 1 (DN 20) above
                extra = {nel: ("", 0 if nel <= 10 else 1, 0) for nel in range(4, 21)}
            extra.setdefault(20, ("", extra.get(20, ("", 255, 0))[1], ROW_NEED_ORDER))
            if panel == "22" and height == 600:
                extra[10] = ("K22-600-1000-W", 255, 0)
            a, b = radiator(sym, "Grzejnik płytowy typ %s, wysokość %d mm" % (panel, height),
                            "CALORA" if panel != "33" else "TERMAX", 3 if dzt else 2, height / 1000.0,
                            (height - 54) / 1000.0, 0.0, 0.1, depth, q / 10.0, 1.33, [4, 5, 6, 8, 10, 12, 14, 16, 18, 20],
                            q * 0.014, dzt=dzt, template="C%s-%%H3#0MM-%%L4#0MM" % panel, rad_flags=RAD_PREF_L,
                            row_extra=extra)
            items.append((302, a, b, sym))
    withdrawn = radiator("STARY-200", "Grzejnik wycofany z produkcji", "STARAFIRMA", 1, 0.2, 0.15, 0.0, 0.05, 0.1,
                         60, 1.3, [4, 6], 30.0, flags=VISIBLE | REMOVED, aux=0x5)
    items.append((302, withdrawn[0], withdrawn[1], "STARY-200"))
    for panel in ("11", "22"):
        sym = "SERIA-P%s" % panel
        members = ["P%s-%d" % (panel, h) for h in (300, 500, 600, 900)]
        a, b = radiator_series(sym, "Seria grzejników płytowych typ %s" % panel, "CALORA", members, 2)
        items.append((305, a, b, sym))
    return items


# Pipes. Rows: (DN index in the series 10 ... 500, nominal DN, outer and inner diameter in metres). PE-X
# 16x2, 20x2 and 25x2.3; copper sizes with their inner diameters from the copper table; steel DN 15-50
# with the inner diameters of the steel table and the usual outer diameters.
PIPE_DN = {
    "PEX": [(0, 10, 0.016, 0.012), (1, 15, 0.020, 0.016), (2, 20, 0.025, 0.0204)],
    "CU": [(0, 10, 0.012, 0.010), (1, 15, 0.015, 0.013), (1, 15, 0.018, 0.016), (2, 20, 0.022, 0.020),
           (3, 25, 0.028, 0.025)],
    "STAL": [(1, 15, 0.0213, 0.016), (2, 20, 0.0269, 0.0216), (3, 25, 0.0337, 0.0272), (4, 32, 0.0424, 0.0359),
             (5, 40, 0.0483, 0.0418), (6, 50, 0.0603, 0.053)],
}

PIPE_TYP = {"STAL": 1, "PEX": 2, "CU": 3}  # the pipe module's types: steel, plastic, copper

PIPE_DATA = {  # temperatures, PRmax, Pmax [MPa], AlFa [mm/(m K)], Ro, PipesConn, DnCollarMin, PipeFlags
    "PEX": ((90, 95, EMPTY_INT, EMPTY_INT), 0.6, 1.0, 0.18, 940, 3, EMPTY_INT, 0x0004 | 0x0020),
    "CU": ((110, 120, EMPTY_INT, EMPTY_INT), 1.0, 1.6, 0.017, 8900, 6, EMPTY_INT, 0x0004 | 0x0008 | 0x0010),
    "STAL": ((120, 150, -20, -30), 1.0, 1.6, 0.012, 7850, 0, 65, 0x0004),
}


def pipe_row_symbol(dout, dins):
    return "%gx%.1f" % (dout * 1000, (dout - dins) * 500)


def pipe_valves(at):
    """The armature catalogue of a PE-X pipe, as a body stored inside the pipe's record that begins at the
    absolute position at: a press-fit ball valve on the pipe's own rows 0 and 1 (connection P, 10) and a
    reducer. Their usage and installation bits are those a valve takes over from a heating pipe."""
    items = []
    for symbol, desc, kvs in (("ZK-PEX", "Zawór kulowy zaprasowywany do rur PE-X", (4.0, 7.5)),
                              ("REDUKCJA", "Złączka redukcyjna zaprasowywana", (9.0, 16.0))):
        a = dzt_a(1, symbol, desc, 0b111, 0, dn_set_of(range(len(kvs))), [10, 10], "P/P", producer="RUREX")
        a.raw(fittings_a())
        a.i32(len(kvs))
        for i, kv in enumerate(kvs):
            dn_row_a(a, "", "%s-%d" % (symbol, i), 0, 30.0 + 10 * i, qmax=kv / 3, pmax=1.0e6).f64(kv)
        items.append((311, bytes(a.b)))
    # An embedded catalogue is read into a collection that starts empty and grows.
    return body(items, False, capacity=capacity_for(len(items), 0), with_header_at=at)


def pipe(symbol, description, producer, family, material, lam, k, rows, price_m, flags=VISIBLE, conn=(),
         valves=False, beta=1.1):
    """(layout A record as a function of the absolute position where it begins, layout B record)."""
    typ = PIPE_TYP[family]
    temps, prmax, pmax, alfa, ro, pipes_conn, collar, pipe_flags = PIPE_DATA[family]
    heat = (8.2, 1.0, 0.27, 9.6, 1.0, 0.25)
    dn_set = (1 << len(rows)) - 1
    texts = list(conn) + [""] * (80 - len(conn))

    def conn_system(w):
        for t in texts:
            w.s(t)  # a nullable text: length 0 is nil

    def row_values(dout):
        return round(price_m * dout / 0.016, 2)

    def record_a(at):
        a = base_a(typ, flags, symbol, description, producer).s("")
        a.s(family).s(material)
        for t in temps:
            a.i32(t)
        for v in (prmax, pmax, alfa) + heat + (k,):
            a.f64(v)
        a.i32(ro).f64(lam).f64(beta).i32(pipes_conn).i32(pipes_conn).i32(collar).i16(pipe_flags)
        a.i32(dn_set)
        a.i32(len(rows))
        for dn_index, dnom, dout, dins in rows:
            a.s(pipe_row_symbol(dout, dins)).s("%s-%g" % (symbol, dout * 1000)).i8(dn_index).i32(dnom)
            a.f64(dout).f64(dins).f64(row_values(dout)).f64(0.1).f64(0.1).f64(1.0).f64(1.5).f64(2.0)
            a.f64(200.0 if family == "PEX" else EMPTY_FLOAT).f64(EMPTY_FLOAT if family == "PEX" else 6.0).i16(0)
        conn_system(a)
        for cat in ("sets", "conn", "fitt", "dzt"):
            if cat == "dzt" and valves:
                a.raw(pipe_valves(at + len(a.b)))
            else:
                a.i32(0).i32(0).i32(10)  # empty
        return bytes(a.b)

    b = base_b(typ, symbol, description, producer, flags)
    b.real48(k).i16e(ro).real48(lam).real48(beta).i32(dn_set)
    for v in heat:
        b.real48(v)
    b.i16(pipes_conn).i16e(collar).s(family)
    b.i16(len(rows)).i16(len(rows)).i16(49)
    for dn_index, dnom, dout, dins in rows:
        b.i16e(dn_index).i16e(dnom).real48(dout).real48(dins).real48(row_values(dout)).real48(0.1)
        b.real48(1.0).fixed("%s-%g" % (symbol, dout * 1000), 15)
    conn_system(b)
    return record_a, bytes(b.b)


def pipes():
    """(code, layout A record maker, layout B record, symbol) of every pipe."""
    items = []
    a, b = pipe("PEX-AL-PEX", "Rura wielowarstwowa PE-X/Al/PE-X", "RUREX", "PEX", "PE-X/Al/PE-X", 0.43, 0.000007,
                PIPE_DN["PEX"][:2], 4.20, conn=("P", "16x2", "20x2", ""), valves=True)
    items.append((301, a, b, "PEX-AL-PEX"))
    a, b = pipe("PEX-EVOH", "Rura PE-X z barierą antydyfuzyjną EVOH do ogrzewania podłogowego", "RUREX", "PEX",
                "PE-Xa", 0.35, 0.000007, PIPE_DN["PEX"], 3.10)
    items.append((301, a, b, "PEX-EVOH"))
    a, b = pipe("CU-R220", "Rura miedziana twarda R220 wg PN-EN 1057", "MIEDZPOL", "CU", "Cu-DHP", 380.0, 0.0000015,
                PIPE_DN["CU"], 9.80)
    items.append((301, a, b, "CU-R220"))
    a, b = pipe("CU-R250", "Rura miedziana półtwarda R250", "MIEDZPOL", "CU", "Cu-DHP", 380.0, 0.0000015,
                PIPE_DN["CU"][:3], 10.40, flags=VISIBLE | NEED_ORDER)
    items.append((301, a, b, "CU-R250"))
    a, b = pipe("STAL-OC", "Rura stalowa ze szwem ocynkowana wg PN-EN 10255", "RUREX", "STAL", "S195T", 58.0, 0.00015,
                PIPE_DN["STAL"], 6.50, beta=1.2)
    items.append((301, a, b, "STAL-OC"))
    return items


def pipes_file(version_name, items):
    """A layout-A catalogue file whose records are made knowing where they begin (the bodies stored inside
    a record carry absolute end positions)."""
    h = header(version_name)
    w = W()
    n = len(items)
    w.i32(n).i32(capacity_for(n)).i32(10)
    for code, make in items:
        at = len(h) + len(w.b) + 4 + 4
        record = make(at)
        w.i32(at + len(record)).i32(code).raw(record)
    return h + bytes(w.b)


def insulation():
    """An insulation item (309) of layout A: two layers, two sizes (the second marked to order)."""
    a = base_a(0, VISIBLE, "OTULINA-PE", "Otulina z pianki polietylenowej z płaszczem", "RUREX").s("")
    for v in (0.035, 0.0001, E, 0.04, 0.0002, E, E, E, E, 30.0, 950.0, E):
        a.f64(v)
    a.s("PE").s("PE-LD").s("")
    a.i32(95).i32(105).i32(-40).i32(EMPTY_INT).i16(0x0004 | 0x0010)
    a.i32(2)
    for sym, dins, g1, g2, flags in (("18x9", 0.018, 0.009, 0.0005, 0), ("22x13", 0.022, 0.013, 0.0005, 1)):
        a.s(sym).s("OTULINA-%s" % sym).f64(dins).f64(g1).f64(g2).f64(E).f64(1.9).f64(E).f64(2.0).i16(flags)
    return bytes(a.b)


# ---------------------------------------------------------------------------------------------------
# Valves and fittings. Layout A: the valve record, then (kinds with DN rows) the additional fittings and
# the DN rows, one per DN index from 0 (rows below the first DN offered are empty). Layout B: the legacy
# record, then the kind's legacy rows. Values follow the valve and row layouts, written here field by
# field.

E = EMPTY_FLOAT
STEEL_DN = [10, 15, 20, 25, 32, 40, 50, 65, 80, 100]


def preset_number(text):
    """A preset symbol as the legacy number: numeric as its value, else packed base 100, negative."""
    try:
        return float(text)
    except ValueError:
        value = 0
        for ch in reversed(text.encode("cp1250")):
            value = value * 100 + min((ch - 32) & 0xFFFF, 99)
        return -value


def kpa(pa):
    return E if pa == E else pa / 1000.0


def dzt_a(typ, symbol, desc, usage, install, dn_set, conns, pref="", material="mosiądz", flags=VISIBLE,
          producer="VALTEC", temps=(120, 130, EMPTY_INT, EMPTY_INT), pressures=(1.0, 1.6), sr="", matset="",
          picture=""):
    """The valve record of layout A (TCatDztItem)."""
    a = base_a(typ, flags, symbol, desc, producer).s(picture).s("").s("").s(sr).s(matset)
    a.i32(usage).i32(install).i32(dn_set).i8(len(conns))
    for c in conns:
        a.i8(255 if c is None else c)
    a.s(pref).s(material)
    for t in temps:
        a.i32(t)
    for p in pressures:
        a.f64(p)
    return a


def dzt_b(typ, symbol, desc, usage, dn_set, conn1, conn2, count, cu=0, pref16="", legacy="", producer="VALTEC",
          flags=VISIBLE, sr="", matset=""):
    """The valve record of layout B (legacy connection bytes, the legacy count byte)."""
    return (W().i16(typ).s(symbol).s(desc).s(producer_b(producer, flags)).s(legacy).s(sr).s(matset)
            .i32(usage).i32(dn_set).i8(conn1).i8(conn2).i8(count).i8(cu).s(pref16))


def fittings_a(entries=()):
    """The additional fittings: (symbol, pieces, DN index) entries, class 359."""
    return collection([(359, W().s(s).i8(n).i8(d).b) for s, n, d in entries], False)


def row_head_a(w, symbol="", cat="", flags=0, price=E, dpmin=E, dpmax=E, qmin=E, qmax=E):
    w.s(symbol).s(cat).i16(flags).f64(price).f64(dpmin).f64(dpmax).f64(qmin).f64(qmax)
    return w


def dn_row_a(w, symbol="", cat="", flags=0, price=E, dpmin=E, dpmax=E, qmin=E, qmax=E, key1=EMPTY_INT,
             key2=EMPTY_INT, pmin=E, pmax=E, weight=E, capacity=E):
    row_head_a(w, symbol, cat, flags, price, dpmin, dpmax, qmin, qmax)
    w.i32(key1).i32(key2).f64(pmin).f64(pmax).f64(weight).f64(capacity)
    return w


def price_list_b(w, rows):
    """The legacy list of prices and catalogue numbers that precedes the rows: (price, cat) per row."""
    w.i16(len(rows)).i16(len(rows)).i16(35)
    for price, cat in rows:
        w.real48(price).fixed(cat, 15).raw(b" " * 14)


def dn_set_of(dns):
    s = 0
    for i in dns:
        s |= 1 << i
    return s


# Thermostatic valves with presets (TCatDztRKvItem, 312): per DN a row with the Kv of each preset.
PRESETS = [("N", 0.90), ("6", 0.58), ("5", 0.39), ("4", 0.25), ("3", 0.16), ("2", 0.09), ("1", 0.05)]


def tv_valve(symbol, description, dns, kv_scale, price, straight, picture=""):
    usage = 0b111  # supply, return, supply or return
    dn_set = dn_set_of(dns)
    a = dzt_a(117, symbol, description, usage, 0, dn_set, [5, 5], "S/X" if straight else "X/X", picture=picture)
    a.raw(fittings_a())
    b = dzt_b(14, symbol, description, usage, dn_set, 1, 1, 1 if straight else 0)
    b.boolean(False)
    rows = []
    for i in range(max(dns) + 1):
        if i in dns:
            n = dns.index(i)
            dn_mm = STEEL_DN[i]
            presets = [(t, round(kv * kv_scale * (1 + 0.25 * n), 3)) for t, kv in PRESETS]
            rows.append(("DN%d" % dn_mm, "%s-%d" % (symbol, dn_mm), price + 8 * n, 0.3 + 0.1 * n, presets))
        else:
            rows.append(None)
    a.i32(len(rows))
    for r in rows:
        if r is None:
            dn_row_a(a).i32(0)
            continue
        sym, cat, pr, weight, presets = r
        dn_row_a(a, sym, cat, 0, pr, dpmax=100000.0, pmax=1.0e6, weight=weight)
        a.i32(len(presets))
        for text, kv in presets:
            row_head_a(a, text, "", 4 if text == "N" else 0, dpmax=100000.0).f64(kv)
    price_list_b(b, [(E, "") if r is None else (r[2], r[1]) for r in rows])
    for r in rows:
        if r is None:
            b.real48(E).fixed("", 15).i16(0).i16(0).i16(18)
            continue
        sym, cat, pr, weight, presets = r
        b.real48(pr).fixed(cat, 15).i16(len(presets)).i16(len(presets)).i16(18)
        for text, kv in presets:
            b.real48(preset_number(text)).real48(kv).real48(100.0)
    return bytes(a.b), bytes(b.b)


def kv_valve(symbol, description, dn, kv, price, fittings=()):
    """A ball valve (TCatDztKvItem, 311) of one DN; threads GW/GW."""
    usage, dn_set = 0b111, 1 << dn
    a = dzt_a(1, symbol, description, usage, 0b11, dn_set, [105, 105], "X/X")
    a.raw(fittings_a(fittings))
    a.i32(dn + 1)
    b = dzt_b(1, symbol, description, usage, dn_set, 4, 4, 0)
    b.i16(dn + 1).i16(dn + 1).i16(33)
    for i in range(dn + 1):
        if i == dn:
            dn_row_a(a, "DN%d" % STEEL_DN[i], "%s" % symbol, 0, price, dpmax=50000.0, qmax=kv / 4, pmax=1.6e6,
                     weight=0.2 + 0.1 * i).f64(kv)
            b.real48(kv).real48(50.0).real48(price).fixed(symbol, 15)
        else:
            dn_row_a(a).f64(E)
            b.real48(E).real48(E).real48(E).fixed("", 15)
    return bytes(a.b), bytes(b.b)


def series_records(symbol, description, typ, members, flags=VISIBLE):
    a = base_a(typ, flags, symbol, description, "VALTEC").s("")
    a.raw(collection([(304, W().s(m).b) for m in members], False))
    # Layout B keeps the legacy type codes (14 for the thermostatic valves).
    b = base_b({117: 14, 118: 78, 119: 14}.get(typ, typ), symbol, description, "VALTEC", flags)
    b.raw(collection([(304, W().s(m).b) for m in members], True))
    return bytes(a.b), bytes(b.b)


def orifice():
    bores = [3, 4, 5, 6, 7, 8]
    a = dzt_a(105, "KRYZA", "Kryza dławiąca, otwory 3-8 mm", 0x04000343, 0x67, 0, [], material="stal nierdzewna")
    a.i32(len(bores))
    for d in bores:
        row_head_a(a, "d%d" % d, "KR-%02d" % d, 0, 12.0 + d).f64(d / 1000.0)
    b = dzt_b(105, "KRYZA", "Kryza dławiąca, otwory 3-8 mm", 0x43, 0, 255, 255, 0)
    b.i16(len(bores)).i16(len(bores)).i16(6)
    for d in bores:
        b.real48(float(d))
    return bytes(a.b), bytes(b.b)


def flow_meter():
    rows = [None, (1.5, 0.03, 2.5, 185.0), (2.5, 0.05, 4.0, 240.0)]  # Qn, Qmin, Kv, price
    usage = 0b111
    a = dzt_a(11, "WODOMIERZ-MJ", "Wodomierz skrzydełkowy jednostrumieniowy", usage | 0x88200000, 0b11, 0b110,
              [105, 105], "X/X")
    a.raw(fittings_a()).i32(len(rows))
    b = dzt_b(11, "WODOMIERZ-MJ", "Wodomierz skrzydełkowy jednostrumieniowy", usage, 0b110, 4, 4, 0)
    b.boolean(True)
    price_list_b(b, [(E, "") if r is None else (r[3], "WMJ-%d" % STEEL_DN[i]) for i, r in enumerate(rows)])
    for i, r in enumerate(rows):
        if r is None:
            dn_row_a(a).f64(E).f64(E).f64(E)
            b.i16(0).i16(0).i16(18).real48(E).fixed("", 15)
            continue
        qn, qmin, kv, price = r
        cat = "WMJ-%d" % STEEL_DN[i]
        dn_row_a(a, "DN%d" % STEEL_DN[i], cat, 0, price, qmin=qmin, qmax=2 * qn, pmax=1.6e6).f64(kv).f64(E).f64(qn)
        b.i16(2).i16(2).i16(18)
        for q in (qmin, qn):
            b.real48(q).real48(q).real48(kv)
        b.real48(price).fixed(cat, 15)
    return bytes(a.b), bytes(b.b)


def pressure_regulator():
    a = dzt_a(160, "REDUKTOR-20", "Reduktor ciśnienia wody", 0x00200000 | 0b11, 0b11, 0b110, [105, 105], "X/X")
    a.raw(fittings_a()).i32(3)
    dn_row_a(a).f64(E).f64(E).f64(E).f64(E)
    for i, (kv, house, industry) in ((1, (2.4, 1.5, 2.2)), (2, (4.0, 2.5, 3.6))):
        dn_row_a(a, "DN%d" % STEEL_DN[i], "RED-%d" % STEEL_DN[i], 0, 160.0 + 40 * i, qmax=house,
                 pmax=1.6e6).f64(kv).f64(industry).f64(150000.0).f64(550000.0)
    b = dzt_b(160, "REDUKTOR-20", "Reduktor ciśnienia wody", 0b11, 0b110, 4, 4, 0)
    return bytes(a.b), bytes(b.b)


SDP_PRESETS = [("1", 5000.0, 0.4), ("2", 10000.0, 0.6), ("3", 15000.0, 0.8), ("4", 20000.0, 1.0), ("5", 25000.0, 1.2)]


def sdp_row_b(w, r):
    if r is None:
        for _ in range(7):
            w.real48(E)
        w.fixed("", 15)
        for _ in range(5):
            w.real48(E)
        return
    kvmin, kvopt, kvmax, qmin, qmax, dpmax, price, cat, coeffs = r
    w.real48(kvmin).real48(kvmax).real48(kvopt).real48(qmin).real48(qmax).real48(kpa(dpmax)).real48(price)
    w.fixed(cat, 15)
    for c in coeffs:
        w.real48(c)


def sdp_row_a(w, r, i, kv_presets=None):
    if r is None:
        dn_row_a(w)
        for _ in range(13):
            w.f64(E)
        w.i32(0)
        if kv_presets is not None:
            w.i32(0)
        return
    kvmin, kvopt, kvmax, qmin, qmax, dpmax, price, cat, coeffs = r
    dn_row_a(w, "", cat, 0, price, dpmax=dpmax, qmin=qmin, qmax=qmax)
    w.f64(kvmin).f64(kvopt).f64(kvmax)
    for c in list(coeffs) + [E] * 5:
        w.f64(c)
    w.i32(len(SDP_PRESETS))
    for text, dpst, q in SDP_PRESETS:
        # The legacy preset symbol is the number written back as text: the same digits.
        dn_row_a(w, text, "", 0, E, qmax=q).f64(dpst)
        for _ in range(5):
            w.f64(E)
    if kv_presets is not None:
        w.i32(len(kv_presets))
        for text, kv in kv_presets:
            row_head_a(w, text, "", 0, dpmax=30000.0).f64(kv)


def stabiliser(code):
    rows = [None, (1.0, 2.0, 2.5, 0.05, 0.8, 150000.0, 420.0, "ASV-15", (0.1, 0.2, 0.0, 0.0, 0.0)),
            (1.6, 3.2, 4.0, 0.08, 1.3, 150000.0, 480.0, "ASV-20", (0.15, 0.25, 0.0, 0.0, 0.0))]
    kv_presets = [("4", 2.5), ("3", 1.6), ("2", 1.0), ("1", 0.5)]
    if code == 314:
        symbol, desc, usage = "STAB-DP", "Stabilizator różnicy ciśnień z nastawą", 0x1000 | 0b10
    else:
        symbol, desc, usage = "STAB-DP-KV", "Stabilizator różnicy ciśnień z nastawą Kv", 0x0800 | 0b10
    a = dzt_a(7, symbol, desc, usage, 0b11, 0b110, [105, 105], "X/X")
    a.raw(fittings_a()).i32(len(rows))
    for i, r in enumerate(rows):
        sdp_row_a(a, r, i, kv_presets if code == 315 else None)
    b = dzt_b(7, symbol, desc, usage, 0b110, 4, 4, 0)
    b.i16(len(SDP_PRESETS)).i16(len(SDP_PRESETS)).i16(18)
    for text, dpst, q in SDP_PRESETS:
        b.real48(preset_number(text)).real48(dpst).real48(q)
    b.i16(len(rows)).i16(len(rows)).i16(87)
    for r in rows:
        sdp_row_b(b, r)
    if code == 315:
        price_list_b(b, [(E, "") if r is None else (r[6], r[7]) for r in rows])
        for r in rows:
            if r is None:
                b.real48(E).fixed("", 15).i16(0).i16(0).i16(18)
                continue
            b.real48(r[6]).fixed(r[7], 15).i16(len(kv_presets)).i16(len(kv_presets)).i16(18)
            for text, kv in kv_presets:
                b.real48(preset_number(text)).real48(kv).real48(30.0)
    return bytes(a.b), bytes(b.b)


def one_pipe_valve():
    presets = [("1", 0.35, 1.2, 2.5), ("2", 0.45, 1.6, 2.2), ("3", 0.5, 2.0, 2.0)]  # Beta, Kvb, Kvr
    a = dzt_a(66, "ZJ-15", "Zawór jednorurowy z sondą", 0x0800 | 0b111, 0, 0b10, [5, 5], "S/X")
    a.raw(fittings_a()).i32(2)
    dn_row_a(a).i32(0)
    dn_row_a(a, "DN15", "ZJ-15", 0, 96.0, dpmax=20000.0).i32(len(presets))
    for text, beta, kvb, kvr in presets:
        row_head_a(a, text, "", 0, dpmax=20000.0).f64(beta).f64(kvb).f64(kvr)
    b = dzt_b(66, "ZJ-15", "Zawór jednorurowy z sondą", 0b111, 0b10, 1, 1, 1)
    b.boolean(False)
    price_list_b(b, [(E, ""), (96.0, "ZJ-15")])
    b.real48(E).fixed("", 15).i16(0).i16(0).i16(30)
    b.real48(96.0).fixed("ZJ-15", 15).i16(len(presets)).i16(len(presets)).i16(30)
    for text, beta, kvb, kvr in presets:
        b.real48(preset_number(text)).real48(beta).real48(kvb).real48(kvr).real48(20.0)
    return bytes(a.b), bytes(b.b)


def flow_regulator():
    presets = [("1", 0.2, 0.8), ("2", 0.35, 1.2), ("3", 0.5, 1.6)]  # Qmax, Kv
    a = dzt_a(9, "RQ-20", "Regulator przepływu z nastawą", 0x00202000 | 0b11, 0b11, 0b100, [105, 105], "X/X")
    a.raw(fittings_a()).i32(3)
    dn_row_a(a).i32(0)
    dn_row_a(a).i32(0)
    dn_row_a(a, "DN20", "RQ-20", 0, 310.0).i32(len(presets))
    for text, qmax, kv in presets:
        row_head_a(a, text, "", 0, qmax=qmax).f64(kv)
    b = dzt_b(9, "RQ-20", "Regulator przepływu z nastawą", 0x2000 | 0b11, 0b100, 4, 4, 0)
    b.boolean(False)
    price_list_b(b, [(E, ""), (E, ""), (310.0, "RQ-20")])
    for _ in range(2):
        b.i16(0).i16(0).i16(18).real48(E).fixed("", 15)
    b.i16(len(presets)).i16(len(presets)).i16(18)
    for text, qmax, kv in presets:
        b.real48(preset_number(text)).real48(qmax).real48(kv)
    b.real48(310.0).fixed("RQ-20", 15)
    return bytes(a.b), bytes(b.b)


def kv_of_flow_valve():
    a = dzt_a(3, "ZKV-Q-15", "Zawór o Kv zależnym od przepływu", 0b111, 0, 0b10, [105, 105])
    a.raw(fittings_a()).i32(2)
    dn_row_a(a)
    for _ in range(7):
        a.f64(E)
    dn_row_a(a, "DN15", "ZKVQ-15", 0, 75.0, qmax=0.8)
    for c in (1.2, 0.5, E, E, E, E, E):
        a.f64(c)
    return bytes(a.b), None


def circulation_valve():
    a = dzt_a(117, "ZT-CYR-15", "Termostatyczny zawór cyrkulacyjny", 0x0800 | 0x0400 | 0b111, 0b110, 0b10,
              [105, 105])
    a.raw(fittings_a()).i32(2)
    dn_row_a(a).i32(0).f64(E).f64(E)
    xp = [("5", 0.55), ("4", 0.45), ("3", 0.33), ("2", 0.2), ("1", 0.1)]
    dn_row_a(a, "DN15", "CYR-15", 0, 140.0).i32(len(xp))
    for text, kv in xp:
        row_head_a(a, text, "").f64(kv)
    a.f64(0.25).f64(1.6)  # Kvdismin, Kvdis
    a.f64(2.0).f64(65.0).f64(70.0)  # Xpo, TdisStart, Tdis
    temps = [35.0, 45.0, 55.0, 60.0]
    a.i32(len(temps))
    for t in temps:
        a.s("").s("").i16(0).f64(E).f64(t)
    b = dzt_b(14, "ZT-CYR-15", "Termostatyczny zawór cyrkulacyjny", 0x0800 | 0x0400 | 0b111, 0b10, 4, 4, 0)
    return bytes(a.b), bytes(b.b)


def mixing_valve():
    a = dzt_a(78, "ZM-CWU-20", "Termostatyczny zawór mieszający c.w.u.", 0x00200000 | 0b11, 0b11, 0b100,
              [105, 105, 105])
    a.raw(fittings_a()).i32(3)
    dn_row_a(a).f64(E)
    dn_row_a(a).f64(E)
    dn_row_a(a, "DN20", "ZM-20", 0, 260.0, qmax=2.0).f64(1.6)
    a.f64(0.2)  # dPcwhwmax
    a.i32(2)
    for t in (35.0, 60.0):
        a.s("").s("").i16(0).f64(E).f64(t)
    # No legacy record: the legacy layout's 78 is the copper-tube elbow (118), so a mixing valve cannot
    # keep its type there.
    return bytes(a.b), None


def valves():
    """(code, record A, record B or None, symbol) of every valve item."""
    items = []
    for sym, desc, dns, scale, price, straight, picture in (
            ("ZT-15-W", "Zawór termostatyczny z nastawą wstępną, kątowy", [1], 1.0, 48.0, False, "ZAW_TERM"),
            ("ZT-15-P", "Zawór termostatyczny z nastawą wstępną, prosty", [1], 1.0, 46.0, True, ""),
            ("ZT-PRO", "Zawór termostatyczny z nastawą wstępną, DN 10-20", [0, 1, 2], 1.1, 52.0, True, "")):
        a, b = tv_valve(sym, desc, dns, scale, price, straight, picture)
        items.append((312, a, b, sym))
    a, b = series_records("SERIA-ZT-15", "Seria zaworów termostatycznych DN 15", 117, ["ZT-15-W", "ZT-15-P"])
    items.append((300, a, b, "SERIA-ZT-15"))
    for dn, kv, price in ((1, 8.5, 38.0), (2, 14.0, 52.0), (3, 23.0, 79.0)):
        sym = "ZK-%d" % STEEL_DN[dn]
        fittings = [("KOLANO-%d" % STEEL_DN[dn], 2, dn), ("USZCZELKA", 255, 255)] if dn == 2 else ()
        a, b = kv_valve(sym, "Zawór kulowy DN %d" % STEEL_DN[dn], dn, kv, price, fittings)
        items.append((311, a, b, sym))
    a, b = series_records("SERIA-ZK", "Seria zaworów kulowych DN 15-25", 1, ["ZK-15", "ZK-20", "ZK-25"])
    items.append((300, a, b, "SERIA-ZK"))
    for code, make, sym in ((310, orifice, "KRYZA"), (319, flow_meter, "WODOMIERZ-MJ"),
                            (371, pressure_regulator, "REDUKTOR-20"), (313, flow_regulator, "RQ-20"),
                            (357, one_pipe_valve, "ZJ-15"), (330, kv_of_flow_valve, "ZKV-Q-15"),
                            (352, circulation_valve, "ZT-CYR-15"), (370, mixing_valve, "ZM-CWU-20")):
        a, b = make()
        items.append((code, a, b, sym))
    for code in (314, 315):
        a, b = stabiliser(code)
        items.append((code, a, b, "STAB-DP" if code == 314 else "STAB-DP-KV"))
    return items


def material_a(typ, symbol, description, producer, roughness, ro, cw, d, flags=VISIBLE | PREDEFINIED):
    """The record every lambda and resistance material starts with: the base record with the picture
    symbol, the catalogue number, the roughness byte, AbsS, AbsT, Trans, TransS, Ref, RefFactor,
    ShadingFactor, Ro, CW and the imposed thickness D."""
    a = base_a(typ, flags, symbol, description, producer).s("")
    a.s("").i8(roughness)
    for v in (0.9, 0.9, 0.0, 0.0, 0.1, 0.0, 1.0, ro, cw, d):
        a.f64(v)
    return a


# Material groups (the material module's group lookup).
GROUP_CONCRETE, GROUP_WOOD, GROUP_DAMP_PROOF, GROUP_THERMAL, GROUP_FLOORS, GROUP_SLABS = 1, 2, 3, 6, 24, 20


def materials():
    """Homogeneous materials (class 600) of "Materialy_Lambda.mla" and one unventilated air layer (608).
    Lambdas in W/(m K) in moderately humid and in humid conditions, density kg/m3, specific heat
    kJ/(kg K), vapour permeability ug/(m h Pa), imposed thickness m (empty: the layer gives it)."""
    rows = [
        ("BETON", "Beton zwykły z kruszywa kamiennego", GROUP_CONCRETE, 1.7, 1.9, 2400, 0.84, 0.03, EMPTY_FLOAT),
        ("EPS-100", "Styropian EPS 100-038", GROUP_THERMAL, 0.038, 0.040, 20, 1.46, 0.012, EMPTY_FLOAT),
        ("EPS-200", "Styropian EPS 200-036 (podłogowy)", GROUP_THERMAL, 0.036, 0.038, 30, 1.46, 0.009, EMPTY_FLOAT),
        ("FOLIA-PE", "Folia przeciwwilgociowa PE 1 mm", GROUP_DAMP_PROOF, 0.35, 0.35, 930, 1.7, 0.00003, 0.001),
        ("JASTRYCH-ANH", "Jastrych anhydrytowy", GROUP_CONCRETE, 1.2, 1.4, 2100, 1.0, 0.035, EMPTY_FLOAT),
        ("JASTRYCH-CEM", "Jastrych cementowy", GROUP_CONCRETE, 1.0, 1.2, 2000, 0.84, 0.045, EMPTY_FLOAT),
        ("PARKIET", "Parkiet dębowy", GROUP_FLOORS, 0.22, 0.25, 700, 2.51, 0.0225, 0.022),
        ("PLYTKI-CER", "Płytki ceramiczne", GROUP_FLOORS, 1.05, 1.3, 2000, 0.92, 0.0036, 0.01),
        ("WELNA-MIN", "Wełna mineralna (płyty podłogowe)", GROUP_THERMAL, 0.035, 0.042, 150, 0.75, 0.6, EMPTY_FLOAT),
    ]
    items = []
    for sym, desc, group, lam_sw, lam_w, ro, cw, delta, d in rows:
        a = material_a(group, sym, desc, "BUDMAT", 2, ro, cw, d)
        a.f64(lam_sw).f64(lam_w).f64(delta)
        items.append((600, bytes(a.b), None, sym))
    # An air layer stores the base record only; it takes its Typ (1) whenever it is read.
    air = base_a(1, VISIBLE | PREDEFINIED, "PUSTKA-POW", "Niewentylowana warstwa powietrza", "").s("")
    items.append((608, bytes(air.b), None, "PUSTKA-POW"))
    # Catalogue order: by symbol.
    return sorted(items, key=lambda i: i[3])


def resistance_materials():
    """Non-homogeneous layers (class 601) of the user file "Warstwy_niejednorodne.mr": resistances in
    m2K/W in moderately humid and in humid conditions, diffusion resistance (m2 h Pa)/g, layer thickness
    m."""
    rows = [
        ("PLYTA-KAN-24", "Płyta kanałowa żelbetowa 24 cm", 0.18, 0.16, 180, 1440, 0.24),
        ("TERIVA-24", "Strop Teriva 24 (pustak betonowy)", 0.23, 0.21, 140, 1200, 0.24),
        ("DZ-3", "Strop DZ-3 (pustak ceramiczny)", 0.21, 0.19, 110, 1100, 0.23),
    ]
    items = []
    for sym, desc, r_sw, r_w, r_pary, ro, d in rows:
        a = material_a(GROUP_SLABS, sym, desc, "", 4, ro, 0.88, d, VISIBLE)
        a.f64(r_sw).f64(r_w).f64(r_pary)
        items.append((601, bytes(a.b), None, sym))
    # Catalogue order: by symbol.
    return sorted(items, key=lambda i: i[3])


def doc_viewer(symbol, description, producer, entries):
    a = base_a(2, VISIBLE, symbol, description, producer)
    a.i32(len(entries))
    for e in entries:
        a.raw(e.b)
    return bytes(a.b)


def doc_item(symbol, description, producer, typ=1):
    return bytes(base_a(typ, VISIBLE, symbol, description, producer).b)


def documentation():
    general = [(355, doc_item("KATALOG-OGOLNY", "Katalog ogólny produktów", "")),
               (358, doc_viewer("PORADNIK", "Poradnik projektanta instalacji c.o.", "", [
                   doc_entry("Wstęp", "poradnik.pdf", typ=1, pages="1"),
                   doc_entry("Dobór grzejników", "poradnik.pdf", typ=6, level=1, pages="12-30"),
                   doc_entry("Nastawy zaworów", "poradnik.pdf", typ=13, level=1, destination="nastawy"),
               ]))]
    per_catalogue = {
        # Valtec's list also has a named destination and the general guide by reference.
        "Producenci.cdoc": [(358, doc_viewer(p[0], p[2], p[0], [doc_entry("O firmie", "%s.pdf" % p[0].lower(), typ=4)] + (
                                [doc_entry("Kontakt", "valtec.pdf", typ=4, destination="kontakt"),
                                 doc_entry("<PORADNIK>", "", typ=EMPTY_INT)] if p[0] == "VALTEC" else [])))
                            for p in PRODUCERS[:6]],
        "Grzejniki.cdoc": [(358, doc_viewer("CZ-AL-600", "Karta katalogowa", "CALORA", [
            doc_entry("Charakterystyka cieplna", "calora_cz.pdf", typ=6, pages="3"),
            doc_entry("<KATALOG-OGOLNY>", "", typ=EMPTY_INT)]))],
        "Armatura.cdoc": [(358, doc_viewer("ZT-15-W", "Karta katalogowa", "VALTEC", [
            doc_entry("Nastawa wstępna", "valtec_zt.pdf", typ=13, pages="2"),
            doc_entry("Wewnętrzna notatka", "notatka.pdf", visible=False)]))],
        "Rury.cdoc": [(355, doc_item("PEX-EVOH", "Rury do ogrzewania podłogowego", "RUREX"))],
    }
    return general, per_catalogue



# ---------------------------------------------------------------------------------------------------
# Small PDF documents for the documentation indexes: A4 pages with a title, the page number and a coloured
# band (so a viewer's rendering can be checked by its pixels), an outline and named destinations.


def pdf_text(text):
    """A PDF text string: Latin-1 as a literal, anything else as UTF-16BE with its byte-order mark."""
    try:
        raw = text.encode("latin-1")
        return b"(" + raw.replace(b"\\", b"\\\\").replace(b"(", b"\\(").replace(b")", b"\\)") + b")"
    except UnicodeEncodeError:
        return b"<FEFF" + text.encode("utf-16-be").hex().upper().encode() + b">"


def ascii_text(text):
    """Page text in the base font: Polish letters without their marks."""
    table = str.maketrans("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ", "acelnoszzACELNOSZZ")
    return text.translate(table).encode("ascii", "replace")


# Band colours of the pages, in turn (RGB 0..1).
PDF_BANDS = [(0.85, 0.10, 0.10), (0.10, 0.60, 0.15), (0.10, 0.25, 0.85), (0.95, 0.70, 0.05)]


def make_pdf(title, page_titles, outline=(), dests=()):
    """outline: (title, page number from 1, level); dests: (name, page number)."""
    objs = {}
    n_pages = len(page_titles)
    font, pages_id, first_page = 3, 2, 4
    page_ids = [first_page + 2 * i for i in range(n_pages)]
    next_id = first_page + 2 * n_pages
    objs[font] = b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"
    for i, page_title in enumerate(page_titles):
        r, g, b = PDF_BANDS[i % len(PDF_BANDS)]
        content = (b"%.2f %.2f %.2f rg 0 700 595 60 re f\n" % (r, g, b) +
                   b"BT /F1 20 Tf 56 780 Td (" + ascii_text(title) + b") Tj ET\n" +
                   b"BT /F1 16 Tf 56 660 Td (" + ascii_text(page_title) + b") Tj ET\n" +
                   b"BT /F1 12 Tf 280 40 Td (Strona %d z %d) Tj ET\n" % (i + 1, n_pages))
        objs[page_ids[i]] = (b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >>"
                             b" /Contents %d 0 R >>" % (page_ids[i] + 1))
        objs[page_ids[i] + 1] = b"<< /Length %d >>\nstream\n" % len(content) + content + b"endstream"
    objs[pages_id] = b"<< /Type /Pages /Kids [" + b" ".join(b"%d 0 R" % p for p in page_ids) + b"] /Count %d >>" % n_pages
    catalog = b"<< /Type /Catalog /Pages 2 0 R"
    if dests:
        dests_id = next_id
        next_id += 1
        objs[dests_id] = b"<< " + b" ".join(b"/%s [%d 0 R /XYZ 0 842 0]" % (name.encode(), page_ids[page - 1])
                                            for name, page in dests) + b" >>"
        catalog += b" /Dests %d 0 R" % dests_id
    if outline:
        root = next_id
        ids = list(range(root + 1, root + 1 + len(outline)))
        next_id = root + 1 + len(outline)
        parents, children = {}, {root: []}
        stack = [(-1, root)]
        for k, (text, page, level) in enumerate(outline):
            while stack[-1][0] >= level:
                stack.pop()
            parents[ids[k]] = stack[-1][1]
            children.setdefault(stack[-1][1], []).append(ids[k])
            children.setdefault(ids[k], [])
            stack.append((level, ids[k]))

        def links(node):
            kids = children[node]
            return b" /First %d 0 R /Last %d 0 R /Count %d" % (kids[0], kids[-1], len(kids)) if kids else b""

        objs[root] = b"<< /Type /Outlines" + links(root) + b" >>"
        for k, (text, page, level) in enumerate(outline):
            me = ids[k]
            sib = children[parents[me]]
            at = sib.index(me)
            d = b"<< /Title " + pdf_text(text) + b" /Parent %d 0 R" % parents[me]
            if at > 0:
                d += b" /Prev %d 0 R" % sib[at - 1]
            if at + 1 < len(sib):
                d += b" /Next %d 0 R" % sib[at + 1]
            d += links(me)
            d += (b" /Dest (" + page.encode() + b")") if isinstance(page, str) else (b" /Dest [%d 0 R /XYZ 0 842 0]" % page_ids[page - 1])
            objs[me] = d + b" >>"
        catalog += b" /Outlines %d 0 R /PageMode /UseOutlines" % root
    objs[1] = catalog + b" >>"
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = {}
    for oid in sorted(objs):
        offsets[oid] = len(out)
        out += b"%d 0 obj\n" % oid + objs[oid] + b"\nendobj\n"
    size = max(objs) + 1
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % size
    for oid in range(1, size):
        out += b"%010d 00000 n \n" % offsets[oid] if oid in offsets else b"0000000000 65535 f \n"
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (size, xref)
    return bytes(out)


def documents():
    """File name -> PDF bytes of the documents the documentation indexes name."""
    chapters = ["Wstęp", "Obliczenia strat ciepła", "Dobór grzejników", "Nastawy zaworów", "Ogrzewanie podłogowe"]
    guide_pages = ["%s, str. %d" % (chapters[min(i // 8, 4)], i + 1) for i in range(40)]
    docs = {"poradnik.pdf": make_pdf("Poradnik projektanta instalacji c.o.", guide_pages,
                                     outline=[("Wstęp", 1, 0), ("Obliczenia strat ciepła", 9, 0),
                                              ("Dobór grzejników", 12, 0), ("Grzejniki płytowe", 14, 1),
                                              ("Grzejniki członowe", 20, 1), ("Nastawy zaworów", "nastawy", 0),
                                              ("Ogrzewanie podłogowe", 33, 0)],
                                     dests=[("nastawy", 25), ("podlogowe", 33)]),
            "calora_cz.pdf": make_pdf("Calora CZ-AL - karta katalogowa", ["Opis", "Wymiary", "Moc cieplna", "Montaż"],
                                      outline=[("Opis", 1, 0), ("Moc cieplna", 3, 0)], dests=[("moc", 3)]),
            "valtec_zt.pdf": make_pdf("Valtec ZT - zawory termostatyczne", ["Opis", "Nastawa wstępna", "Wymiary"],
                                      outline=[("Opis", 1, 0), ("Nastawa wstępna", "nastawa", 0)],
                                      dests=[("nastawa", 2)]),
            "notatka.pdf": make_pdf("Notatka wewnętrzna", ["Notatka"])}
    for p in PRODUCERS[:6]:
        docs["%s.pdf" % p[0].lower()] = make_pdf(p[2], ["O firmie", "Kontakt"],
                                                 outline=[("O firmie", 1, 0), ("Kontakt", 2, 0)], dests=[("kontakt", 2)])
    return docs

# ---------------------------------------------------------------------------------------------------
# The engine's own classes (fixtures for the program's tests)


def engine_items():
    """(code, record A, record B) of every engine class."""
    out = []
    out.append((355, bytes(base_a(1, VISIBLE, "AB", "x", "").b), bytes(base_b(1, "AB", "x", "").b)))
    out.append((387, bytes(base_a(255, 0, "STARY", "", "NOWY").i32(0).b), bytes(base_b(255, "STARY", "", "NOWY", 0).b)))
    viewer_a = base_a(2, VISIBLE | NEED_ORDER, "DOK", "Dokumentacja", "FIRMA", "Dok.")
    viewer_a.i32(2).raw(doc_entry("Opis", "opis.pdf", typ=1).b).raw(doc_entry("<AB>", "", level=1).b)
    out.append((358, bytes(viewer_a.b), bytes(base_b(2, "DOK", "Dokumentacja", "FIRMA", VISIBLE | NEED_ORDER).b)))
    # A variable is a TSDCatItem: no producer.
    var_a = W().i16(0).i32(VISIBLE).s("TZ").s("Temperatura zasilania").s("tz").f64(55.0).boolean(True).boolean(False)
    var_b = W().i16(0).s("TZ").s("Temperatura zasilania").short("tz").f64(55.0).boolean(True).boolean(False)
    out.append((329, bytes(var_a.b), bytes(var_b.b)))
    return out


def var_cat_stream(layout16):
    """A variable catalogue stored inside a stream: the body, then MaxSymbolSize, NumFp, MinValue, MaxValue."""
    items = [(329, W().i16(0).i32(VISIBLE).s(s).s(d).s(t).f64(v).boolean(False).boolean(False).b if not layout16 else
              W().i16(0).s(s).s(d).short(t).f64(v).boolean(False).boolean(False).b)
             for s, d, t, v in (("TZ", "zasilanie", "tz", 55.0), ("TP", "powrót", "", 45.0))]
    # An embedded body is read into a collection that starts empty and grows.
    w = W().raw(body([(c, bytes(r)) for c, r in items], layout16, capacity=capacity_for(len(items), 0)))
    w.i8(8).i8(3)
    if layout16:
        w.real48(-30.0).real48(70.5)
    else:
        w.f64(-30.0).f64(70.5)
    return bytes(w.b)


# ---------------------------------------------------------------------------------------------------
# System blocks ("System.sbl") and the drawing-correction programmes ("Programy_Korekcji_Rysunkow.pkr")
#
# A block (code 817), version "SYSBLOCK1.50": the item base (Int16 Typ, Int32 flags, symbol, description,
# producer), byte PictureKind, Int32 Reserved1, Reserved2, BlockFlags, Extents (Left, Top, Right, Bottom),
# DefaulLayerId, the drawing, then the relative insertion points and the connection points (sorted
# collections: count, limit, delta 10, framed points, duplicates byte 1, spare byte 0) and the mirror and
# rotation points (collection: count, limit, delta 10, framed points). The drawing is written as a block
# writes it: objects numbered from 0 in layer order, limits 32000, named after the block.

VER_BLOCKS = "SYSBLOCK1.50"
VER_RIPPROG = "H2ORIPPR1.00"
EMPTY_DRAW_INT = EMPTY_INT
BF_DRAW_BY_LAYER, BF_SYSTEM, BF_PREC, BF_MIRROR_V, BF_MIRROR_H = 2, 4, 8, 16, 32
BF_SMOOTH, BF_GRAYED, BF_DIAGRAM, BF_PLAN = 64, 128, 256, 512
CODE_LINE, CODE_TEXT, CODE_CONN, CODE_REL = 701, 715, 724, 723
CODE_MIRROR_H, CODE_MIRROR_V, CODE_ROTATE = 728, 729, 730


def obj_base(number, x, y):
    """Int32 Number, Int16 Style (none), Int32 X, Int32 Y, Int16 Reserved, Boolean own attributes."""
    return W().i32(number).i16(0xFFFF).i32(x).i32(y).i16(0).boolean(False)


def line_obj(number, x1, y1, x2, y2):
    return CODE_LINE, bytes(obj_base(number, x1, y1).i32(x2 - x1).i32(y2 - y1).b), (x1, y1, x2, y2)


def text_obj(number, x, y, text, ident, dx, dy):
    """A text object: the line record (its box), Filled, "\x01id\x01text", Framed, flags (horizontal, left),
    Filled again."""
    w = obj_base(number, x, y).i32(dx).i32(dy).boolean(False).s("\x01" + ident + "\x01" + text)
    return CODE_TEXT, bytes(w.boolean(False).i8(2 | 16).boolean(False).b), (x, y, x + dx, y + dy)


def ref_point(code, number, x, y, order=EMPTY_INT, related_class=-1, options=3):
    """A reference point: the object base; connection and relative points add LayerId, RelatedClass,
    ObjectType, PointId, ConnPointsGroup, Order, RotAngleRad (float64) and Options."""
    w = obj_base(number, x, y)
    if code in (CODE_CONN, CODE_REL):
        w.i32(-1).i32(related_class).i32(EMPTY_INT).i32(EMPTY_INT).i32(EMPTY_INT).i32(order).f64(0.0).i32(options)
    return code, bytes(w.b)


def draw_layer(layer_id, order, objects, name="", edit_options=4062, pen_color=0, flags=1 | 4 | 0x20):
    w = W().i32(layer_id)
    if layer_id < 0:
        w.s(name)
    w.i32(order).s("Arial").i32(10).i8(0).i8(238).i16(edit_options)
    w.i32(pen_color).i32(0xFFFFFF).i32(1).i8(0).i8(0).i16(flags)
    if flags & 0x20:
        w.i32(len(objects)).i32(max(50, len(objects))).i32(10)
        for code, rec in objects:
            w.i32(code).raw(rec)
        w.i8(1).i8(0)
    return bytes(w.b)


def block_drawing(name, objects):
    w = W().s(name).i8(0).i32(0).i32(32000).i32(32000).i32(0).i32(len(objects) - 1).i32(0).i32(0).i32(-1)
    w.raw(draw_layer(-1, 0, [], "L", 4063)).raw(draw_layer(-1, 0, [], "G", 4063, 0x808080))
    w.i32(1).i32(0).i32(0).raw(draw_layer(0, 0, objects))
    return bytes(w.b)


def point_list(points, is_sorted):
    w = W().i32(len(points)).i32(max(2, len(points))).i32(10)
    for code, rec in points:
        w.i32(code).raw(rec)
    if is_sorted:
        w.i8(1).i8(0)
    return bytes(w.b)


def block(symbol, description, shapes, flags=BF_DIAGRAM, conn=(), rel=(), ctrl=(), typ=0, item_flags=VISIBLE):
    """shapes: (code, record, box) of the drawing in block coordinates (the insertion point at 0, 0)."""
    boxes = [b for _c, _r, b in shapes]
    ext = (min(min(b[0], b[2]) for b in boxes), min(min(b[1], b[3]) for b in boxes),
           max(max(b[0], b[2]) for b in boxes), max(max(b[1], b[3]) for b in boxes)) if boxes else (0, 0, 1, 1)
    w = base_a(typ, item_flags, symbol, description, "").i8(0).i32(0).i32(0).i32(flags)
    for v in ext:
        w.i32(v)
    w.i32(-1).raw(block_drawing(symbol, [(c, r) for c, r, _b in shapes]))
    w.raw(point_list(list(rel), True)).raw(point_list(list(conn), True)).raw(point_list(list(ctrl), False))
    return 817, bytes(w.b)


def lines(*segments):
    return [line_obj(i, *seg) for i, seg in enumerate(segments)]


def system_blocks():
    out = []
    # The blocks drawn for the reference points of a block's own drawing, and the scaling markers.
    marks = {
        "INSERTIONPOINT": [(-6, 0, 6, 0), (0, -6, 0, 6), (-3, -3, 3, -3), (3, -3, 3, 3), (3, 3, -3, 3), (-3, 3, -3, -3)],
        "CONNECTIONPOINT": [(-4, -4, 4, 4), (-4, 4, 4, -4), (-4, -4, 4, -4), (4, -4, 4, 4), (4, 4, -4, 4), (-4, 4, -4, -4)],
        "RELATIVEINSERTIONPOINT": [(-5, 0, 5, 0), (0, -5, 0, 5), (-5, -5, 5, 5)],
        "MIRRORHPOINT": [(-6, 0, 6, 0), (-3, -3, 0, -6), (0, -6, 3, -3), (-3, 3, 0, 6), (0, 6, 3, 3)],
        "MIRRORVPOINT": [(0, -6, 0, 6), (-3, -3, -6, 0), (-6, 0, -3, 3), (3, -3, 6, 0), (6, 0, 3, 3)],
        "ROTATEPOINT": [(-5, -2, -2, -5), (-2, -5, 2, -5), (2, -5, 5, -2), (5, -2, 5, 2), (5, 2, 2, 5), (2, 5, 6, 5)],
        "HALIGN": [(-20, 0, 20, 0), (-20, -3, -20, 3), (20, -3, 20, 3)],
        "VALIGN": [(0, -20, 0, 20), (-3, -20, 3, -20), (-3, 20, 3, 20)],
        "SCALE": [(0, 0, 100, 0), (0, -4, 0, 4), (50, -2, 50, 2)],
        "SCALEEND": [(-4, -4, 0, 0), (0, 0, -4, 4)],
        "NOBlOCK": [(-10, -10, 10, 10), (-10, 10, 10, -10), (-10, -10, 10, -10), (10, -10, 10, 10), (10, 10, -10, 10),
                    (-10, 10, -10, -10)],
    }
    for symbol, segs in marks.items():
        out.append(block(symbol, "Blok systemowy", lines(*segs), BF_DIAGRAM | BF_SYSTEM, item_flags=VISIBLE | PREDEFINIED))

    # The underfloor printout: a room row and the result rows with and without the border zone, each a
    # frame with the texts the printout fills from the fields named by their identifiers.
    def printout(symbol, description, width, height, fields):
        shapes = lines((0, 0, width, 0), (width, 0, width, height), (width, height, 0, height), (0, height, 0, 0))
        step = width // len(fields)
        for i, (ident, text) in enumerate(fields):
            if i:
                shapes.append(line_obj(len(shapes), i * step, 0, i * step, height))
            shapes.append(text_obj(len(shapes), i * step + 2, 2, text, ident, step - 4, height - 4))
        return block(symbol, description, shapes, BF_DIAGRAM | BF_SYSTEM, item_flags=VISIBLE | PREDEFINIED)

    out.append(printout("GP_RES_ROOM", "Wydruk ogrzewania podłogowego - pomieszczenie", 400, 20,
                        [("PF_RoomSymbol", "Pomieszczenie"), ("PF_RoomDescription", "Opis"), ("PF_Symbol", "Konstrukcja")]))
    out.append(printout("GP_RES", "Wydruk ogrzewania podłogowego - wyniki", 400, 40,
                        [("PF_Ts", "tz"), ("PF_Qo", "Q"), ("PF_B", "a")]))
    out.append(printout("GP_RES_B", "Wydruk ogrzewania podłogowego - wyniki ze strefą brzegową", 400, 60,
                        [("PF_Ts", "tz"), ("PF_Qo", "Q"), ("PF_B", "a"), ("PF_Bb", "aB")]))
    out.append(printout("GP_RES_RZUT", "Wydruk ogrzewania podłogowego - rzut", 400, 120,
                        [("PF_L", "L"), ("PF_F", "F")]))
    out.append(printout("GP_RES_RZUT_B", "Wydruk ogrzewania podłogowego - rzut ze strefą brzegową", 400, 140,
                        [("PF_L", "L"), ("PF_F", "F"), ("PF_Fb", "FB")]))

    out += [valve_block(*v) for v in VALVE_SYMBOLS]
    return out


# Valve symbols for the valve catalogue's pictures: a bow tie between two pipe ends, with the
# connection points at the ends (for pipes, kind 5), a rotation point and both mirror variants.
VALVE_SYMBOLS = [
    ("ZAW_KUL", "Zawór kulowy", [(0, -5, 0, -10), (-4, -10, 4, -10)]),
    ("ZAW_TERM", "Zawór termostatyczny", [(0, -5, 0, -12), (-4, -12, 4, -12), (-4, -16, 4, -16), (-4, -16, -4, -12),
                                          (4, -16, 4, -12)]),
    ("ZAW_ZWR", "Zawór zwrotny", [(-4, 0, 4, 0)]),
    ("ZAW_REG", "Zawór regulacyjny", [(-8, -10, 8, 10)]),
]


def valve_block(symbol, description, extra):
    shapes = lines((-10, -5, 10, 5), (10, 5, 10, -5), (10, -5, -10, 5), (-10, 5, -10, -5), *extra)
    conn = [ref_point(CODE_CONN, 0, -10, 0, order=1, related_class=5, options=259),
            ref_point(CODE_CONN, 0, 10, 0, order=2, related_class=5, options=259)]
    rel = [ref_point(CODE_REL, 0, 0, -12, order=1, options=3 | 64)]
    ctrl = [ref_point(CODE_ROTATE, 0, 0, -15), ref_point(CODE_MIRROR_V, 0, 8, 0), ref_point(CODE_MIRROR_H, 0, 0, 8)]
    flags = BF_DIAGRAM | BF_PLAN | BF_MIRROR_V | BF_MIRROR_H | BF_SMOOTH | BF_DRAW_BY_LAYER
    return block(symbol, description, shapes, flags, conn, rel, ctrl)


def valve_blocks():
    """"Armatura.sbl": the valve symbols as pictures, and the blocks of two valve types named after the
    types' text codes (a thermostatic valve "ZAWTERM", a ball valve "ZKUL")."""
    out = [valve_block(*v) for v in VALVE_SYMBOLS]
    out.append(valve_block("ZAWTERM", "Zawór termostatyczny", VALVE_SYMBOLS[1][2]))
    out.append(valve_block("ZKUL", "Zawór kulowy", VALVE_SYMBOLS[0][2]))
    return out


def correction_programmes():
    """Drawing-correction programmes: plain items (code 355) with the item base only."""
    rows = [("KOR_LINIE", "Pogrubienie linii rur"), ("KOR_TEKSTY", "Wyrównanie opisów"),
            ("KOR_WARSTWY", "Porządkowanie warstw")]
    return [(355, bytes(base_a(1, VISIBLE, s, d, "").b)) for s, d in rows]


# ---------------------------------------------------------------------------------------------------


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def make_catalogues(out):
    prods = [(308, producer_a(p), producer_b16(p)) for p in PRODUCERS]
    write(os.path.join(out, "Produc.pro"), catalogue_file(VER_PRODUCERS_INDEX, [(c, bytes(b.b)) for c, a, b in prods], True))
    write(os.path.join(out, "Producenci.pro"), catalogue_file(VER_PRODUCERS, [(c, bytes(a.b)) for c, a, b in prods], False))

    rads = radiators()
    # The index is spread over two files: panels in the second one.
    first = [(c, b) for c, a, b, s in rads if not s.startswith(("P", "SERIA"))]
    second = [(c, b) for c, a, b, s in rads if s.startswith(("P", "SERIA"))]
    write(os.path.join(out, "grzejnik.grz"), catalogue_file(VER_RADIATORS_INDEX, first, True))
    write(os.path.join(out, "grzejni2.grz"), catalogue_file(VER_RADIATORS_INDEX, second, True))
    write(os.path.join(out, "Grzejniki.rad"), catalogue_file(VER_RADIATORS, [(c, a) for c, a, b, s in rads], False))

    vals = valves()
    write(os.path.join(out, "Global.dzt"), catalogue_file(VER_VALVES_INDEX, [(c, b) for c, a, b, s in vals if b], True))
    write(os.path.join(out, "Armatura.dzt"), catalogue_file(VER_VALVES, [(c, a) for c, a, b, s in vals], False))

    ps = pipes()
    write(os.path.join(out, "Rury.rur"), catalogue_file(VER_PIPES_INDEX, [(c, b) for c, a, b, s in ps], True))
    write(os.path.join(out, "Rury.pipe"), pipes_file(VER_PIPES, [(c, a) for c, a, b, s in ps]))

    write(os.path.join(out, "Materialy_Lambda.mla"),
          catalogue_file(VER_MATERIALS, [(c, a) for c, a, b, s in materials()], False))
    write(os.path.join(out, "Warstwy_niejednorodne.mr"),
          catalogue_file(VER_MATERIALS_R, [(c, a) for c, a, b, s in resistance_materials()], False))

    general, per_catalogue = documentation()
    doc_dir = os.path.join(out, "Documentation")
    write(os.path.join(doc_dir, "Dokumentacja.cdoc"), catalogue_file(VER_DOC, general, False))
    for name, items in per_catalogue.items():
        write(os.path.join(doc_dir, name), catalogue_file(VER_DOC, items, False))
    for name, data in documents().items():
        write(os.path.join(doc_dir, name), data)

    write(os.path.join(out, "System.sbl"), catalogue_file(VER_BLOCKS, system_blocks(), False))
    write(os.path.join(out, "Armatura.sbl"), catalogue_file(VER_BLOCKS, valve_blocks(), False))
    write(os.path.join(out, "Programy_Korekcji_Rysunkow.pkr"), catalogue_file(VER_RIPPROG, correction_programmes(), False))


def make_fixtures(out):
    items = engine_items()
    write(os.path.join(out, "engine-a.cat"), catalogue_file(VER_DOC, [(c, a) for c, a, b in items], False))
    write(os.path.join(out, "engine-b.cat"), catalogue_file(VER_DOC, [(c, b) for c, a, b in items], True))
    # Symbols and series members are not catalogue items: a plain collection of each layout.
    symbols = [(356, W().s("SYM").b), (304, W().s("CZ-1").b)]
    write(os.path.join(out, "symbols-a.bin"), collection(symbols, False))
    write(os.path.join(out, "symbols-b.bin"), collection(symbols, True))
    write(os.path.join(out, "varcat-a.bin"), var_cat_stream(False))
    write(os.path.join(out, "varcat-b.bin"), var_cat_stream(True))
    write(os.path.join(out, "insulation-a.cat"), catalogue_file(VER_PIPES, [(309, insulation())], False))
    # Real48 reference values: 8 bytes of the double, then the 6-byte real.
    values = [0.0, 1.0, -1.0, 0.5, 2.5, 0.1, 1e-3, 12345.678, -1e17, 1e30, 2.0 ** -128, 3.0 * 2.0 ** -130]
    write(os.path.join(out, "real48.bin"), b"".join(struct.pack("<d", v) + real48(v) for v in values))


def read_catalogue(path):
    """The (version name, [(code, symbol, description, producer)]) of a layout-A catalogue file, read
    from the layouts above; each record is framed by its end position, so only the item base is parsed."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 122 or data[:12] != b"QVFILEVERINF":
        raise ValueError("not a catalogue file")
    version = data[12:24].decode("latin-1")
    count, _capacity, _delta = struct.unpack_from("<iii", data, 110)
    at, items = 122, []

    def string(pos):
        n = struct.unpack_from("<H", data, pos)[0]
        return data[pos + 2:pos + 2 + n].decode("cp1250"), pos + 2 + n

    for _ in range(count):
        end, code = struct.unpack_from("<ii", data, at)
        if not at + 8 <= end <= len(data):
            raise ValueError("damaged item at %d" % at)
        pos = at + 8 + 2 + 4  # Typ, flags
        symbol, pos = string(pos)
        description, pos = string(pos)
        producer, pos = string(pos)
        items.append((code, symbol.split("\t")[0], description, producer))
        at = end
    return version, items


class R:
    """Little-endian reader of the primitives W writes."""

    def __init__(self, data, at, end):
        self.data, self.at, self.end = data, at, end

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.at + size > self.end:
            raise ValueError("record ends at %d, read past it at %d" % (self.end, self.at))
        v = struct.unpack_from(fmt, self.data, self.at)[0]
        self.at += size
        return v

    def i8(self):
        return self.take("<B")

    def i16(self):
        return self.take("<H")

    def i32(self):
        return self.take("<i")

    def f64(self):
        return self.take("<d")

    def s(self):
        n = self.i16()
        if self.at + n > self.end:
            raise ValueError("string past the record's end at %d" % self.at)
        text = self.data[self.at:self.at + n].decode("cp1250")
        self.at += n
        return text

    def skip_f64(self, n):
        for _ in range(n):
            self.f64()


def number(v):
    return "-" if v == EMPTY_FLOAT else repr(v)


def read_pipe_rows(r, symbol, out):
    """A pipe record after its item base, as pipe() writes it: the pipe's physical values, then a line per
    DN row (index, symbol, catalogue number, DN series index, Dnom, Dout, Dins)."""
    r.s()  # picture symbol
    r.s()  # family
    r.s()  # material
    for _ in range(4):
        r.i32()
    r.skip_f64(9)  # PRmax, Pmax, Alfa, the six heat values
    k = r.f64()
    ro = r.i32()
    lam = r.f64()
    r.f64()  # BetaConn
    r.i32(), r.i32(), r.i32(), r.i16()
    r.i32()  # DN set
    out.append("pipe\t%s\tk=%s\tro=%d\tlambda=%s" % (symbol, number(k), ro, number(lam)))
    for i in range(r.i32()):
        sym, cat, dng, dnom = r.s(), r.s(), r.i8(), r.i32()
        dout, dins = r.f64(), r.f64()
        r.skip_f64(8)
        r.i16()
        out.append("row\t%s\t%d\t%s\t%s\t%d\t%d\t%s\t%s" % (symbol, i, sym, cat, dng, dnom, number(dout), number(dins)))
    for _ in range(80):
        r.s()  # the connection system's texts
    for _ in range(4):  # the embedded catalogues, each item framed by its end position
        count = r.i32()
        r.i32(), r.i32()
        for _ in range(count):
            end = r.i32()
            if not r.at < end <= r.end:
                raise ValueError("damaged embedded item at %d" % r.at)
            r.at = end


def read_preset_rows(r, symbol, out):
    """A valve with presets after its item base, as tv_valve() writes it: a line per DN row (index, symbol,
    catalogue number), then a line per preset of the row (row, preset symbol, Kv)."""
    for _ in range(5):
        r.s()  # picture, block symbols, symmetric item, material set
    r.i32(), r.i32(), r.i32()
    for _ in range(r.i8()):
        r.i8()
    r.s(), r.s()
    for _ in range(4):
        r.i32()
    r.skip_f64(2)
    count = r.i32()
    r.i32(), r.i32()
    for _ in range(count):  # additional fittings
        r.i32(), r.s(), r.i8(), r.i8()
    for i in range(r.i32()):
        sym, cat = r.s(), r.s()
        r.i16()
        r.skip_f64(5)
        r.i32(), r.i32()
        r.skip_f64(4)
        out.append("dnrow\t%s\t%d\t%s\t%s" % (symbol, i, sym, cat))
        for _ in range(r.i32()):
            text, _cat = r.s(), r.s()
            r.i16()
            r.skip_f64(5)
            out.append("preset\t%s\t%d\t%s\t%s" % (symbol, i, text, number(r.f64())))


def read_rows(path):
    """The lines of read_pipe_rows and read_preset_rows for every pipe and valve with presets of a
    layout-A catalogue file; a record whose fields run past its end position is an error."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 122 or data[:12] != b"QVFILEVERINF":
        raise ValueError("not a catalogue file")
    count = struct.unpack_from("<i", data, 110)[0]
    at, out = 122, []
    for _ in range(count):
        end, code = struct.unpack_from("<ii", data, at)
        if not at + 8 <= end <= len(data):
            raise ValueError("damaged item at %d" % at)
        r = R(data, at + 8, end)
        r.i16(), r.i32()
        symbol = r.s().split("\t")[0]
        r.s(), r.s()
        if code in (301, 312):
            (read_pipe_rows if code == 301 else read_preset_rows)(r, symbol, out)
            if r.at != end:
                raise ValueError("%s: %d bytes left in its record" % (symbol, end - r.at))
        at = end
    return out


def main(argv):
    if len(argv) == 3 and argv[1] == "--rows":
        for line in read_rows(argv[2]):
            sys.stdout.write(line + "\n")
    elif len(argv) == 3 and argv[1] == "--read":
        version, items = read_catalogue(argv[2])
        sys.stdout.write("version %s\n" % version)
        for code, symbol, description, producer in items:
            sys.stdout.write("%d\t%s\t%s\t%s\n" % (code, symbol, description, producer))
    elif len(argv) == 3 and argv[1] == "--fixtures":
        make_fixtures(argv[2])
    elif len(argv) == 2 and not argv[1].startswith("-"):
        make_catalogues(argv[1])
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
