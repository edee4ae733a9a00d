#!/usr/bin/env python3
"""Writes the pictures of the program's named bitmap and cursor resources (small glyphs of our own
design; only their names, sizes and roles are fixed) into the source folders that compile them in.
Run from the repository root: python3 tools/make_resource_images.py"""
import os
import struct

MAGENTA = (255, 0, 255)  # transparent in the glyphs
BLACK, WHITE, GRAY, DARK, FACE = (0, 0, 0), (255, 255, 255), (128, 128, 128), (64, 64, 64), (212, 208, 200)


def bmp24(w, h, pix):
    row = ((w * 3 + 3) // 4) * 4
    data = b''
    for y in range(h - 1, -1, -1):
        r = b''.join(struct.pack('BBB', *reversed(pix(x, y))) for x in range(w))
        data += r + b'\0' * (row - len(r))
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return b'BM' + struct.pack('<IHHI', 54 + len(data), 0, 0, 54) + info + data


def cur(w, h, ink, hot):
    """A cursor: black where ink(x, y) is 1, white where 2, transparent elsewhere."""
    xor = b''
    for y in range(h - 1, -1, -1):
        xor += b''.join(struct.pack('BBBB', *(((255, 255, 255) if ink(x, y) == 2 else (0, 0, 0))), 255 if ink(x, y) else 0)
                        for x in range(w))
    androw = ((w + 31) // 32) * 4
    andd = b''
    for y in range(h - 1, -1, -1):
        r = bytearray(androw)
        for x in range(w):
            if not ink(x, y):
                r[x // 8] |= 0x80 >> (x % 8)
        andd += bytes(r)
    img = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, 32, 0, len(xor) + len(andd), 0, 0, 0, 0) + xor + andd
    return struct.pack('<HHH', 0, 2, 1) + struct.pack('<BBBBHHII', w, h, 0, 0, hot[0], hot[1], len(img), 22) + img


def canvas(w, h, bg=MAGENTA):
    return [[bg] * w for _ in range(h)]


def rect(c, x0, y0, x1, y1, col, fill=False):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if fill or x in (x0, x1) or y in (y0, y1):
                c[y][x] = col


def line(c, x0, y0, x1, y1, col):
    n = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(n + 1):
        c[round(y0 + (y1 - y0) * i / n)][round(x0 + (x1 - x0) * i / n)] = col


def save_bmp(path, c):
    h, w = len(c), len(c[0])
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(bmp24(w, h, lambda x, y: c[y][x]))


def save_cur(path, rows, hot):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    h, w = len(rows), len(rows[0])
    with open(path, 'wb') as f:
        f.write(cur(w, h, lambda x, y: rows[y][x], hot))


def arrow_cursor(extra=None):
    g = [[0] * 32 for _ in range(32)]
    for y in range(16):  # the arrow: outline black, inside white
        for x in range(y + 1):
            if x < 11:
                g[y][x] = 1 if x in (0, y) or y == 15 else 2
    if extra:
        extra(g)
    return g


def toolbar_images(root):
    d = os.path.join(root, 'toolbars', 'res')
    c = canvas(16, 16)  # colour combo: four colour squares
    for i, col in enumerate([(255, 0, 0), (0, 128, 0), (0, 0, 255), (255, 255, 0)]):
        x, y = 1 + (i % 2) * 7, 1 + (i // 2) * 7
        rect(c, x, y, x + 6, y + 6, BLACK)
        rect(c, x + 1, y + 1, x + 5, y + 5, col, True)
    save_bmp(os.path.join(d, 'BARCOLORCOMBO.bmp'), c)
    c = canvas(16, 16)  # font name combo: an A
    line(c, 2, 14, 7, 1, BLACK), line(c, 7, 1, 12, 14, BLACK), line(c, 4, 9, 10, 9, BLACK)
    save_bmp(os.path.join(d, 'BARFONTNAMECOMBO.bmp'), c)
    for name, col in (('BARTRUETYPEFONT', (0, 0, 128)), ('BARNONTRUETYPEFONT', GRAY)):
        c = canvas(16, 12)  # two Ts
        for x0 in (1, 7):
            line(c, x0, 1, x0 + 6, 1, col), line(c, x0 + 3, 1, x0 + 3, 10, col)
        save_bmp(os.path.join(d, name + '.bmp'), c)
    c = canvas(16, 16)  # tree view combo: a tree
    line(c, 3, 2, 3, 13, GRAY), line(c, 3, 7, 7, 7, GRAY), line(c, 3, 13, 7, 13, GRAY)
    for y in (1, 6, 12):
        rect(c, 1 if y == 1 else 8, y, (1 if y == 1 else 8) + 4, y + 2, (0, 0, 128), True)
    save_bmp(os.path.join(d, 'BARTREEVIEWCOMBO.bmp'), c)
    c = canvas(16, 16)  # image combo: a framed picture
    rect(c, 1, 2, 14, 13, BLACK), rect(c, 2, 3, 13, 12, (0, 128, 255), True)
    line(c, 2, 12, 7, 6, (0, 128, 0)), line(c, 7, 6, 13, 12, (0, 128, 0))
    save_bmp(os.path.join(d, 'BARIMAGECOMBO.bmp'), c)
    c = canvas(16, 16)  # date combo: a calendar page
    rect(c, 1, 1, 14, 14, BLACK), rect(c, 2, 2, 13, 4, (128, 0, 0), True)
    for y in (7, 10, 13):
        for x in (3, 6, 9, 12):
            c[y - 1][x] = BLACK
    save_bmp(os.path.join(d, 'BARDATECOMBO.bmp'), c)
    c = canvas(16, 16)  # lookup combo: rows of a table
    rect(c, 1, 2, 14, 13, BLACK)
    for y in (5, 8, 11):
        line(c, 2, y, 13, y, GRAY)
    line(c, 6, 3, 6, 12, GRAY)
    save_bmp(os.path.join(d, 'BARLOOKUPCOMBO.bmp'), c)
    # The system commands of a merged child window's menu: minimize, maximize, close, restore.
    c = canvas(16, 14)
    rect(c, 4, 10, 10, 11, BLACK, True)
    save_bmp(os.path.join(d, 'BARMINIMIZE.bmp'), c)
    c = canvas(16, 14)
    rect(c, 3, 2, 12, 11, BLACK), line(c, 3, 3, 12, 3, BLACK)
    save_bmp(os.path.join(d, 'BARMAXIMIZE.bmp'), c)
    c = canvas(16, 14)
    for k in (0, 1):
        line(c, 4 + k, 3, 10 + k, 10, BLACK), line(c, 10 + k, 3, 4 + k, 10, BLACK)
    save_bmp(os.path.join(d, 'BARCLOSE.bmp'), c)
    c = canvas(16, 14)
    rect(c, 5, 2, 12, 8, BLACK), line(c, 5, 3, 12, 3, BLACK)
    rect(c, 3, 5, 10, 11, BLACK, True), rect(c, 4, 7, 9, 10, MAGENTA, True)
    save_bmp(os.path.join(d, 'BARRESTORE.bmp'), c)

    def box(g):  # the dragged command: a small box under the arrow
        for y in range(18, 26):
            for x in range(10, 22):
                g[y][x] = 1 if x in (10, 21) or y in (18, 25) else 2

    def plus(g):
        box(g)
        for i in range(13, 19):
            g[21][i] = g[21][i]  # keep the box
            g[i + 5][15] = 1
        for x in range(12, 19):
            g[21][x] = 1

    def nodrop(g):
        for y in range(32):
            for x in range(32):
                r = ((x - 20) ** 2 + (y - 22) ** 2) ** 0.5
                if 6 <= r <= 8 or (r < 7 and abs((x - 20) - (y - 22)) <= 1):
                    g[y][x] = 1

    save_cur(os.path.join(d, 'BARDRAGCURSOR.cur'), arrow_cursor(box), (0, 0))
    save_cur(os.path.join(d, 'BARDRAGCOPYCURSOR.cur'), arrow_cursor(plus), (0, 0))
    save_cur(os.path.join(d, 'BARDRAGNODROPCURSOR.cur'), arrow_cursor(nodrop), (0, 0))
    g = [[0] * 32 for _ in range(32)]  # edit sizing: a double arrow left-right with a bar
    for x in range(6, 26):
        g[15][x] = 1
    for k in range(1, 5):
        for x in (6 + k, 25 - k):
            g[15 - k][x] = g[15 + k][x] = 1
    for y in range(9, 22):
        g[y][15] = g[y][16] = 1
    save_cur(os.path.join(d, 'BAREDITSIZINGCURSOR.cur'), g, (15, 15))


def component_images(root):
    d = os.path.join(root, 'components', 'res')
    # The picture strip of the image check boxes: 14 styles of four 18-pixel cells (unchecked, checked,
    # unchecked disabled, checked disabled), 1008 x 18.
    c = canvas(1008, 18, FACE)
    for style in range(14):
        for cell in range(4):
            x0 = (style * 4 + cell) * 18
            checked, disabled = cell in (1, 3), cell >= 2
            ink = GRAY if disabled else BLACK
            face = FACE if disabled else WHITE
            if style % 2 == 0:
                rect(c, x0 + 2, 2, x0 + 14, 14, ink), rect(c, x0 + 3, 3, x0 + 13, 13, face, True)
            else:  # round styles
                for y in range(18):
                    for x in range(18):
                        r = ((x - 8) ** 2 + (y - 8) ** 2) ** 0.5
                        if r <= 6.5:
                            c[y][x0 + x] = ink if r > 5.5 else face
            if checked:
                mark = [(3, 0), (4, 1), (5, 2), (6, 1), (7, 0), (8, -1), (9, -2), (10, -3)]
                for dx, dy in mark:
                    for t in (0, 1):
                        c[9 + dy + t][x0 + 2 + dx] = (0, 0, 128) if not disabled else GRAY
    save_bmp(os.path.join(d, 'CHECKBOX.bmp'), c)
    # The tab set's scroller halves: 24 x 13, left and right, normal, pressed and disabled, in the standard,
    # old and flat looks.
    for suffix in ('', '_OLD', '_FLAT'):
        for side in ('LEFT', 'RIGHT'):
            for state in ('', 'DN', 'DIS'):
                c = canvas(24, 13, FACE)
                if suffix != '_FLAT':
                    hi, lo = (GRAY, WHITE) if state == 'DN' else (WHITE, DARK)
                    line(c, 0, 0, 23, 0, hi), line(c, 0, 0, 0, 12, hi), line(c, 23, 0, 23, 12, lo), line(c, 0, 12, 23, 12, lo)
                else:
                    rect(c, 0, 0, 23, 12, GRAY if state != 'DN' else DARK)
                ink = GRAY if state == 'DIS' else BLACK
                shift = 1 if state == 'DN' else 0
                for k in range(4):
                    x = (9 + k if side == 'LEFT' else 14 - k) + shift
                    line(c, x, 6 - k + shift, x, 6 + k + shift, ink)
                save_bmp(os.path.join(d, 'SB' + side + state + suffix + '.bmp'), c)
    g = [[0] * 32 for _ in range(32)]  # the splitter's crossing: arrows four ways
    for i in range(6, 26):
        g[15][i] = g[16][i] = g[i][15] = g[i][16] = 1
    for k in range(1, 5):
        for a, b in ((6 + k, 15 - k), (6 + k, 16 + k), (25 - k, 15 - k), (25 - k, 16 + k)):
            g[b][a] = 1
            g[a][b] = 1
    save_cur(os.path.join(d, 'SplitCursor.cur'), g, (15, 15))


if __name__ == '__main__':
    root = os.getcwd()
    toolbar_images(root)
    component_images(root)
