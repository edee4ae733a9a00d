"""Renames strings of a DWG of R2010 or later (the R2004 file container, UTF-16 strings) in place:
python3 dwg_rename.py IN.dwg OUT.dwg OLD=NEW ... , each NEW as many UTF-16 units as its OLD. Every whole
string OLD of the objects' section becomes NEW, the objects' CRCs and the pages' checksums are made
again, and each changed page is compressed again within its former compressed size. It makes drawings
with names outside ASCII in a release our DWG writer does not write, from the samples' R2013 drawing."""
import bisect
import struct
import sys

def rl(b, o): return struct.unpack_from('<I', b, o)[0]

def header_xor():
    seed = 1; out = bytearray()
    for _ in range(0x6C):
        seed = (seed * 0x343FD + 0x269EC3) & 0xFFFFFFFF
        out.append((seed >> 16) & 0xFF)
    return out

def decompress(src, pos, end):
    """R2004 compression's data src[pos:end] unpacked."""
    dst = bytearray()
    def rd():
        nonlocal pos
        b = src[pos]; pos += 1; return b
    def litlen():
        b = rd()
        if 1 <= b <= 0x0F: return b + 3, 0
        if b == 0:
            t = 0x0F
            while True:
                b = rd()
                if b: break
                t += 0xFF
            return t + b + 3, 0
        return 0, b
    def longoff():
        b = rd(); t = 0
        if b == 0:
            t = 0xFF
            while True:
                b = rd()
                if b: break
                t += 0xFF
        return t + b
    def twobyte():
        b1 = rd(); b2 = rd()
        return (b1 >> 2) | (b2 << 6), b1 & 3
    def lits(n):
        nonlocal pos
        dst.extend(src[pos:pos + n])
        pos += n
    n, op = litlen()
    lits(n)
    while pos < end:
        if op == 0: op = rd()
        if op >= 0x40:
            cb = ((op & 0xF0) >> 4) - 1
            o2 = rd()
            co = (o2 << 2) | ((op & 0x0C) >> 2)
            if op & 3: ln = op & 3; op = 0
            else: ln, op = litlen()
        elif 0x21 <= op <= 0x3F or op == 0x20:
            cb = op - 0x1E if op != 0x20 else longoff() + 0x21
            co, ln = twobyte()
            if ln: op = 0
            else: ln, op = litlen()
        elif 0x10 <= op <= 0x1F:
            if op == 0x11: break
            cb = (op & 7)
            cb = longoff() + 9 if cb == 0 else cb + 2
            hi = (op & 8) << 11
            co, ln = twobyte()
            co = co + hi + 0x3FFF
            if ln: op = 0
            else: ln, op = litlen()
        else:
            raise ValueError('opcode %x at %d' % (op, pos))
        start = len(dst) - co - 1
        if start < 0: raise ValueError('offset before start')
        for k in range(cb):
            dst.append(dst[start + k])
        lits(ln)
    return dst

# R2004 compression: literal runs and back references; greedy with one step of lookahead.
def _litlen(out, n):
    # a run of n >= 4 literals, after a zero in the low bits (or at the start)
    if n <= 18: out.append(n - 3); return
    v = n - 3 - 0x0F
    out.append(0)
    while v > 0xFF: out.append(0); v -= 0xFF
    out.append(v)

def _long(out, v):
    # v >= 1
    if v <= 0xFF: out.append(v); return
    out.append(0); v -= 0xFF
    while v > 0xFF: out.append(0); v -= 0xFF
    out.append(v)

def compress(data):
    n = len(data)
    heads = {}; prev = [-1] * n
    def insert(i):
        if i + 3 <= n:
            k = data[i:i + 3]
            prev[i] = heads.get(k, -1); heads[k] = i
    def best(i):
        if i + 3 > n: return 0, 0
        j = heads.get(data[i:i + 3], -1); bl = 0; bd = 0; tries = 0
        while j >= 0 and tries < 256:
            d = i - j
            if d > 0x3FFF + 0x7FFF: break
            l = 3
            while i + l < n and data[j + l] == data[i + l]: l += 1
            if l > bl or (l == bl and d < bd):
                bl, bd = l, d
            j = prev[j]; tries += 1
        if bl == 3 and bd - 1 > 0x3FFF: return 0, 0
        return bl, bd
    ops = []  # (literal start, literal count, match length, distance)
    i = 0; lit = 0
    for k in range(min(4, n)): insert(k)
    i = min(4, n); lit = 0; first = i
    lits_start = 0
    while i < n:
        l, d = best(i)
        if l >= 3:
            # lazy: a longer match one further on
            l2, d2 = best(i + 1) if i + 1 < n else (0, 0)
            if l2 > l + 1:
                insert(i); i += 1; continue
            ops.append((lits_start, i - lits_start, l, d))
            for k in range(i, i + l): insert(k)
            i += l; lits_start = i
        else:
            insert(i); i += 1
    ops.append((lits_start, n - lits_start, 0, 0))
    out = bytearray()
    # initial literals (at least 4)
    s, c, _, _ = ops[0] if ops else (0, n, 0, 0)
    _litlen(out, ops[0][1]); out += data[0:ops[0][1]]
    for idx, (s, c, l, d) in enumerate(ops[:-1]):
        nxt_s, nxt_c = ops[idx + 1][0], ops[idx + 1][1]
        co = d - 1
        low = nxt_c if 1 <= nxt_c <= 3 else 0
        if 3 <= l <= 14 and co <= 0x3FF:
            out.append(((l + 1) << 4) | ((co & 3) << 2) | low); out.append(co >> 2)
        elif co <= 0x3FFF:
            if l <= 33: out.append(l + 0x1E)
            else: out.append(0x20); _long(out, l - 0x21)
            out.append(((co & 0x3F) << 2) | low); out.append(co >> 6)
        else:
            v = co - 0x3FFF; hi = 8 if v > 0x3FFF else 0; v &= 0x3FFF
            if 3 <= l <= 9 and not (hi == 0 and l == 3): out.append(0x10 | hi | (l - 2))
            elif l >= 10: out.append(0x10 | hi); _long(out, l - 9)
            else: raise AssertionError
            out.append(((v & 0x3F) << 2) | low); out.append(v >> 6)
        if nxt_c >= 4: _litlen(out, nxt_c)
        out += data[nxt_s:nxt_s + nxt_c]
    out.append(0x11); out.append(0); out.append(0)
    return out


def checksum(seed, data):
    s1 = seed & 0xFFFF; s2 = seed >> 16; i = 0; n = len(data)
    while n:
        c = min(0x15B0, n); n -= c
        for k in range(c):
            s1 += data[i]; s2 += s1; i += 1
        s1 %= 0xFFF1; s2 %= 0xFFF1
    return (s2 << 16) | (s1 & 0xFFFF)

class File:
    def __init__(self, b):
        self.b = bytearray(b)
        x = header_xor()
        h = bytes(a ^ c for a, c in zip(b[0x80:0x80 + 0x6C], x))
        assert h[:11] == b'AcFssFcAJMB', h[:12]
        self.h = h
        pm_id, pm_addr, sm_id = rl(h, 0x50), struct.unpack_from('<Q', h, 0x54)[0] + 0x100, rl(h, 0x5C)
        pm = self.system(pm_addr, 0x41630E3B)
        self.pages = {}
        addr = 0x100
        for o in range(0, len(pm), 8):
            num, size = struct.unpack_from('<iI', pm, o)
            if num < 0:
                raise ValueError('gap in page map')
            self.pages[num] = (addr, size)
            addr += size
        sm = self.system(self.pages[sm_id][0], 0x4163003B)
        count = rl(sm, 0); o = 20
        self.sections = {}
        for _ in range(count):
            size, npages, maxsize, _u, comp, sid, enc = struct.unpack_from('<QIIIIII', sm, o); o += 32
            name = sm[o:o + 64].split(b'\0')[0].decode(); o += 64
            plist = []
            for _p in range(npages):
                pn, ds, so = struct.unpack_from('<IIQ', sm, o); o += 16
                plist.append((pn, ds, so))
            self.sections[name] = dict(size=size, max=maxsize, comp=comp, id=sid, enc=enc, pages=plist)
    def system(self, addr, kind):
        t, _dsize, csize = struct.unpack_from('<III', self.b, addr)
        assert t == kind, hex(t)
        return decompress(self.b, addr + 20, addr + 20 + csize)
    def page_header(self, addr):
        mask = 0x4164536B ^ addr
        return [rl(self.b, addr + 4 * k) ^ mask for k in range(8)]
    def set_page_header(self, addr, f):
        mask = 0x4164536B ^ addr
        for k in range(8): struct.pack_into('<I', self.b, addr + 4 * k, f[k] ^ mask)
    def section(self, name):
        s = self.sections[name]
        out = bytearray(s['size']); parts = []
        for pn, ds, so in s['pages']:
            addr = self.pages[pn][0]
            f = self.page_header(addr)
            if s['comp'] == 2:
                d = decompress(self.b, addr + 32, addr + 32 + f[2])
            else:
                d = self.b[addr + 32: addr + 32 + f[2]]
            out[so:so + len(d)] = d
            parts.append((pn, addr, so, len(d), f))
        return out, parts

def crc16(data, seed=0xC0C1):
    c = seed
    for b in data:
        c ^= b
        for _ in range(8):
            c = (c >> 1) ^ 0xA001 if c & 1 else c >> 1
    return c

def read_ms(d, o):
    v = 0; sh = 0
    while True:
        w = d[o] | (d[o + 1] << 8); o += 2
        v |= (w & 0x7FFF) << sh; sh += 15
        if not w & 0x8000: return v, o

def read_umc(d, o):
    v = 0; sh = 0
    while True:
        b = d[o]; o += 1
        v |= (b & 0x7F) << sh; sh += 7
        if not b & 0x80: return v, o

def objects(d, handles):
    """Object offsets from the handle map section."""
    out = []; o = 0
    while o + 2 <= len(handles):
        size = (handles[o] << 8) | handles[o + 1]
        if size <= 2: break
        end = o + size; p = o + 2; h = 0; off = 0
        while p < end:
            dh, p = read_umc(handles, p)
            # signed MC
            v = 0; sh = 0
            while True:
                b = handles[p]; p += 1
                if b & 0x80: v |= (b & 0x7F) << sh; sh += 7
                else:
                    neg = b & 0x40; v |= (b & 0x3F) << sh
                    if neg: v = -v
                    break
            h += dh; off += v
            out.append((h, off))
        o = end + 2
    return out

def bits_find(d, pattern):
    """Bit positions where pattern (bytes) starts in d."""
    res = []
    n = int.from_bytes(d, 'big'); total = len(d) * 8
    for shift in range(8):
        # bytes of d read from bit 'shift'
        s = ((n << shift) & ((1 << total) - 1)).to_bytes(len(d), 'big')
        i = s.find(pattern)
        while i >= 0:
            res.append(i * 8 + shift); i = s.find(pattern, i + 1)
    return sorted(res)

def bits_put(d, bitpos, data):
    for k, byte in enumerate(data):
        for j in range(8):
            p = bitpos + 8 * k + j
            bit = (byte >> (7 - j)) & 1
            if bit: d[p >> 3] |= 0x80 >> (p & 7)
            else: d[p >> 3] &= ~(0x80 >> (p & 7)) & 0xFF

def get_bits(d, pos, n):
    v = 0
    for k in range(n):
        p = pos + k
        v = (v << 1) | ((d[p >> 3] >> (7 - (p & 7))) & 1)
    return v

def full_strings(d, old):
    """Bit positions of old as a whole string (after its BS length of as many characters)."""
    n = len(old); res = []
    for p in bits_find(bytes(d), old.encode('utf-16le')):
        short = p >= 10 and get_bits(d, p - 10, 2) == 1 and get_bits(d, p - 8, 8) == n
        long_ = p >= 18 and get_bits(d, p - 18, 2) == 0 and get_bits(d, p - 16, 16) == ((n & 0xFF) << 8 | n >> 8)
        if short or long_: res.append(p)
    return res

def rename(b, renames):
    """The R2004-container DWG b (R2010 and later) with the strings renamed, same lengths in UTF-16."""
    f = File(b)
    name = 'AcDb:AcDbObjects'
    sec = f.sections[name]
    assert sec['comp'] == 2
    d, parts = f.section(name)
    orig = bytes(d)
    hm, _ = f.section('AcDb:Handles')
    starts = sorted(o for _h, o in objects(d, bytes(hm)))
    touched = set()
    for old, new in renames:
        assert len(old) == len(new) and len(old.encode('utf-16le')) == len(new.encode('utf-16le')), (old, new)
        found = full_strings(d, old)
        assert found, old
        for p in found:
            bits_put(d, p, new.encode('utf-16le'))
            touched.add(starts[bisect.bisect_right(starts, p // 8) - 1])
    for o in touched:
        size, p = read_ms(d, o)
        _hs, p2 = read_umc(d, p)
        end = p2 + size
        crc = orig[end] | (orig[end + 1] << 8)
        a = next(a for a in (o, p, p2) if crc16(orig[a:end]) == crc)
        c = crc16(d[a:end]); d[end] = c & 0xFF; d[end + 1] = c >> 8
    # Each changed page compressed again, within its compressed size (the rest after the end mark zero).
    for pn, addr, so, ln, fh in parts:
        if d[so:so + ln] == orig[so:so + ln]: continue
        c = compress(bytes(d[so:so + ln]))
        if len(c) > fh[2]: raise ValueError('page %d compresses to %d bytes, over its %d' % (pn, len(c), fh[2]))
        f.b[addr + 32: addr + 32 + fh[2]] = bytes(c) + bytes(fh[2] - len(c))
        assert bytes(decompress(f.b, addr + 32, addr + 32 + fh[2])) == bytes(d[so:so + ln])
        g = list(fh)
        g[7] = checksum(0, f.b[addr + 32: addr + 32 + fh[2]])
        g[6] = 0
        g[6] = checksum(g[7], struct.pack('<8I', *g))
        f.set_page_header(addr, g)
    return bytes(f.b)

if __name__ == '__main__':
    src, dst = sys.argv[1], sys.argv[2]
    pairs = [a.split('=', 1) for a in sys.argv[3:]]
    out = rename(open(src, 'rb').read(), pairs)
    open(dst, 'wb').write(out)
