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
    # unchecked disabled, checked disabled), 1008 x 18, on magenta (transparent).
    c = canvas(1008, 18)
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


def catalog_images(root):
    """The common picture list of the actions module (ACTIONIMAGES: 271 glyphs of 16 x 16 side by side, at
    the numbers the program names them by), the hatch pattern of not-applicable table cells (WZOREK), the
    producer filter's glyphs (PRODGLYPHS) and the check marks of the system module (CHECKIMAGES)."""
    d = os.path.join(root, 'catalog', 'res')
    NAVY, RED, GREEN, BLUE, YELLOW, TEAL = (0, 0, 128), (200, 0, 0), (0, 128, 0), (0, 0, 255), (255, 200, 0), (0, 128, 128)
    LIGHT = (192, 192, 192)

    def page(c, x0=3, y0=1, x1=12, y1=14, fold=True):
        rect(c, x0, y0, x1, y1, WHITE, True), rect(c, x0, y0, x1, y1, BLACK)
        if fold:
            for k in range(3):
                line(c, x1 - 2 + k, y0, x1, y0 + 2 - k, MAGENTA)
            line(c, x1 - 3, y0, x1, y0 + 3, BLACK)

    def tick(c, col=GREEN, dx=0, dy=0):
        for k in (0, 1):
            line(c, 3 + dx, 8 + k + dy, 6 + dx, 11 + k + dy, col), line(c, 6 + dx, 11 + k + dy, 12 + dx, 4 + k + dy, col)

    def cross(c, col=RED, dx=0, dy=0):
        for k in (0, 1):
            line(c, 4 + k + dx, 4 + dy, 11 + k + dx, 11 + dy, col), line(c, 11 + k + dx, 4 + dy, 4 + k + dx, 11 + dy, col)

    def arrow(c, direction, col=NAVY, cx=8, cy=8, n=4):
        for k in range(n):
            if direction == 'left':
                line(c, cx - 2 + k, cy - k, cx - 2 + k, cy + k, col)
            elif direction == 'right':
                line(c, cx + 2 - k, cy - k, cx + 2 - k, cy + k, col)
            elif direction == 'up':
                line(c, cx - k, cy - 2 + k, cx + k, cy - 2 + k, col)
            else:
                line(c, cx - k, cy + 2 - k, cx + k, cy + 2 - k, col)

    def lens(c, sign=None):
        for y in range(16):
            for x in range(16):
                r = ((x - 6) ** 2 + (y - 6) ** 2) ** 0.5
                if 3.5 <= r <= 4.6:
                    c[y][x] = BLACK
                elif r < 3.5:
                    c[y][x] = (220, 240, 255)
        for k in range(4):
            c[10 + k][10 + k] = c[10 + k][11 + k] = DARK
        if sign in ('+', '-'):
            line(c, 4, 6, 8, 6, BLACK)
        if sign == '+':
            line(c, 6, 4, 6, 8, BLACK)
        if sign == 'box':
            rect(c, 4, 4, 8, 8, RED)
        if sign == 'all':
            rect(c, 3, 3, 9, 9, BLUE)

    def table(c, rows=3):
        rect(c, 1, 2, 14, 13, BLACK), rect(c, 2, 3, 13, 12, WHITE, True)
        rect(c, 2, 3, 13, 4, LIGHT, True)
        for y in range(5, 13, 3):
            line(c, 2, y, 13, y, GRAY)
        line(c, 7, 3, 7, 12, GRAY)

    def window(c, x0, y0, x1, y1):
        rect(c, x0, y0, x1, y1, WHITE, True), rect(c, x0, y0, x1, y1, BLACK), rect(c, x0, y0, x1, y0 + 1, NAVY, True)

    def printer(c):
        rect(c, 4, 1, 11, 6, WHITE, True), rect(c, 4, 1, 11, 6, BLACK)
        rect(c, 1, 6, 14, 11, LIGHT, True), rect(c, 1, 6, 14, 11, BLACK)
        rect(c, 4, 10, 11, 14, WHITE, True), rect(c, 4, 10, 11, 14, BLACK)
        c[8][12] = GREEN

    def number(c, text, col=BLACK, x0=2, y0=5):
        glyphs = {'1': ['010', '110', '010', '010', '111'], '2': ['111', '001', '111', '100', '111'],
                  '5': ['111', '100', '111', '001', '111'], '0': ['111', '101', '101', '101', '111'],
                  '7': ['111', '001', '010', '010', '010'], '%': ['101', '001', '010', '100', '101']}
        x = x0
        for ch in text:
            for yy, row in enumerate(glyphs[ch]):
                for xx, b in enumerate(row):
                    if b == '1':
                        c[y0 + yy][x + xx] = col
            x += 4

    def pencil(c):
        for k in range(9):
            line(c, 4 + k, 12 - k, 5 + k, 13 - k, YELLOW)
            c[12 - k][3 + k] = BLACK
        c[13][3] = BLACK

    def scissors(c):
        for y in range(16):
            for x in range(16):
                for cx in (4, 11):
                    r = ((x - cx) ** 2 + (y - 12) ** 2) ** 0.5
                    if 1.5 <= r <= 2.5:
                        c[y][x] = RED
        line(c, 5, 10, 10, 1, DARK), line(c, 10, 10, 5, 1, DARK)

    def layers(c):
        for i, col in enumerate((BLUE, GREEN, RED)):
            y = 3 + i * 3
            line(c, 2, y + 3, 8, y, col), line(c, 8, y, 14, y + 3, col), line(c, 14, y + 3, 8, y + 6, col), line(c, 8, y + 6, 2, y + 3, col)

    icons = {}

    def icon(i):
        def deco(f):
            icons[i] = f
            return f
        return deco

    # The state glyphs: 4 empty box, 25 ticked, 26 crossed, 43 undetermined.
    @icon(4)
    def _(c): rect(c, 2, 2, 13, 13, BLACK), rect(c, 3, 3, 12, 12, WHITE, True)
    @icon(25)
    def _(c): icons[4](c), tick(c)
    @icon(26)
    def _(c): icons[4](c), cross(c)
    @icon(43)
    def _(c): icons[4](c), rect(c, 5, 5, 10, 10, GRAY, True)
    @icon(10)
    def _(c): printer(c)
    @icon(51)
    def _(c): page(c)
    @icon(94)
    def _(c): layers(c)
    @icon(96)
    def _(c): page(c), pencil(c)
    @icon(102)
    def _(c): rect(c, 1, 8, 14, 14, LIGHT, True), rect(c, 1, 8, 14, 14, BLACK), page(c, 4, 1, 11, 10, False)
    @icon(104)
    def _(c): layers(c), rect(c, 10, 10, 15, 15, YELLOW, True)
    @icon(107)
    def _(c): line(c, 2, 14, 7, 1, NAVY), line(c, 7, 1, 12, 14, NAVY), line(c, 4, 9, 10, 9, NAVY), line(c, 3, 14, 5, 14, NAVY), line(c, 10, 14, 13, 14, NAVY)
    @icon(232)
    def _(c): page(c, 1, 4, 14, 12, False), line(c, 3, 7, 12, 7, GRAY), line(c, 3, 9, 12, 9, GRAY)
    @icon(233)
    def _(c): page(c, 4, 1, 12, 14, False), line(c, 6, 4, 10, 4, GRAY), line(c, 6, 6, 10, 6, GRAY), line(c, 6, 8, 10, 8, GRAY)
    # Font styles 263 + code: bit 0 italic, bit 1 bold, bit 2 underline.
    for code in range(8):
        def style(c, code=code):
            sl = 1 if code & 1 else 0
            w = 2 if code & 2 else 1
            for k in range(w):
                line(c, 5 + k + sl * 2, 2, 5 + k, 12, BLACK), line(c, 5 + k + sl * 2, 2, 10 + k + sl, 2, BLACK)
                line(c, 5 + k + sl, 7, 9 + k, 7, BLACK)
            if code & 4:
                line(c, 3, 14, 12, 14, BLACK)
        icons[263 + code] = style
    # Actions.
    @icon(110)
    def _(c):  # undo: a curved arrow to the left
        line(c, 4, 6, 10, 6, NAVY), line(c, 10, 6, 12, 8, NAVY), line(c, 12, 8, 12, 11, NAVY), arrow(c, 'left', NAVY, 5, 6, 4)
    @icon(111)
    def _(c):
        line(c, 5, 6, 11, 6, NAVY), line(c, 5, 6, 3, 8, NAVY), line(c, 3, 8, 3, 11, NAVY), arrow(c, 'right', NAVY, 10, 6, 4)
    @icon(112)
    def _(c): scissors(c)
    @icon(113)
    def _(c): page(c, 1, 1, 9, 10), page(c, 6, 5, 14, 14)
    @icon(114)
    def _(c): rect(c, 1, 3, 10, 14, (160, 110, 40), True), rect(c, 3, 1, 8, 4, GRAY, True), page(c, 6, 6, 14, 15)
    @icon(115)
    def _(c): cross(c)
    @icon(116)
    def _(c): table(c), rect(c, 9, 9, 15, 15, GREEN, True), line(c, 10, 12, 14, 12, WHITE), line(c, 12, 10, 12, 14, WHITE)
    @icon(117)
    def _(c): table(c), rect(c, 9, 9, 15, 15, RED, True), line(c, 10, 12, 14, 12, WHITE)
    @icon(118)
    def _(c): lens(c)
    @icon(119)
    def _(c): lens(c), line(c, 10, 2, 14, 2, RED), arrow(c, 'down', RED, 12, 4, 3)
    @icon(120)
    def _(c): lens(c), arrow(c, 'right', GREEN, 12, 3, 3)
    @icon(121)
    def _(c): number(c, '%', TEAL, 3, 5), line(c, 9, 5, 11, 9, TEAL), line(c, 13, 5, 11, 9, TEAL)
    @icon(122)
    def _(c): rect(c, 1, 3, 14, 12, NAVY, True), line(c, 3, 6, 12, 6, WHITE), line(c, 3, 9, 10, 9, WHITE)
    @icon(123)
    def _(c): page(c), arrow(c, 'up', NAVY, 8, 8, 4)
    @icon(124)
    def _(c): page(c), arrow(c, 'down', NAVY, 8, 8, 4)
    @icon(125)
    def _(c): page(c), line(c, 4, 4, 11, 4, NAVY), arrow(c, 'up', NAVY, 8, 8, 4)
    @icon(126)
    def _(c): page(c), line(c, 4, 12, 11, 12, NAVY), arrow(c, 'down', NAVY, 8, 8, 4)
    @icon(127)
    def _(c): page(c), number(c, '1', NAVY, 6, 6)
    @icon(128)
    def _(c): printer(c)
    @icon(129)
    def _(c): page(c), rect(c, 5, 4, 10, 11, BLUE)
    @icon(130)
    def _(c):
        for y in range(16):
            for x in range(16):
                if ((x - 7.5) ** 2 + (y - 7.5) ** 2) ** 0.5 <= 7:
                    c[y][x] = YELLOW
        line(c, 6, 4, 9, 4, BLACK), line(c, 10, 5, 10, 7, BLACK), line(c, 8, 8, 9, 8, BLACK), line(c, 8, 9, 8, 10, BLACK)
        c[12][8] = BLACK
    @icon(131)
    def _(c): rect(c, 2, 1, 13, 14, (0, 80, 160), True), rect(c, 4, 3, 11, 5, WHITE, True)
    @icon(132)
    def _(c):
        icons[131](c)
        line(c, 7, 9, 9, 9, YELLOW)
    @icon(133)
    def _(c): cross(c)
    @icon(134)
    def _(c): page(c), cross(c, RED, 2, 2)
    @icon(135)
    def _(c): page(c), rect(c, 8, 8, 15, 15, GREEN, True), line(c, 9, 11, 14, 11, WHITE), line(c, 11, 9, 11, 14, WHITE)
    @icon(136)
    def _(c): tick(c)
    @icon(137)
    def _(c): rect(c, 1, 4, 13, 13, YELLOW, True), rect(c, 1, 4, 13, 13, (128, 96, 0)), rect(c, 1, 3, 6, 4, (128, 96, 0), True)
    @icon(138)
    def _(c): rect(c, 1, 1, 14, 14, NAVY, True), rect(c, 4, 1, 11, 6, WHITE, True), rect(c, 4, 9, 11, 14, LIGHT, True)
    @icon(139)
    def _(c):
        for y in (2, 6, 10):
            rect(c, 1, y, 14, y + 2, NAVY, True)
    @icon(140)
    def _(c): page(c), line(c, 5, 10, 10, 5, RED), line(c, 5, 5, 10, 5, BLUE)
    @icon(141)
    def _(c): lens(c, '+')
    @icon(142)
    def _(c): lens(c, '-')
    @icon(143)
    def _(c): lens(c, 'box')
    @icon(144)
    def _(c): lens(c, 'all')
    @icon(145)
    def _(c): lens(c), rect(c, 9, 1, 15, 6, RED)
    @icon(146)
    def _(c): lens(c), arrow(c, 'left', GREEN, 12, 3, 3)
    @icon(147)
    def _(c): lens(c), arrow(c, 'up', GREEN, 13, 2, 2), arrow(c, 'down', GREEN, 13, 6, 2)
    @icon(148)
    def _(c):
        line(c, 8, 1, 8, 14, NAVY), line(c, 1, 8, 14, 8, NAVY)
        for dname, cx, cy in (('up', 8, 2), ('down', 8, 13), ('left', 2, 8), ('right', 13, 8)):
            arrow(c, dname, NAVY, cx, cy, 3)
    @icon(149)
    def _(c):
        for y in range(16):
            for x in range(16):
                r = ((x - 7.5) ** 2 + (y - 7.5) ** 2) ** 0.5
                if 4.5 <= r <= 6 and not (x > 8 and y < 7):
                    c[y][x] = GREEN
        arrow(c, 'right', GREEN, 10, 2, 3)
    @icon(150)
    def _(c): rect(c, 1, 4, 12, 11, YELLOW, True), rect(c, 1, 4, 12, 11, BLACK), line(c, 12, 4, 15, 7, BLACK), line(c, 12, 11, 15, 7, BLACK), line(c, 3, 7, 9, 7, BLACK)
    @icon(151)
    def _(c): layers(c)
    @icon(152)
    def _(c): table(c), pencil(c)
    @icon(153)
    def _(c): table(c), arrow(c, 'down', RED, 12, 9, 3), line(c, 12, 3, 12, 9, RED)
    @icon(154)
    def _(c): lens(c), number(c, '%', RED, 11, 10)
    @icon(155)
    def _(c): printer(c), line(c, 5, 12, 10, 12, BLUE)
    @icon(156)
    def _(c): page(c), lens(c)
    @icon(157)
    def _(c): printer(c), rect(c, 5, 2, 10, 5, BLUE)
    @icon(158)
    def _(c): table(c), rect(c, 9, 10, 15, 15, LIGHT, True), rect(c, 9, 10, 15, 15, BLACK)
    @icon(159)
    def _(c): layers(c), arrow(c, 'right', BLACK, 13, 13, 3)
    @icon(160)
    def _(c): rect(c, 1, 1, 14, 14, GRAY), rect(c, 3, 3, 7, 7, BLUE, True), rect(c, 8, 8, 12, 12, RED, True)
    @icon(161)
    def _(c): rect(c, 2, 2, 6, 6, BLUE, True), rect(c, 9, 9, 13, 13, RED, True)
    for idx, side in ((162, 'left'), (163, 'right'), (164, 'up'), (165, 'down')):
        def mirror(c, side=side):
            if side in ('left', 'right'):
                line(c, 7, 1, 7, 14, GRAY)
                a, b = (9, 2) if side == 'left' else (2, 9)
                rect(c, a, 4, a + 4, 11, BLUE, True), rect(c, b, 4, b + 4, 11, (150, 150, 255))
            else:
                line(c, 1, 7, 14, 7, GRAY)
                a, b = (9, 2) if side == 'up' else (2, 9)
                rect(c, 4, a, 11, a + 4, BLUE, True), rect(c, 4, b, 11, b + 4, (150, 150, 255))
        icons[idx] = mirror
    for idx, side in ((166, 'left'), (167, 'right'), (168, 'up'), (169, 'down')):
        icons[idx] = lambda c, side=side: arrow(c, side, NAVY, 8, 8, 6)
    @icon(170)
    def _(c): rect(c, 3, 8, 12, 14, BLUE, True), rect(c, 3, 1, 12, 7, (150, 150, 255)), arrow(c, 'up', GREEN, 8, 4, 3)
    @icon(171)
    def _(c): rect(c, 8, 3, 14, 12, BLUE, True), rect(c, 1, 3, 7, 12, (150, 150, 255)), arrow(c, 'left', GREEN, 4, 8, 3)
    @icon(172)
    def _(c): rect(c, 1, 3, 7, 12, BLUE, True), rect(c, 8, 3, 14, 12, (150, 150, 255)), arrow(c, 'right', GREEN, 11, 8, 3)
    @icon(173)
    def _(c): page(c), number(c, '1', BLUE, 6, 8)
    @icon(174)
    def _(c): rect(c, 1, 1, 14, 14, WHITE, True), rect(c, 1, 1, 14, 14, BLACK), line(c, 8, 1, 8, 14, BLUE), line(c, 1, 8, 14, 8, BLUE)
    @icon(175)
    def _(c): cross(c), arrow(c, 'right', NAVY, 13, 13, 3)
    @icon(176)
    def _(c): icons[25](c)
    @icon(177)
    def _(c): icons[130](c)
    @icon(178)
    def _(c): icons[4](c), tick(c, NAVY)
    @icon(179)
    def _(c):
        rect(c, 2, 4, 13, 11, LIGHT, True), rect(c, 2, 4, 13, 11, BLACK)
        c[6][7] = c[7][8] = c[9][7] = BLACK
    @icon(180)
    def _(c): line(c, 2, 13, 13, 13, RED), line(c, 2, 14, 13, 14, RED), cross(c, BLACK, 0, -2)
    @icon(181)
    def _(c): window(c, 1, 2, 7, 13), window(c, 8, 2, 14, 13)
    @icon(182)
    def _(c): window(c, 1, 1, 10, 9), window(c, 5, 5, 14, 14)
    @icon(183)
    def _(c): window(c, 1, 1, 14, 7), window(c, 1, 8, 14, 14)
    @icon(184)
    def _(c): window(c, 1, 1, 7, 14), window(c, 8, 1, 14, 14)
    @icon(185)
    def _(c):
        for x in (1, 6, 11):
            rect(c, x, 11, x + 3, 14, NAVY, True)
    @icon(186)
    def _(c): window(c, 5, 1, 14, 9), window(c, 1, 5, 10, 14)
    @icon(187)
    def _(c): rect(c, 3, 11, 12, 13, NAVY, True)
    @icon(188)
    def _(c): window(c, 1, 1, 14, 14)
    @icon(189)
    def _(c): window(c, 1, 1, 14, 14), cross(c, RED, 0, 2)
    @icon(190)
    def _(c): rect(c, 1, 12, 6, 14, NAVY, True), rect(c, 9, 12, 14, 14, NAVY, True), arrow(c, 'down', NAVY, 8, 6, 4)
    @icon(191)
    def _(c): window(c, 1, 1, 10, 9), window(c, 5, 5, 14, 14), cross(c, RED, 2, 3)

    for i, draw in enumerate(editor_action_glyphs()):  # the drawing editor's actions, 192 to 215
        icons[192 + i] = draw

    n = 271
    strip = canvas(16 * n, 16)
    for i in range(n):
        if i in icons:
            c = canvas(16, 16)
            icons[i](c)
            for y in range(16):
                strip[y][16 * i:16 * i + 16] = c[y]
    save_bmp(os.path.join(d, 'ACTIONIMAGES.bmp'), strip)
    c = canvas(8, 8, WHITE)  # the hatch of not-applicable table cells
    for y in range(8):
        for x in range(8):
            if (x + y) % 4 == 0:
                c[y][x] = GRAY
    save_bmp(os.path.join(d, 'WZOREK.bmp'), c)
    strip = canvas(48, 16)  # producers: 0 "Wszyscy", 1 "Inni", 2 a producer
    for i in range(3):
        c = canvas(16, 16)
        people = [(3, RED), (8, GREEN), (12, BLUE)] if i == 0 else ([(8, GRAY)] if i == 1 else [(8, NAVY)])
        for cx, col in people:
            rect(c, cx - 1, 3, cx + 1, 5, col, True), rect(c, cx - 2, 7, cx + 2, 13, col, True)
        if i == 1:
            line(c, 11, 3, 14, 3, BLACK), line(c, 14, 3, 14, 6, BLACK), line(c, 13, 6, 13, 8, BLACK)
            c[10][13] = BLACK
        for y in range(16):
            strip[y][16 * i:16 * i + 16] = c[y]
    save_bmp(os.path.join(d, 'PRODGLYPHS.bmp'), strip)
    strip = canvas(64, 16)  # check marks: 0 "Nie", 1 "Tak", 2 "Nie" in red, 3 "Tak" in red
    for i, f in enumerate((lambda c: cross(c, GRAY), lambda c: tick(c, BLACK), lambda c: cross(c, RED), lambda c: tick(c, RED))):
        c = canvas(16, 16)
        f(c)
        for y in range(16):
            strip[y][16 * i:16 * i + 16] = c[y]
    save_bmp(os.path.join(d, 'CHECKIMAGES.bmp'), strip)


def cursor_grid():
    return [[0] * 32 for _ in range(32)]


def put(g, x, y, v=1):
    if 0 <= x < 32 and 0 <= y < 32:
        g[y][x] = v


def gline(g, x0, y0, x1, y1, v=1):
    n = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(n + 1):
        put(g, round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), v)


def gbox(g, x0, y0, x1, y1, edge=1, inside=None):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if x in (x0, x1) or y in (y0, y1):
                put(g, x, y, edge)
            elif inside is not None:
                put(g, x, y, inside)


def crosshair(g, cx, cy, arm):
    gline(g, cx - arm, cy, cx + arm, cy), gline(g, cx, cy - arm, cx, cy + arm)


def four_arrows(g, cx, cy, arm):
    crosshair(g, cx, cy, arm)
    for k in range(1, 4):
        for sx, sy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            tip_x, tip_y = cx + sx * arm, cy + sy * arm
            if sx:
                put(g, tip_x - sx * k, tip_y - k), put(g, tip_x - sx * k, tip_y + k)
            else:
                put(g, tip_x - k, tip_y - sy * k), put(g, tip_x + k, tip_y - sy * k)


def magnifier(g, cx, cy, r):
    for y in range(32):
        for x in range(32):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if r - 1 <= d <= r:
                put(g, x, y)
            elif d < r - 1:
                put(g, x, y, 2)
    for k in range(6):
        gline(g, cx + r - 1 + k, cy + r - 1 + k, cx + r + k, cy + r - 1 + k)


def table_and_editor_images(root):
    """The cursors of the table view and of the drawing editor's tools. Their libraries do not exist
    yet, so the platform compiles them in; the names are what those Parts load."""
    d = os.path.join(root, 'platform', 'res')
    g = cursor_grid()  # the table's cell area: a thick white cross outlined in black
    for y in range(5, 27):
        for x in range(5, 27):
            inside = (12 <= x <= 19) or (12 <= y <= 19)
            if inside and not ((12 <= x <= 19) and (y in (5, 26))) and not ((12 <= y <= 19) and (x in (5, 26))):
                g[y][x] = 2
    for y in range(5, 27):
        for x in range(5, 27):
            if g[y][x] == 2 and any(not (0 <= x + dx < 32 and 0 <= y + dy < 32) or g[y + dy][x + dx] == 0
                                    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                g[y][x] = 1
    save_cur(os.path.join(d, 'TABCURSOR.cur'), g, (15, 15))
    g = cursor_grid()  # the fill handle: a thin black cross
    for k in (15, 16):
        gline(g, 6, k, 25, k), gline(g, k, 6, k, 25)
    save_cur(os.path.join(d, 'TABCURSOR2.cur'), g, (15, 15))

    # The editor's tools. The second variants (for a thread-like cursor) add a long thin cross-hair.
    def move(g):
        four_arrows(g, 15, 15, 10)

    def moveplus(g):
        move(g)
        gline(g, 22, 26, 30, 26), gline(g, 26, 22, 26, 30)

    def selector(g):
        crosshair(g, 15, 15, 12)
        gbox(g, 12, 12, 18, 18, 1, 0)

    def thin(draw):
        def f(g):
            draw(g)
            crosshair(g, 15, 15, 15)
        return f

    def select(g):
        for y in range(16):
            for x in range(min(y + 1, 11)):
                g[y][x] = 1 if x in (0, y, 10) or y == 15 else 2

    def crop(g):
        gline(g, 8, 2, 8, 23), gline(g, 8, 23, 29, 23), gline(g, 2, 8, 23, 8), gline(g, 23, 8, 23, 29)

    def paste(g):
        select(g)
        gbox(g, 12, 14, 27, 30, 1, 2), gbox(g, 16, 12, 23, 15, 1, 2)
        for y in (19, 22, 25):
            gline(g, 15, y, 24, y)

    def pan(g):
        four_arrows(g, 15, 15, 13)
        gbox(g, 13, 13, 17, 17, 1, 2)

    def zoomwindow(g):
        magnifier(g, 11, 11, 9)
        gbox(g, 7, 8, 15, 14)

    def zoomdynamic(g):
        magnifier(g, 11, 11, 9)
        gline(g, 7, 11, 15, 11), gline(g, 11, 7, 11, 15)

    def winpic(g):
        for x in range(3, 29, 2):
            put(g, x, 6), put(g, x, 25)
        for y in range(6, 26, 2):
            put(g, 3, y), put(g, 28, y)
        crosshair(g, 15, 15, 4)

    def synchro(n):
        def f(g):
            select(g)
            for y in range(32):
                for x in range(32):
                    d = ((x - 22) ** 2 + (y - 22) ** 2) ** 0.5
                    if 7 <= d <= 8:
                        put(g, x, y)
            for k in range(n):  # one or two strokes: the first or the second point
                gline(g, 21 + 3 * k - (n - 1), 19, 21 + 3 * k - (n - 1), 25)
        return f

    arrow_hot, centre = (0, 0), (15, 15)
    for name, draw, hot in (('IDC_MOVE', move, centre), ('IDC_MOVEPLUS', moveplus, centre),
                            ('IDC_SELECTOR', selector, centre), ('IDC_SELECT', select, arrow_hot),
                            ('IDC_CROP', crop, centre), ('IDC_MOVE2', thin(move), centre),
                            ('IDC_MOVEPLUS2', thin(moveplus), centre), ('IDC_SELECTOR2', thin(selector), centre),
                            ('IDC_Paste', paste, arrow_hot), ('IDC_Paste2', thin(paste), centre),
                            ('IDC_Pan', pan, centre), ('IDC_ZoomWindow', zoomwindow, (11, 11)),
                            ('IDC_ZoomDynamic', zoomdynamic, (11, 11)), ('IDC_WinPic', winpic, centre),
                            ('IDC_WinPic2', thin(winpic), centre), ('IDC_Synchro1', synchro(1), arrow_hot),
                            ('IDC_Synchro2', synchro(2), arrow_hot)):
        g = cursor_grid()
        draw(g)
        save_cur(os.path.join(d, name + '.cur'), g, hot)


# ---- The drawing editor's glyphs: its actions (in the common picture list), the object kinds and the
# rows of its lookups (GRAPHGLYPHS), the object tables' tabs (TABGLYPHS) and the block catalogues
# (BLOCKIMAGES). Outlines navy, fills light blue, reference points in the colours of their markers.

INK, FILL, PAPER = (0, 0, 128), (150, 150, 255), (255, 255, 255)
RED2, GREEN2, ORANGE, TEAL2 = (200, 0, 0), (0, 128, 0), (230, 120, 0), (0, 128, 128)

TINY = {  # a 3 x 5 font for the letters and digits the glyphs show
    '0': '111101101101111', '1': '010110010010111', '2': '111001111100111', '3': '111001111001111',
    '4': '101101111001001', '5': '111100111001111', '6': '111100111101111', '7': '111001010010010',
    '8': '111101111101111', '9': '111101111001111', ':': '000010000010000', '?': '111001011000010',
    '!': '010010010000010', 'A': '010101111101101', 'C': '111100100100111', 'H': '101101111101101',
    'I': '111010010010111', 'M': '101111111101101', 'N': '101111111111101', 'O': '111101101101111',
    'T': '111010010010010', 'W': '101101111111101', 'E': '111100111100111', 'D': '110101101101110',
    'F': '111100111100100', 'V': '101101101101010', 'X': '101101010101101', 'Y': '101101010010010',
    'c': '000111100100111', 'f': '011010111010010', 'i': '010000010010010', 'm': '000111111101101',
    'n': '000110101101101', 't': '010111010010011', '.': '000000000000010',
}


def tiny(c, text, x, y, col=BLACK):
    for ch in text:
        bits = TINY[ch]
        for k, b in enumerate(bits):
            if b == '1':
                c[y + k // 3][x + k % 3] = col
        x += 4


def ellipse(c, cx, cy, rx, ry, col, fill=None, start=0.0, end=360.0):
    """An ellipse (or its arc from start to end degrees, counter-clockwise from the right) outlined in col;
    fill paints the inside of the whole ellipse, or of the sector's chord."""
    import math
    if fill:
        for y in range(16):
            for x in range(16):
                if ((x - cx) / max(rx, 0.5)) ** 2 + ((y - cy) / max(ry, 0.5)) ** 2 <= 1.0:
                    a = math.degrees(math.atan2(cy - y, x - cx)) % 360
                    if end - start >= 360 or start <= a <= end or start <= a + 360 <= end:
                        c[y][x] = fill
    steps = 240
    for i in range(steps + 1):
        a = math.radians(start + (end - start) * i / steps)
        x, y = round(cx + rx * math.cos(a)), round(cy - ry * math.sin(a))
        if 0 <= x < 16 and 0 <= y < 16:
            c[y][x] = col


def polygon(c, pts, col, fill=None):
    if fill:
        for y in range(16):
            xs = []
            for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
                if (y0 <= y < y1) or (y1 <= y < y0):
                    xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(round(a), round(b) + 1):
                    c[y][x] = fill
    for p, q in zip(pts, pts[1:] + pts[:1]):
        line(c, p[0], p[1], q[0], q[1], col)


def polyline(c, pts, col):
    for p, q in zip(pts, pts[1:]):
        line(c, p[0], p[1], q[0], q[1], col)


def bezier(c, p0, p1, p2, p3, col):
    for i in range(61):
        t = i / 60
        x = (1 - t) ** 3 * p0[0] + 3 * (1 - t) ** 2 * t * p1[0] + 3 * (1 - t) * t * t * p2[0] + t ** 3 * p3[0]
        y = (1 - t) ** 3 * p0[1] + 3 * (1 - t) ** 2 * t * p1[1] + 3 * (1 - t) * t * t * p2[1] + t ** 3 * p3[1]
        c[round(y)][round(x)] = col


def letter_a(c, col=INK, x0=3):
    line(c, x0, 13, x0 + 5, 2, col), line(c, x0 + 5, 2, x0 + 10, 13, col), line(c, x0 + 2, 9, x0 + 8, 9, col)


def text_lines(c, align, col=INK):
    for y, n in ((3, 12), (6, 8), (9, 12), (12, 6)):
        x0 = 2 if align == 'left' else 14 - n if align == 'right' else 8 - n // 2
        line(c, x0, y, x0 + n - 1, y, col)


def picture(c):
    rect(c, 1, 2, 14, 13, BLACK), rect(c, 2, 3, 13, 12, (200, 230, 255), True)
    polygon(c, [(2, 12), (6, 6), (10, 12)], GREEN2, GREEN2)
    polygon(c, [(7, 12), (10, 8), (13, 12)], (0, 96, 0), (0, 96, 0))
    ellipse(c, 11, 5, 1, 1, YELLOW_SUN, YELLOW_SUN)


YELLOW_SUN = (255, 200, 0)


def block(c):
    """A valve symbol: two triangles tip to tip, a stem and a handle."""
    polygon(c, [(1, 5), (8, 9), (1, 13)], INK, FILL), polygon(c, [(15, 5), (8, 9), (15, 13)], INK, FILL)
    line(c, 8, 9, 8, 3, INK), line(c, 5, 2, 11, 2, INK)


def ref_point(c, kind):
    """The six reference points: a marker on a cross, in its kind's colour."""
    col = {96: RED2, 95: GREEN2, 97: ORANGE, 98: TEAL2, 99: TEAL2, 100: (128, 0, 128)}[kind]
    if kind == 96:  # insertion point: a cross in a square
        rect(c, 3, 3, 12, 12, col), line(c, 7, 1, 7, 14, col), line(c, 1, 7, 14, 7, col)
    elif kind == 95:  # connection point: a ring with a lead
        ellipse(c, 7, 7, 4, 4, col, (200, 255, 200)), line(c, 11, 7, 15, 7, col)
        c[7][7] = col
    elif kind == 97:  # relative insertion point: a diamond
        polygon(c, [(7, 2), (12, 7), (7, 12), (2, 7)], col, (255, 220, 170))
        c[7][7] = col
    elif kind == 98:  # mirror about the horizontal axis: arrows up and down over a line
        line(c, 1, 7, 14, 7, GRAY), line(c, 7, 2, 7, 12, col)
        polygon(c, [(4, 4), (7, 1), (10, 4)], col, col), polygon(c, [(4, 10), (7, 13), (10, 10)], col, col)
    elif kind == 99:  # mirror about the vertical axis: arrows left and right over a line
        line(c, 7, 1, 7, 14, GRAY), line(c, 2, 7, 12, 7, col)
        polygon(c, [(4, 4), (1, 7), (4, 10)], col, col), polygon(c, [(10, 4), (13, 7), (10, 10)], col, col)
    else:  # rotation: a circular arrow
        ellipse(c, 7, 8, 5, 5, col, None, 30, 330), polygon(c, [(10, 2), (13, 5), (9, 6)], col, col)


def kind_glyph(c, kind):
    filled = kind in (11, 16, 21, 23, 26, 35, 36, 41, 47)
    f = FILL if filled else None
    if kind == 1:
        rect(c, 6, 6, 9, 9, INK, True)
    elif kind == 5:
        line(c, 1, 13, 14, 2, INK), rect(c, 0, 12, 2, 14, INK, True), rect(c, 13, 1, 15, 3, INK, True)
    elif kind in (10, 11):
        polygon(c, [(1, 13), (8, 2), (14, 13)], INK, f)
    elif kind in (15, 16):
        if f:
            rect(c, 1, 3, 14, 12, f, True)
        rect(c, 1, 3, 14, 12, INK)
    elif kind in (20, 21):
        pts = [(1, 12), (4, 3), (8, 9), (11, 2), (14, 13)]
        if f:
            polygon(c, pts, INK, f)
        else:
            polyline(c, pts, INK)
    elif kind in (22, 23):
        if f:
            ellipse(c, 8, 9, 6, 4, INK, f, 0, 180), line(c, 2, 9, 14, 9, INK)
        bezier(c, (1, 12), (3, 0), (12, 16), (14, 3), INK)
    elif kind in (25, 26):
        ellipse(c, 8, 12, 7, 9, INK, f, 20, 160)
        if f:
            line(c, 1, 9, 14, 9, INK)
    elif kind in (30, 35):
        ellipse(c, 8, 11, 7, 7, INK, f, 0, 180), line(c, 1, 11, 15, 11, INK)
    elif kind in (31, 36):
        ellipse(c, 4, 8, 7, 7, INK, f, -90, 90), line(c, 4, 1, 4, 15, INK)
    elif kind in (40, 41):
        ellipse(c, 7.5, 7.5, 7, 5, INK, f)
    elif kind in (45, 46, 47):
        if kind == 47:
            rect(c, 0, 0, 15, 15, (255, 255, 200), True)
        if kind >= 46:
            rect(c, 0, 0, 15, 15, INK)
        letter_a(c, BLACK, 3 if kind == 45 else 3)
    elif kind == 55:  # the label of an installation element: a framed tag with a leader
        rect(c, 4, 1, 15, 8, PAPER, True), rect(c, 4, 1, 15, 8, INK), line(c, 6, 4, 13, 4, GRAY)
        line(c, 4, 8, 1, 14, INK)
    elif kind == 60:  # a text label: text over a leader
        line(c, 4, 3, 14, 3, BLACK), line(c, 4, 6, 12, 6, BLACK), line(c, 3, 8, 15, 8, INK), line(c, 3, 8, 0, 14, INK)
    elif kind == 65:
        picture(c)
    elif kind == 68:
        block(c)
    elif kind in (80, 81):  # ordinates: a triangle on a line, the zero one filled
        line(c, 0, 13, 15, 13, INK)
        polygon(c, [(4, 7), (12, 7), (8, 12)], INK, RED2 if kind == 80 else None)
        tiny(c, '0' if kind == 80 else '1', 6, 1, BLACK)
    elif kind == 85:
        line(c, 2, 2, 2, 12, GRAY), line(c, 13, 2, 13, 12, GRAY), line(c, 2, 10, 13, 10, INK)
        line(c, 1, 11, 3, 9, INK), line(c, 12, 11, 14, 9, INK), tiny(c, '1', 6, 3, BLACK)
    elif kind == 86:
        line(c, 2, 2, 12, 2, GRAY), line(c, 2, 13, 12, 13, GRAY), line(c, 10, 2, 10, 13, INK)
        line(c, 9, 1, 11, 3, INK), line(c, 9, 12, 11, 14, INK), tiny(c, '1', 3, 5, BLACK)
    else:
        ref_point(c, kind)


def letter_badge(c, ch, col=INK):
    rect(c, 3, 2, 12, 12, PAPER, True), rect(c, 3, 2, 12, 12, col)
    tiny(c, ch, 6, 5, col)


def graph_lookup_glyphs():
    """The rows of the editor module's lookups with images, in the order of its resource."""
    g = []
    for kind in (1, 5, 10, 11, 15, 16, 20, 21, 22, 23, 25, 26, 30, 31, 35, 36, 40, 41, 45, 46, 47, 55, 60, 65, 68,
                 80, 81, 85, 86, 96, 95, 97, 98, 99, 100):
        g.append(lambda c, k=kind: kind_glyph(c, k))
    for align in ('left', 'centre', 'right'):  # LUp_Allign
        g.append(lambda c, a=align: text_lines(c, a))
    for ch in 'XYCIVHMNO':  # LUp_PointsOptions: the option's letter
        g.append(lambda c, ch=ch: letter_badge(c, ch))

    def swatches(cols):
        def f(c):
            for i, col in enumerate(cols):
                x, y = 1 + (i % 2) * 7, 1 + (i // 2) * 7
                rect(c, x, y, x + 6, y + 6, col, True), rect(c, x, y, x + 6, y + 6, BLACK)
        return f
    g.append(lambda c: (swatches([LIGHT2] * 4)(c), tiny(c, '?', 6, 5, BLACK)))  # LUp_ColorMode: default
    g.append(swatches([(255, 0, 0), (0, 160, 0), (0, 0, 255), (255, 220, 0)]))
    g.append(swatches([(220, 220, 220), (170, 170, 170), (120, 120, 120), (200, 200, 200)]))
    g.append(swatches([(140, 140, 140), (90, 90, 90), (40, 40, 40), (110, 110, 110)]))
    g.append(swatches([BLACK, WHITE, WHITE, BLACK]))
    g.append(swatches([(0, 0, 160), WHITE, WHITE, (0, 0, 160)]))
    g.append(swatches([(0, 0, 160)] * 4))

    def raster(kind):
        def f(c):
            rect(c, 1, 1, 14, 14, PAPER, True), rect(c, 1, 1, 14, 14, GRAY)
            if kind == 0:
                tiny(c, '?', 6, 5, BLACK)
                return
            line(c, 3, 12, 12, 3, BLACK)
            if kind == 2:
                line(c, 4, 12, 12, 4, BLACK), line(c, 3, 11, 11, 3, BLACK)
            if kind == 3:
                line(c, 4, 12, 12, 4, GRAY), line(c, 3, 11, 11, 3, GRAY)
        return f
    g += [raster(k) for k in range(4)]  # LUp_RipPaintMode

    def ruler(ticks):
        def f(c):
            rect(c, 0, 9, 15, 14, (255, 240, 180), True), rect(c, 0, 9, 15, 14, BLACK)
            for x in range(1, 15, max(1, 14 // ticks)):
                line(c, x, 9, x, 11, BLACK)
        return f
    for ticks, text in ((2, '10'), (2, '20'), (3, '50'), (4, '1'), (5, '2'), (7, '5'), (14, '1')):  # LUp_PlotScale
        g.append(lambda c, t=ticks, s=text: (ruler(t)(c), tiny(c, s, 8 - 2 * len(s), 2, INK)))
    g.append(lambda c: (ruler(4)(c), line(c, 3, 7, 12, 1, RED2), line(c, 2, 8, 3, 7, BLACK)))
    g.append(lambda c: (rect(c, 2, 0, 13, 15, PAPER, True), rect(c, 2, 0, 13, 15, BLACK), rect(c, 4, 2, 11, 13, FILL, True)))
    for text in ('mm', 'cm', 'm', 'in', 'ft'):  # LUp_PictureUnits
        g.append(lambda c, s=text: (line(c, 0, 13, 15, 13, INK), line(c, 0, 11, 0, 15, INK), line(c, 15, 11, 15, 15, INK),
                                    tiny(c, s, 8 - 2 * len(s), 4, BLACK)))
    # LUp_PictureType: a diagram (risers), a plan (rooms), a drawing (a pencil line)
    g.append(lambda c: (line(c, 4, 1, 4, 14, RED2), line(c, 11, 1, 11, 14, (0, 0, 200)), line(c, 4, 5, 11, 5, GRAY),
                        line(c, 4, 10, 11, 10, GRAY)))
    g.append(lambda c: (rect(c, 1, 1, 14, 14, BLACK), line(c, 8, 1, 8, 14, BLACK), line(c, 1, 8, 8, 8, BLACK),
                        line(c, 8, 10, 8, 11, PAPER)))
    g.append(lambda c: (bezier(c, (1, 13), (4, 2), (10, 14), (14, 3), INK), line(c, 11, 1, 14, 4, ORANGE)))

    def disk(mark, col):
        def f(c):
            rect(c, 1, 1, 12, 14, (0, 80, 160), True), rect(c, 3, 2, 10, 5, PAPER, True)
            tiny(c, mark, 12, 10, col)
        return f
    g += [disk('?', RED2), disk('!', GREEN2), lambda c: (disk('', BLACK)(c), ellipse(c, 11, 11, 3, 3, BLACK, PAPER),
                                                         line(c, 11, 11, 11, 9, BLACK), line(c, 11, 11, 13, 11, BLACK))]

    def frame(sides, rounded):  # LUp_LabelRowStyle: which edges of the row's frame are drawn
        def f(c):
            line(c, 4, 7, 11, 7, GRAY)
            top, bottom = 'T' in sides, 'B' in sides
            for x in range(2, 14):
                if top:
                    c[3][x] = INK
                if bottom:
                    c[11][x] = INK
            if 'S' in sides:
                line(c, 1, 4, 1, 10, INK), line(c, 14, 4, 14, 10, INK)
            if rounded:  # the rounded edge's corners are cut, the others kept square
                for y in ((3,) if 'r' in rounded and rounded != 'b' else ()) + ((11,) if rounded in ('b', 'rb') else ()):
                    c[y][2] = c[y][13] = MAGENTA
                    c[y + (1 if y == 3 else -1)][1 if 'S' in sides else 2] = INK
                    c[y + (1 if y == 3 else -1)][14 if 'S' in sides else 13] = INK
            elif 'S' in sides:
                for y in ((3,) if top else ()) + ((11,) if bottom else ()):
                    c[y][1] = c[y][14] = INK
        return f
    g += [frame('', ''), frame('TBS', ''), frame('T', ''), frame('S', ''), frame('B', ''), frame('TBS', 'rb'),
          frame('T', 'r'), frame('B', 'b'), frame('TBS', 'r'), frame('TBS', 'b')]
    for n in range(6):  # LUp_LabelStyle: the style's number on a label
        g.append(lambda c, n=n: (rect(c, 1, 3, 14, 12, PAPER, True), rect(c, 1, 3, 14, 12, INK), tiny(c, str(n), 6, 5, BLACK)))
    return g


LIGHT2 = (210, 210, 210)


def editor_action_glyphs():
    """The drawing editor's actions in the common picture list, from number 192 in the order of its list."""
    def tool(kind):
        return lambda c: kind_glyph(c, kind)

    def arrow_select(c):
        for y in range(1, 13):
            for x in range(2, 2 + min(y, 8)):
                c[y][x] = BLACK if x in (2, 1 + min(y, 8)) or y == 12 else WHITE
        line(c, 6, 12, 9, 15, BLACK), line(c, 7, 12, 10, 15, BLACK)

    def crop(c):
        line(c, 4, 0, 4, 11, BLACK), line(c, 4, 11, 15, 11, BLACK), line(c, 0, 4, 11, 4, BLACK), line(c, 11, 4, 11, 15, BLACK)
        rect(c, 5, 5, 10, 10, FILL, True)

    def cut(c):
        polyline(c, [(1, 12), (5, 3), (10, 11), (14, 2)], INK)
        line(c, 2, 2, 12, 14, RED2), line(c, 3, 2, 13, 14, RED2)

    def glue(c):
        polyline(c, [(1, 12), (5, 3), (8, 8)], INK), polyline(c, [(8, 8), (10, 11), (14, 2)], INK)
        rect(c, 6, 6, 10, 10, GREEN2)
        c[8][8] = GREEN2

    def clip(mark):
        def f(c):
            rect(c, 1, 2, 12, 15, (160, 110, 40), True), rect(c, 4, 0, 9, 3, GRAY, True)
            rect(c, 3, 5, 10, 13, PAPER, True)
            if mark:
                tiny(c, mark, 5, 7, INK)
        return f

    def file_of(mark, col):
        def f(c):
            rect(c, 2, 0, 13, 15, PAPER, True), rect(c, 2, 0, 13, 15, BLACK)
            line(c, 10, 0, 13, 3, BLACK)
            for k, ch in enumerate(mark):
                tiny(c, ch, 2 + 4 * k, 9, col)
        return f

    return [crop, arrow_select, tool(1), tool(5), tool(10), tool(15), tool(20), tool(22), tool(25), tool(31), tool(40),
            tool(45), tool(60), cut, glue, lambda c: (picture(c), rect(c, 10, 10, 15, 15, GREEN2, True),
                                                      line(c, 11, 12, 14, 12, WHITE), line(c, 12, 11, 12, 14, WHITE)),
            lambda c: (block(c), rect(c, 10, 10, 15, 15, GREEN2, True), line(c, 11, 12, 14, 12, WHITE), line(c, 12, 11, 12, 14, WHITE)),
            lambda c: (file_of('', BLACK)(c), picture_small(c)), clip('W'), clip('E'), clip('T'),
            file_of('DXF', RED2), file_of('EMF', (0, 0, 200)), lambda c: (clip('')(c), picture_small(c, 4, 6))]


def picture_small(c, x0=4, y0=4):
    rect(c, x0, y0, x0 + 7, y0 + 6, (200, 230, 255), True), rect(c, x0, y0, x0 + 7, y0 + 6, BLACK)
    polygon(c, [(x0 + 1, y0 + 6), (x0 + 3, y0 + 3), (x0 + 5, y0 + 6)], GREEN2, GREEN2)


def strip_of(draws):
    strip = canvas(16 * len(draws), 16)
    for i, draw in enumerate(draws):
        c = canvas(16, 16)
        draw(c)
        for y in range(16):
            strip[y][16 * i:16 * i + 16] = c[y]
    return strip


def editor_images(root):
    save_bmp(os.path.join(root, 'editor', 'graph', 'res', 'GRAPHGLYPHS.bmp'), strip_of(graph_lookup_glyphs()))

    def texts(c):
        letter_a(c, INK, 1), line(c, 12, 4, 15, 4, GRAY), line(c, 12, 8, 15, 8, GRAY), line(c, 12, 12, 15, 12, GRAY)

    def shapes(c):
        rect(c, 1, 1, 9, 8, INK), ellipse(c, 10, 10, 4, 4, INK, FILL)

    def points(c):
        line(c, 4, 1, 4, 8, RED2), line(c, 1, 4, 8, 4, RED2), ellipse(c, 11, 11, 3, 3, GREEN2, (200, 255, 200))
    save_bmp(os.path.join(root, 'editor', 'graph', 'res', 'TABGLYPHS.bmp'), strip_of([texts, shapes, points]))
    save_bmp(os.path.join(root, 'editor', 'blocks', 'res', 'BLOCKIMAGES.bmp'), strip_of([block]))


def pipe_images(root):
    """The glyphs of the pipe module's connection types (CONNTYPES: 13 glyphs of 16 x 16 side by side, in
    the order of the lookup's entries GW, GZ, MW, MZ, F10, F16, F20, CUW, CUZ, P, S, DW, DZ): a pipe end
    coming from the left and its joint; internal joints are a socket, external ones a spigot; inch threads
    navy, metric threads green, copper joints copper, flanges with one bolt per pressure step."""
    d = os.path.join(root, 'catalogs', 'pipes', 'res')
    NAVY, GREEN, COPPER, STEEL = (0, 0, 128), (0, 128, 0), (184, 115, 51), (160, 160, 164)

    def pipe(c, x1=7, col=STEEL):
        rect(c, 0, 6, x1, 9, DARK), rect(c, 0, 7, x1, 8, col, True)

    def socket(c, col):  # the joint around the pipe's end
        pipe(c)
        rect(c, 7, 3, 14, 12, DARK), rect(c, 8, 4, 13, 11, col, True), rect(c, 8, 6, 14, 9, WHITE, True)

    def spigot(c, col):  # the pipe's end itself, thinner, past a collar
        pipe(c)
        rect(c, 7, 4, 9, 11, DARK), rect(c, 8, 5, 8, 10, col, True)
        rect(c, 10, 6, 15, 9, DARK), rect(c, 10, 7, 15, 8, col, True)

    def thread_in(col):
        def f(c):
            socket(c, col)
            for x in range(8, 14, 2):
                c[5][x] = c[10][x] = DARK
        return f

    def thread_out(col):
        def f(c):
            spigot(c, col)
            for x in range(10, 16, 2):
                c[5][x] = c[10][x] = col
        return f

    def flange(bolts):
        def f(c):
            pipe(c, 9)
            rect(c, 9, 1, 11, 14, DARK), rect(c, 10, 2, 10, 13, STEEL, True)
            for k in range(bolts):
                y = 2 + k * 5
                rect(c, 12, y, 14, y + 1, BLACK, True)
        return f

    def press(c):
        spigot(c, STEEL)
        rect(c, 11, 4, 14, 11, DARK), rect(c, 12, 5, 13, 10, (200, 200, 200), True)
        c[4][12] = c[11][12] = STEEL

    def screw(c):
        spigot(c, STEEL)
        for y in range(3, 13):
            w = 2 - abs(y - 7.5) // 2
            line(c, 11 - int(w), y, 14 + int(w) - 1, y, DARK if y in (3, 12) else (230, 200, 0))
        rect(c, 11, 3, 14, 12, DARK)

    glyphs = [thread_in(NAVY), thread_out(NAVY), thread_in(GREEN), thread_out(GREEN), flange(1), flange(2), flange(3),
              lambda c: socket(c, COPPER), lambda c: spigot(c, COPPER), press, screw,
              lambda c: socket(c, STEEL), lambda c: spigot(c, STEEL)]
    strip = canvas(16 * len(glyphs), 16)
    for i, g in enumerate(glyphs):
        c = canvas(16, 16)
        g(c)
        for y in range(16):
            strip[y][16 * i:16 * i + 16] = c[y]
    save_bmp(os.path.join(d, 'CONNTYPES.bmp'), strip)


if __name__ == '__main__':
    root = os.getcwd()
    toolbar_images(root)
    component_images(root)
    catalog_images(root)
    table_and_editor_images(root)
    editor_images(root)
    pipe_images(root)
