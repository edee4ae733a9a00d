#!/usr/bin/env python3
"""Underfloor construction records written from their layouts, independently of the server's writers.

    make_ufrad_fixtures.py <outdir>

writes
  ufrad-a.hex          one construction, layout A (the item record: base record, record value stream,
                       top and bottom layers), hex, 32 bytes a line;
  ufrad-b.hex          the same construction in layout B (the host's layout), hex;
  calcufrad-block.bin  the CalcUFRad data block: the construction in layout B followed by a layout-B
                       collection of the lambda materials its layers name;
  calcufrad-sample.bin the same block for the sample catalogues (tools/make_sample_catalogs.py): the
                       pipe "PEX-EVOH" with its first nominal diameter 10 (16 x 2 mm).

Standard library only; deterministic. Tiles 0.01 m (lambda 1.0) on cement screed 0.065 m (1.2) above the
pipes, EPS 0.05 m (0.04) on a slab 0.15 m (1.7) below, pipe "PE-X 16X2", between storeys.
"""
import math
import pathlib
import struct
import sys

EMPTY_INT16 = 0x8000


def real48(v):
    """The 6-byte real: exponent byte (bias 129), 39-bit fraction, sign in the top bit."""
    if v == 0:
        return bytes(6)
    sign = 0x80 if v < 0 else 0
    m, e = math.frexp(abs(v))  # abs(v) = m * 2**e, 0.5 <= m < 1
    exp = e - 1
    frac = (m * 2 - 1) * 2 ** 39
    f = int(math.floor(frac + 0.5))  # halves away from zero (frac >= 0)
    if f == 2 ** 39:
        f = 0
        exp += 1
    b = (f & 0x7FFFFFFFFF).to_bytes(5, 'little')
    return bytes([exp + 129]) + b[:4] + bytes([b[4] | sign])


def s16(text):
    data = text.encode('cp1250')
    return struct.pack('<H', len(data)) + data


def s8(text):
    data = text.encode('cp1250')
    assert len(data) < 256
    return bytes([len(data)]) + data


def i16(v):
    return struct.pack('<h', v) if v != EMPTY_INT16 else struct.pack('<H', EMPTY_INT16)


def i32(v):
    return struct.pack('<i', v)


def f64(v):
    return struct.pack('<d', v)


# ---- the construction ----
ITEM = dict(
    typ=100, flags=0x1 | 0x2,  # Visible, NeedOrder
    symbol='GP-STROP-16', description='Podłoga grzejna na stropie, płytki', producer='ZAŁDRIX',
    picture='', cat_symbol='UF/16/01', pipe='PE-X 16X2', location=0, hum_cond=0,
    bmin=0.1, bmax=0.3, for_bmax='0,1*3', bstep=0.05, lmax=100.0, dnmin=16, dnmax=16, for_dnmax='',
    calc_method=0, en_type=0, enl=0.0, enswl=0.0, enlambdawl=0.0,
)
TOP = [('PŁYTKI', '0.01', 0.01, ''), ('JASTRYCH CEM', '0.065', 0.065, 'z rurkami')]
BOTTOM = [('EPS 100', '0.05', 0.05, ''), ('STROP', '0.15', 0.15, '')]
MATERIALS = [  # symbol, description, lambda (both humidity conditions), density
    ('PŁYTKI', 'Płytki ceramiczne', 1.0, 2000.0),
    ('JASTRYCH CEM', 'Jastrych cementowy', 1.2, 2000.0),
    ('EPS 100', 'Styropian EPS 100', 0.04, 20.0),
    ('STROP', 'Strop żelbetowy', 1.7, 2500.0),
]

TAG_STRING, TAG_INTEGER, TAG_BOOLEAN, TAG_FLOAT, TAG_LOOKUP = 1, 3, 6, 7, 11
LAYER_CODE, COLLECTION_DELTA, LAMBDA_MATERIAL_CODE = 604, 10, 600


def record_values(it):
    """The item record as a record value stream: Int32 count, then name, tag and value per field."""
    def text(v):
        return bytes([TAG_STRING]) + s16(v)

    def boolean(v):
        return bytes([TAG_BOOLEAN, 1 if v else 0])

    def lookup(v):
        return bytes([TAG_LOOKUP]) + i32(v)

    def number(v, formula=''):
        return text(formula) if formula else bytes([TAG_FLOAT]) + f64(v)

    def integer(v, formula=''):
        return text(formula) if formula else bytes([TAG_INTEGER]) + i32(v)

    fields = [
        ('PF_Symbol', text(it['symbol'])), ('PF_Description', text(it['description'])),
        ('PF_Producer', text(it['producer'])), ('PF_Typ', lookup(it['typ'])),
        ('PF_CatSymbol', text(it['cat_symbol'])), ('PF_NeedOrder', boolean(it['flags'] & 2)),
        ('PF_Removed', boolean(it['flags'] & 4)), ('PF_Visible', boolean(it['flags'] & 1)),
        ('PF_Predefinied', boolean(it['flags'] & 8)), ('PF_PipeSymbol', text(it['pipe'])),
        ('PF_Location', lookup(it['location'])), ('PF_Bmin', number(it['bmin'])),
        ('PF_Bmax', number(it['bmax'], it['for_bmax'])), ('PF_ENL', number(it['enl'])),
        ('PF_ENSWL', number(it['enswl'])), ('PF_ENLambdaWL', number(it['enlambdawl'])),
        ('PF_Bstep', number(it['bstep'])), ('PF_Lmax', number(it['lmax'])),
        ('PF_Dnmin', integer(it['dnmin'])), ('PF_Dnmax', integer(it['dnmax'], it['for_dnmax'])),
        ('PF_HumCond', lookup(it['hum_cond'])), ('PF_CalcMethod', lookup(it['calc_method'])),
        ('PF_ENRadiatorType', lookup(it['en_type'])),
    ]
    return i32(len(fields)) + b''.join(s16(name) + value for name, value in fields)


def layers_a(layers):
    out = i32(len(layers)) + i32(len(layers)) + i32(COLLECTION_DELTA)
    for symbol, for_d, _d, remarks in layers:
        out += i32(LAYER_CODE) + i32(0) + s16(for_d) + s16(symbol) + s16(remarks)
    return out


def layers_b(layers):
    out = i16(len(layers)) + i16(len(layers)) + i16(COLLECTION_DELTA)
    for symbol, for_d, d, remarks in layers:
        out += i16(LAYER_CODE) + i32(0) + real48(d) + s16(symbol) + s8(for_d) + s8(remarks)
    return out


def item_a(it):
    symbols = it['symbol']
    base = i16(it['typ']) + i32(it['flags']) + s16(symbols) + s16(it['description']) + s16(it['producer'])
    base += s16(it['picture'])
    return base + record_values(it) + layers_a(TOP) + layers_a(BOTTOM)


def producer_b(it):
    """The 16-bit producer carries NeedOrder as a leading '~' and Removed as '-'."""
    marks = ('-' if it['flags'] & 4 else '') + ('~' if it['flags'] & 2 else '')
    return marks + it['producer']


def item_b(it):
    out = i32(0) + i16(it['typ']) + s16(it['symbol']) + s16(it['description']) + s16(producer_b(it))
    out += i16(it['location']) + bytes([it['hum_cond']]) + real48(0) + real48(0)
    out += real48(it['bmin']) + real48(it['bmax']) + real48(it['bstep'])
    out += i16(it['dnmin']) + i16(it['dnmax']) + real48(it['lmax']) + s8(it['pipe'])
    out += layers_b(TOP) + i16(0) + layers_b(BOTTOM) + i16(0) + s8('')
    out += s8('') + s8(it['for_bmax']) + s8('') + s8('') + s8(it['for_dnmax']) + s8('') + s8('')
    return out


def materials_b():
    out = i16(len(MATERIALS)) + i16(len(MATERIALS)) + i16(COLLECTION_DELTA)
    for symbol, description, lam, ro in MATERIALS:
        out += i16(LAMBDA_MATERIAL_CODE) + i16(0) + s16(symbol) + s16(description) + s16('')
        out += bytes([0]) + real48(lam) + real48(lam) + real48(ro) + real48(0) + i16(0)
    return out


def hex_lines(data):
    h = data.hex()
    return ''.join(h[i:i + 64] + '\n' for i in range(0, len(h), 64))


def main():
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    (out / 'ufrad-a.hex').write_text(hex_lines(item_a(ITEM)))
    (out / 'ufrad-b.hex').write_text(hex_lines(item_b(ITEM)))
    (out / 'calcufrad-block.bin').write_bytes(item_b(ITEM) + materials_b())
    sample = dict(ITEM, symbol='GP-PEX-EVOH', pipe='PEX-EVOH', dnmin=10, dnmax=10)
    (out / 'calcufrad-sample.bin').write_bytes(item_b(sample) + materials_b())


if __name__ == '__main__':
    main()
