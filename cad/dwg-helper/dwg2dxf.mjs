// Reads a DWG drawing and writes it as DXF, through libredwg-web first and libdxfrw-web when that fails.
//
//   node --liftoff-only dwg2dxf.mjs [--engine auto|libredwg|libdxfrw] INPUT.dwg OUTPUT.dxf
//   node --liftoff-only dwg2dxf.mjs --serve
//
// The DXF goes to the output file only (the engines print on stdout). The last line on stderr is
// "engine: <name>" on success. Exit codes: 0 written, 2 no engine could read the drawing, 3 usage or
// engines missing, 4 the drawing is damaged (the first engine's own checks failed: no second engine is
// asked).
//
// With --serve the program stays and reads one request a line on stdin, {"engine", "input", "output"}
// as JSON, and answers each with one line on stdout starting with "@ard-dwg " and JSON: {"code", "engine",
// "partial", "message"} with the codes above; before an engine starts on a request it says so with the
// line "@ard-dwg-taken". The engines stay compiled between requests, which is
// most of a reading's time.
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(import.meta.url);
const log = [];
const quiet = { print: (s) => log.push(s), printErr: (s) => log.push(s) };

// Serving, each step an engine ends on a drawing is said ("@ard-dwg-step <what>"): the caller's time
// limit counts from the last one, so a big drawing read steadily is not taken for a hung helper.
let step = () => {};

function fail(code, text) {
  process.stderr.write(`error: ${text}\n`);
  process.exit(code);
}

// Both engines' glue code prints through console.log as well as through print.
const consoleLog = console.log;
console.log = (...a) => log.push(a.join(' '));

function latin1Lines(bytes) {
  return Buffer.from(bytes).toString('latin1').split(/\r?\n/);
}

// Pairs of (code, value) lines from a DXF held as latin1 text lines; the last odd line is dropped.
function tagPairs(lines) {
  const tags = [];
  for (let i = 0; i + 1 < lines.length; i += 2) tags.push([lines[i].trim(), lines[i + 1]]);
  return tags;
}

function joinTags(tags) {
  let out = '';
  for (const [code, value] of tags) out += `${code.padStart(3)}\r\n${value}\r\n`;
  return Buffer.from(out, 'latin1');
}

// libredwg-web's error bits: a wrong CRC means the bytes are not what was written; from 128 on its
// reading is incomplete. Either is a damaged drawing, which no second engine is asked to read (it
// would read less of it, or spend minutes on it). 64 (a value out of range) and the bits below it
// but the CRC come with drawings it reads whole.
const wrongCrc = 1, critical = 128;
const errorNames = ['wrong CRC', 'not yet supported', 'unhandled class', 'invalid type', 'invalid handle',
                    'invalid extended data', 'value out of bounds', 'classes not found', 'section not found',
                    'page not found', 'internal error', 'invalid DWG', 'input error', 'out of memory'];

class DamagedDrawing extends Error {}

function checkDamage(error, what) {
  if ((error & wrongCrc) === 0 && error < critical) return;
  const names = errorNames.filter((_, bit) => error & (1 << bit));
  throw new DamagedDrawing(`libredwg-web ${what}: error ${error} (${names.join(', ')})`);
}

// R13 to R2000 files give each object's place in their object map, and each object starts with its size
// (a modular short: 15 bits a word, the top bit for another word) and ends with a CRC. An object whose
// size runs past the end of the file is damaged: its CRC lies outside the file, so libredwg-web's check
// does not see it, and the engines read on past the bytes (libdxfrw-web took a fuzzed 6 KB drawing's
// size of 2^30 for minutes and 600 MB, libredwg-web seconds). Such a file is refused before any engine
// reads it. Only the map's entries that lie in the file are looked at: the engines judge the rest.
function checkObjectSizes(bytes) {
  const version = bytes.toString('latin1', 0, 6);
  if (!['AC1012', 'AC1014', 'AC1015'].includes(version) || bytes.length < 0x19 + 3 * 9) return;
  const records = bytes.readUInt32LE(0x15);
  if (records < 3 || 0x19 + records * 9 > bytes.length) return;
  let at = bytes.readUInt32LE(0x19 + 2 * 9 + 1);
  const mapEnd = Math.min(bytes.length, at + bytes.readUInt32LE(0x19 + 2 * 9 + 5));
  while (at + 2 <= mapEnd) {
    const size = bytes.readUInt16BE(at);
    if (size <= 2 || at + size > mapEnd) return;
    const end = at + size;
    let handle = 0, offset = 0;
    for (let p = at + 2; p < end;) {
      // The handle's step (unsigned) and the offset's (signed), 7 bits a byte, lowest first.
      let step = 0, move = 0;
      for (let shift = 0; p < end; shift += 7) {
        const b = bytes[p++];
        step += (b & 0x7f) * 2 ** shift;
        if (!(b & 0x80)) break;
      }
      for (let shift = 0; p < end; shift += 7) {
        const b = bytes[p++];
        if (!(b & 0x80)) {
          move += (b & 0x3f) * 2 ** shift;
          if (b & 0x40) move = -move;
          break;
        }
        move += (b & 0x7f) * 2 ** shift;
      }
      handle += step;
      offset += move;
      if (offset < 0 || offset + 2 > bytes.length) continue;
      let length = 0, data = offset;
      for (let shift = 0; data + 2 <= bytes.length; shift += 15) {
        const word = bytes.readUInt16LE(data);
        data += 2;
        length += (word & 0x7fff) * 2 ** shift;
        if (!(word & 0x8000)) break;
      }
      if (data + length + 2 > bytes.length)
        throw new DamagedDrawing(`the object ${handle.toString(16).toUpperCase()} at ${offset} claims ${length} bytes, ` +
                                 `past the end of the file (${bytes.length} bytes)`);
    }
    at = end + 2;
  }
}

// The engines are compiled once and kept; an engine that failed is dropped (its memory may be
// left broken) and compiled again for the next drawing.
let libreDwg = null;
let libDxfrw = null;

async function libreDwgEngine() {
  if (!libreDwg) {
    const { createModule, LibreDwg } = await import('@mlightcad/libredwg-web');
    const wasmDir = path.join(here, 'node_modules/@mlightcad/libredwg-web/wasm');
    const module = await createModule({ ...quiet, locateFile: (f) => path.join(wasmDir, f) });
    libreDwg = { module, lib: LibreDwg.createByWasmInstance(module) };
  }
  return libreDwg;
}

async function viaLibreDwg(bytes) {
  const { module, lib } = await libreDwgEngine();
  const input = 'drawing.dwg', output = 'drawing.dxf';
  let data = null;
  try {
    module.FS.writeFile(input, new Uint8Array(bytes));
    const read = module.dwg_read_file(input);
    data = read.data || null;
    step('read');
    checkDamage(read.error, 'read');
    if (!data) throw new Error('libredwg-web read nothing');
    // One walk over the drawing's objects: the chains and cap angles checked before the DXF is asked
    // for, and what the fixes need (a walk each took 3 to 6 s of a million-entity drawing).
    const { flags, offByHandle, offByName, blocks, references, entities } = drawingObjects(lib, data);
    const written = module.dwg_write_dxf(input, output);
    step('written');
    checkDamage(written, 'conversion');
    if (written !== 0) throw new Error(`libredwg-web wrote no DXF (error ${written})`);
    const dxf = module.FS.readFile(output);
    if (!dxf || dxf.length === 0) throw new Error('libredwg-web wrote no DXF');
    // Its DXF writes every layer as off; the layer table of its own reading knows which really are.
    const tags = new DxfTags(dxf);
    const decode = textDecoder(tags);
    checkEntityCount(tags, entities);
    // The whole conversion of the drawing (a tenth of a second and more) only when a block the drawing
    // has came out of the DXF without entities: whether it has any is the converted drawing's to say.
    const blocksWritten = writtenBlocks(tags, decode);
    if (blocks.some((name) => !blocksWritten.get(name))) checkBlocks(blocksWritten, convertedBlocks(lib, data), references);
    // Our own reading of a big DXF takes seconds too: a step, so that the limit follows it.
    step('checked');
    fixLayerStates(tags, offByHandle, offByName, decode);
    fixDimensions(tags, flags);
    return tags.bytes();
  } finally {
    for (const f of [input, output])
      if (module.FS.analyzePath(f, false).exists) module.FS.unlink(f);
    if (data) lib.dwg_free(data);
  }
}

// A DXF's (code, value) pairs of lines, read in place: the codes as numbers (-1 for one that is not a
// plain integer), the values sliced as latin1 strings when asked (one character a byte), and values
// replaced in the bytes given back. A last line without its pair is left out of the pairs. The lines are
// found in the bytes themselves: a latin1 string of the whole DXF and indexOf on it took 12 times as long
// for three times the drawing (100,000 and 300,000 entities).
class DxfTags {
  constructor(bytes) {
    this.source = bytes;
    const b = this.buffer = Buffer.from(bytes.buffer, bytes.byteOffset, bytes.length);
    const length = b.length;
    let lines = 0;
    for (let i = 0; i < length; ++i) if (b[i] === 10) ++lines;
    const capacity = (lines >> 1) + 1;
    const code = new Int32Array(capacity), from = new Int32Array(capacity), to = new Int32Array(capacity);
    let n = 0;
    for (let p = 0; p < length;) {
      let codeEnd = p;
      while (codeEnd < length && b[codeEnd] !== 10) ++codeEnd;
      if (codeEnd >= length) break;
      let last = codeEnd + 1;
      while (last < length && b[last] !== 10) ++last;
      code[n] = codeNumber(b, p, codeEnd);
      from[n] = codeEnd + 1;
      to[n] = last > codeEnd + 1 && b[last - 1] === 13 ? last - 1 : last;
      ++n;
      p = last + 1;
    }
    this.length = n;
    this.code = code;
    this.from = from;
    this.to = to;
    this.edits = new Map();
  }
  value(k) { return this.edits.has(k) ? this.edits.get(k) : this.buffer.latin1Slice(this.from[k], this.to[k]); }
  // The 0 tags (where each object starts) and their trimmed values, found once for every pass that
  // looks for objects of a type: each pass sliced the value of every 0 tag again.
  objects() {
    if (!this.starts) {
      const starts = [], types = [];
      for (let i = 0; i < this.length; ++i)
        if (this.code[i] === 0) { starts.push(i); types.push(this.value(i).trim()); }
      this.starts = starts;
      this.types = types;
    }
    return { starts: this.starts, types: this.types };
  }
  set(k, value) { this.edits.set(k, value); }
  // The DXF with the values replaced; the bytes as they came when none was.
  bytes() {
    if (this.edits.size === 0) return Buffer.from(this.source.buffer, this.source.byteOffset, this.source.length);
    const parts = [];
    let at = 0;
    for (const k of [...this.edits.keys()].sort((a, b) => a - b)) {
      parts.push(this.source.subarray(at, this.from[k]), Buffer.from(this.edits.get(k), 'latin1'));
      at = this.to[k];
    }
    parts.push(this.source.subarray(at));
    return Buffer.concat(parts);
  }
}

// The group code of the line bytes[from, to) as a number, with the blanks around it that a trim drops;
// -1 for anything else (a sign, a leading zero, other characters), which no code asked for is.
function codeNumber(bytes, from, to) {
  const blank = (c) => c === 32 || (c >= 9 && c <= 13) || c === 160;
  while (from < to && blank(bytes[from])) ++from;
  while (to > from && blank(bytes[to - 1])) --to;
  if (to === from || to - from > 9 || (to - from > 1 && bytes[from] === 48)) return -1;
  let v = 0;
  for (let i = from; i < to; ++i) {
    const c = bytes[i];
    if (c < 48 || c > 57) return -1;
    v = v * 10 + (c - 48);
  }
  return v;
}

// The DXF's text as the drawing's own reading has it: UTF-8 from R2007 (AC1021), before that the code
// page of $DWGCODEPAGE (ANSI_1250 ...; absent or unknown: 1252), as our DXF reader takes it; the values
// come as latin1 strings (one character a byte).
function textDecoder(tags) {
  let version = '', page = '';
  for (let i = 0; i + 1 < tags.length; ++i) {
    const code = tags.code[i];
    if (code === 0 && tags.value(i).trim() === 'ENDSEC') break;
    if (code !== 9) continue;
    const name = tags.value(i).trim();
    if (name === '$ACADVER' && tags.code[i + 1] === 1) version = tags.value(i + 1).trim().toUpperCase();
    else if (name === '$DWGCODEPAGE' && tags.code[i + 1] === 3) page = tags.value(i + 1).trim().toUpperCase();
  }
  let decoder = null;
  if (/^AC\d{4}$/.test(version) && parseInt(version.slice(2), 10) >= 1021) decoder = new TextDecoder('utf-8');
  else {
    const number = /^ANSI_(\d+)$/.exec(page);
    try { decoder = new TextDecoder(number ? `windows-${number[1]}` : 'windows-1252'); } catch { decoder = null; }
    if (!decoder) decoder = new TextDecoder('windows-1252');
  }
  // Characters the page lacks come as \U+XXXX in any release.
  return (value) => decoder.decode(Buffer.from(value, 'latin1'))
    .replace(/\\U\+([0-9A-Fa-f]{4})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)));
}

// The entities of the DXF's ENTITIES and BLOCKS sections (sub-entities and block frames left out).
function writtenEntityCount(tags) {
  let section = null, n = 0;
  const { starts, types } = tags.objects();
  for (let o = 0; o < starts.length; ++o) {
    const i = starts[o], type = types[o];
    if (type === 'SECTION') {
      section = i + 1 < tags.length && tags.code[i + 1] === 2 ? tags.value(i + 1).trim() : null;
      continue;
    }
    if ((section === 'ENTITIES' || section === 'BLOCKS') &&
        !['ENDSEC', 'BLOCK', 'ENDBLK', 'VERTEX', 'SEQEND', 'ATTRIB'].includes(type))
      ++n;
  }
  return n;
}

// A damaged drawing can read with error 0 and every entity in libredwg-web's own object list, while its
// DXF writer, walking the blocks' chains, writes fewer (sample_2018 with one byte changed: none of its 6
// model-space entities, the object list holding all of them). A DXF with fewer entities than the
// reading's own count of the kinds the writer writes is no reading of the drawing: the drawing is refused
// as damaged, rather than opened short without a word (and saved so, by a layer edit or code 15).
function checkEntityCount(tags, entities) {
  const written = writtenEntityCount(tags);
  if (written < entities)
    throw new DamagedDrawing(`libredwg-web's DXF holds ${written} of the ${entities} entities its reading has`);
}

// The blocks of the DXF's BLOCKS section by upper-case name, with how many entities each holds.
function writtenBlocks(tags, decode) {
  const written = new Map();
  let inBlocks = false, block = null;
  const { starts, types } = tags.objects();
  for (let o = 0; o < starts.length; ++o) {
    const i = starts[o], type = types[o];
    if (type === 'SECTION') inBlocks = i + 1 < tags.length && tags.value(i + 1).trim() === 'BLOCKS';
    if (!inBlocks) continue;
    if (type === 'BLOCK') {
      block = '';
      for (let k = i + 1; k < tags.length && tags.code[k] !== 0; ++k)
        if (tags.code[k] === 2) { block = decode(tags.value(k)).trim().toUpperCase(); break; }
      written.set(block, 0);
    } else if (type === 'ENDBLK') {
      block = null;
    } else if (block !== null && !['VERTEX', 'SEQEND', 'ATTRIB'].includes(type)) {
      written.set(block, written.get(block) + 1);
    }
  }
  return written;
}

// libredwg-web's DXF can leave out blocks that its own reading has (every block whose header is
// numbered below the entities of a block holding a POLYLINE before it): such a DXF is not the
// drawing, and the second engine is asked. An external reference's entities (which a file should not
// hold) are the referenced drawing's: the DXF rightly leaves them out.
function checkBlocks(written, db, references) {
  const lost = [];
  for (const record of db.tables?.BLOCK_RECORD?.entries ?? []) {
    const name = String(record.name ?? '').trim().toUpperCase();
    if (!name || name.startsWith('*MODEL_SPACE') || name.startsWith('*PAPER_SPACE') || references.has(name)) continue;
    if ((record.entities?.length ?? 0) > 0 && !written.get(name)) lost.push(record.name);
  }
  if (lost.length) throw new Error(`libredwg-web's DXF left out the blocks ${lost.join(', ')}`);
}

// The block records as libredwg-web's convert() gives them, for checkBlocks. convert() fails on some
// entities its own reading gives, which its DXF writer takes (a multiline whose vertices have no lines:
// it maps their missing line lists); the drawing is no less read. Each block record's entities are then
// counted along its chain (checkChain found none running in a ring).
function convertedBlocks(lib, data) {
  try {
    return lib.convert(data);
  } catch {
    const entries = [];
    const n = lib.dwg_get_num_objects(data);
    for (let i = 0; i < n; ++i) {
      const obj = lib.dwg_get_object(data, i);
      if (!obj || lib.dwg_object_get_fixedtype(obj) !== blockHeaderType) continue;
      const tio = objectTio(lib, obj);
      if (!tio) continue;
      const block = lib.dwg_entity_block_header_get_block(tio);
      const entities = [];
      for (let e = lib.get_first_owned_entity(obj); e && entities.length <= n; e = lib.get_next_owned_entity(obj, e))
        entities.push(e);
      entries.push({ name: block?.name || lib.dwg_dynapi_entity_data(tio, 'name') || '', entities });
    }
    return { tables: { BLOCK_RECORD: { entries } } };
  }
}

const ordinateType = 20;    // the DWG object type of an ordinate dimension
// What the entity count compares: entities of the fixed kinds, less the block frames and sub-entities
// (ATTRIB 2, BLOCK 4, ENDBLK 5, SEQEND 6, the vertices 10-14), which the DXF count leaves out too. Proxy
// entities (498) and the kinds of classes (500 on) are not all written by the DXF writer (example_r14's
// six) and are not counted; nor are the entities of external references, which it leaves out.
const entitySupertype = 0, proxyEntityType = 498;
const frameTypes = new Set([2, 4, 5, 6, 10, 11, 12, 13, 14]);
const layerType = 51, blockHeaderType = 49;

// What the fixes need of the drawing's own reading, in one walk over its objects: the flag bytes of each
// ordinate dimension as the file stores them, by handle (the first byte's bit 0 is set when the text is
// at its default place, the second's bit 0 when the ordinate is an X one); each layer's off state by
// handle and by name; the upper-case names of the blocks other than the model and paper spaces and
// external references, and those of the external references (and overlays). The same walk checks each
// block's chain (checkChain) and each multiline style's cap angles (checkCapAngles).
function drawingObjects(lib, data) {
  const flags = new Map(), offByHandle = new Map(), offByName = new Map(), blocks = [], references = new Set();
  // Entities by the handle of the block that owns them (0 for the spaces of R2004 on, which give none).
  const owners = new Map(), referenceHandles = new Set();
  for (let i = 0, n = lib.dwg_get_num_objects(data); i < n; ++i) {
    const obj = lib.dwg_get_object(data, i);
    if (!obj) continue;
    const type = lib.dwg_object_get_fixedtype(obj);
    if (type === blockHeaderType) checkChain(lib, obj, n);
    if (type === mlineStyleType) {
      const tio = objectTio(lib, obj);
      if (tio) checkCapAngles(lib, tio);
      continue;
    }
    if (type < proxyEntityType && !frameTypes.has(type) && lib.dwg_object_get_supertype(obj) === entitySupertype) {
      const owner = String(lib.dwg_object_entity_get_ownerhandle_object(lib.dwg_object_to_entity(obj))?.absolute_ref ?? 0);
      owners.set(owner, (owners.get(owner) ?? 0) + 1);
    }
    if (type === ordinateType) {
      const entity = lib.dwg_object_to_entity(obj);
      const tio = lib.dwg_object_to_entity_tio(obj);
      if (!entity || !tio) continue;
      const handle = lib.dwg_object_entity_get_handle_object(entity)?.value;
      const flag1 = lib.dwg_dynapi_entity_data(tio, 'flag1');
      const flag2 = lib.dwg_dynapi_entity_data(tio, 'flag2');
      if (handle === undefined || typeof flag1 !== 'number' || typeof flag2 !== 'number') continue;
      flags.set(handle.toString(16).toUpperCase(), { textMoved: !(flag1 & 1), xOrdinate: !!(flag2 & 1) });
    } else if (type === layerType || type === blockHeaderType) {
      const tio = objectTio(lib, obj);
      if (!tio) continue;
      if (type === layerType) {
        const off = lib.dwg_dynapi_entity_data(tio, 'off') != 0;
        const handle = lib.dwg_object_get_handle_object(obj)?.value;
        if (handle !== undefined) offByHandle.set(handle.toString(16).toUpperCase(), off);
        offByName.set(lib.dwg_dynapi_entity_data(tio, 'name'), off);
      } else {
        const block = lib.dwg_entity_block_header_get_block(tio);
        const name = String(block?.name || lib.dwg_dynapi_entity_data(tio, 'name') || '').trim().toUpperCase();
        const reference = lib.dwg_dynapi_entity_data(tio, 'blkisxref') || lib.dwg_dynapi_entity_data(tio, 'xrefoverlaid');
        if (name && reference) {
          references.add(name);
          const handle = lib.dwg_object_get_handle_object(obj)?.value;
          if (handle !== undefined) referenceHandles.add(String(handle));
        }
        else if (name && !name.startsWith('*MODEL_SPACE') && !name.startsWith('*PAPER_SPACE')) blocks.push(name);
      }
    }
  }
  // An external reference's own entities (which a file should not hold) the DXF leaves out.
  let entities = 0;
  for (const [owner, count] of owners) if (!referenceHandles.has(owner)) entities += count;
  return { flags, offByHandle, offByName, blocks, references, entities };
}

// libredwg-web's convert() follows each block's chain of entities until it ends, and a damaged chain
// that runs in a ring never ends (a fuzzed DWG of 6 KB held it for minutes, growing past a gigabyte); its
// DXF writer takes seconds over such a ring. Such a drawing is no reading of libredwg-web's: the second
// engine is asked, before the DXF is written.
function checkChain(lib, obj, n) {
  const seen = new Set();
  for (let e = lib.get_first_owned_entity(obj); e; e = lib.get_next_owned_entity(obj, e)) {
    if (seen.has(e) || seen.size > n) throw new Error('libredwg-web: the entities of a block run in a ring');
    seen.add(e);
  }
}

// libredwg-web's DXF writer brings a multiline style's end cap angles into one turn a turn at a time: an
// angle of 10^16 degrees held it for minutes. Past a million turns (a style's caps lie between 10 and 170
// degrees) its DXF is not asked for and the second engine reads the drawing.
const mlineStyleType = 73, mostCapAngle = 2 * Math.PI * 1e6;
function checkCapAngles(lib, tio) {
  for (const field of ['start_angle', 'end_angle']) {
    const angle = lib.dwg_dynapi_entity_data(tio, field);
    if (typeof angle === 'number' && Math.abs(angle) > mostCapAngle)
      throw new Error(`libredwg-web: a multiline style's ${field.replace('_', ' ')} of ${angle} radians`);
  }
}

// A table record's own data, as libredwg-web's conversion takes it (none for what is not an object).
function objectTio(lib, obj) {
  try {
    return lib.dwg_object_get_supertype(obj) === 1 ? lib.dwg_object_to_object_tio(obj) || null : null;
  } catch {
    return null;
  }
}

// libredwg-web writes a dimension by two lines with its point on the arc as 10 and the second line's
// end as 16, the other way round, and an X ordinate with flag 128 (text moved) where 64 belongs: the
// ordinate's 64 and 128 are set again from the flag bytes read from the file.
function fixDimensions(tags, flags) {
  const { starts, types } = tags.objects();
  for (let o = 0; o < starts.length; ++o) {
    if (types[o] !== 'DIMENSION') continue;
    const i = starts[o];
    let end = i + 1, handle = null, kind = -1;
    while (end < tags.length && tags.code[end] !== 0) {
      if (tags.code[end] === 5) handle = tags.value(end).trim().toUpperCase();
      else if (tags.code[end] === 70) kind = end;
      ++end;
    }
    const flag = kind < 0 ? NaN : parseInt(tags.value(kind), 10);
    if ((flag & 7) === 2) {
      // The values change places; the codes keep the order the engine writes.
      const first = (code) => { for (let k = i + 1; k < end; ++k) if (tags.code[k] === code) return k; return -1; };
      for (const [a, b] of [[10, 16], [20, 26], [30, 36]]) {
        const ka = first(a), kb = first(b);
        if (ka > i && kb > i) {
          const va = tags.value(ka);
          tags.set(ka, tags.value(kb));
          tags.set(kb, va);
        }
      }
    } else if ((flag & 7) === 6 && flags.has(handle)) {
      const { textMoved, xOrdinate } = flags.get(handle);
      tags.set(kind, String((flag & ~192) | (xOrdinate ? 64 : 0) | (textMoved ? 128 : 0)).padStart(6));
    }
  }
}

// Sets the sign of each LAYER record's colour (62) from the layers' real on/off state.
function fixLayerStates(tags, offByHandle, offByName, decode) {
  const { starts, types } = tags.objects();
  for (let o = 0; o < starts.length; ++o) {
    if (types[o] !== 'LAYER') continue;
    const i = starts[o];
    let end = i + 1;
    while (end < tags.length && tags.code[end] !== 0) ++end;
    let handle = null, name = null, colour = -1;
    for (let k = i + 1; k < end; ++k) {
      if (tags.code[k] === 5) handle = tags.value(k).trim().toUpperCase();
      else if (tags.code[k] === 2 && name === null) name = decode(tags.value(k));
      else if (tags.code[k] === 62) colour = k;
    }
    if (colour < 0) continue;
    let off = handle !== null ? offByHandle.get(handle) : undefined;
    if (off === undefined && name !== null) off = offByName.get(name);
    if (off === undefined) continue;
    const value = Math.abs(parseInt(tags.value(colour), 10)) || 7;
    const fixed = String(off ? -value : value).padStart(6);
    if (fixed !== tags.value(colour)) tags.set(colour, fixed);
  }
}

function fmt(v) {
  if (!Number.isFinite(v)) return '0.0';
  const s = String(v);
  return /[.eE]/.test(s) ? s : `${s}.0`;
}

function point(tags, base, c) {
  tags.push([String(base), fmt(c.x)], [String(base + 10), fmt(c.y)], [String(base + 20), fmt(c.z)]);
}

function common(tags, e, kind, handle) {
  tags.push(['0', kind], ['5', handle.toString(16).toUpperCase()], ['100', 'AcDbEntity'],
            ['8', clean(e.layer) || '0']);
  const lt = clean(e.lineType);
  if (lt && lt.toUpperCase() !== 'BYLAYER') tags.push(['6', lt]);
  if (e.color !== 256) tags.push(['62', String(e.color)]);
}

function clean(s) {
  return typeof s === 'string' ? s.replace(/\0+$/g, '') : '';
}

// Every point a dimension's getters give (its definition points), zero points left out.
function dimensionPoints(d) {
  const points = [];
  for (let proto = Object.getPrototypeOf(d); proto && proto !== Object.prototype; proto = Object.getPrototypeOf(proto)) {
    for (const key of Object.getOwnPropertyNames(proto)) {
      if (!key.startsWith('get') || key === 'getExtrusion' || typeof d[key] !== 'function' || d[key].length !== 0) continue;
      let p;
      try { p = d[key](); } catch { continue; }
      if (p && typeof p === 'object' && typeof p.x === 'number' && (p.x !== 0 || p.y !== 0)) points.push([p.x, p.y]);
    }
  }
  return points;
}

// libdxfrw-web reads a dimension without the name of its block. The block holds points at the
// dimension's definition points: each dimension takes the unused "*D" block sharing most of them.
function dimensionBlocks(m, db, dimensions) {
  const blocks = [];
  for (let i = 0; i < db.blocks.size(); ++i) {
    const b = db.blocks.get(i);
    const name = clean(b.name);
    if (!name.startsWith('*D')) continue;
    const points = [];
    for (let k = 0, es = b.entities; k < es.size(); ++k) {
      const e = es.get(k);
      if (e.eType.value === m.DRW_ETYPE.POINT.value) points.push([e.basePoint.x, e.basePoint.y]);
    }
    blocks.push({ name, points, used: false });
  }
  const near = (a, b) => Math.abs(a[0] - b[0]) <= 1e-6 * (1 + Math.abs(a[0])) && Math.abs(a[1] - b[1]) <= 1e-6 * (1 + Math.abs(a[1]));
  const names = new Map();
  for (const d of dimensions) {
    const own = dimensionPoints(d);
    let best = null, bestScore = 0;
    for (const b of blocks) {
      if (b.used) continue;
      const score = own.filter((p) => b.points.some((q) => near(p, q))).length;
      if (score > bestScore) { best = b; bestScore = score; }
    }
    if (best) { best.used = true; names.set(d, best.name); }
  }
  return names;
}

const dimensionTypes = { DRW_DimLinear: 0, DRW_DimAligned: 1, DRW_DimAngular: 2, DRW_DimDiametric: 3,
                         DRW_DimRadial: 4, DRW_DimAngular3p: 5, DRW_DimOrdinate: 6 };

// What libdxfrw-web leaves out of its DXF or writes without geometry (splines without their
// points, dimensions, traces, 3D faces), written from its reading.
function missingEntities(m, db, nextHandle) {
  const tags = [];
  const entities = db.mBlock.entities;
  const dimensions = [];
  for (let i = 0, n = entities.size(); i < n; ++i) {
    const e = entities.get(i);
    if (typeof e.getDefPoint === 'function') { e.index = i; dimensions.push(e); }
  }
  // Keyed by index: the list gives a new wrapper on every get.
  const blockOf = new Map([...dimensionBlocks(m, db, dimensions)].map(([d, name]) => [d.index, name]));
  const kinds = m.DRW_ETYPE;
  for (let i = 0, n = entities.size(); i < n; ++i) {
    const e = entities.get(i);
    const type = e.eType.value;
    if (type === kinds.SPLINE.value) {
      const s = e;
      common(tags, s, 'SPLINE', nextHandle++);
      tags.push(['100', 'AcDbSpline']);
      tags.push(['70', String(s.flags)], ['71', String(s.degree)]);
      const controls = s.getControlList();
      const fits = s.getFitList();
      tags.push(['72', String(s.knots.size())], ['73', String(controls.size())], ['74', String(fits.size())]);
      for (let k = 0; k < s.knots.size(); ++k) tags.push(['40', fmt(s.knots.get(k))]);
      const weighted = s.weights.size() === controls.size();
      for (let k = 0; k < controls.size(); ++k) {
        point(tags, 10, controls.get(k));
        if (weighted && (s.flags & 4)) tags.push(['41', fmt(s.weights.get(k))]);
      }
      for (let k = 0; k < fits.size(); ++k) point(tags, 11, fits.get(k));
    } else if (type === kinds.TRACE.value || type === kinds.E3DFACE.value) {
      const face = type === kinds.E3DFACE.value;
      common(tags, e, face ? '3DFACE' : 'TRACE', nextHandle++);
      tags.push(['100', face ? 'AcDbFace' : 'AcDbTrace']);
      point(tags, 10, e.basePoint);
      point(tags, 11, e.secPoint);
      point(tags, 12, e.thirdPoint);
      point(tags, 13, e.fourPoint);
      if (face && e.invisibleflag) tags.push(['70', String(e.invisibleflag)]);
    } else if (blockOf.has(i)) {
      common(tags, e, 'DIMENSION', nextHandle++);
      tags.push(['100', 'AcDbDimension'], ['2', blockOf.get(i)]);
      point(tags, 10, e.getDefPoint());
      point(tags, 11, e.getTextPoint());
      tags.push(['70', String(32 + (dimensionTypes[e.constructor.name] ?? 0))]);
      tags.push(['3', clean(e.getStyle()) || 'Standard']);
    }
  }
  return tags;
}

// libdxfrw-web writes its own default records ("0" layer, "CONTINUOUS" ...) after the drawing's
// records of the same name; a table holds a name once, and the drawing's record is the one kept.
function dropDuplicateRecords(tags) {
  const unique = new Set(['LAYER', 'LTYPE', 'STYLE', 'APPID', 'DIMSTYLE']);
  const seen = new Set();
  let inTables = false;
  for (let i = 0; i < tags.length; ++i) {
    if (tags[i][0] !== '0') continue;
    const type = tags[i][1].trim();
    if (type === 'SECTION') inTables = i + 1 < tags.length && tags[i + 1][1].trim() === 'TABLES';
    if (!inTables || !unique.has(type)) continue;
    let end = i + 1, name = null;
    while (end < tags.length && tags[end][0] !== '0') {
      if (tags[end][0] === '2' && name === null) name = tags[end][1].trim().toUpperCase();
      ++end;
    }
    if (name === null) continue;
    const key = `${type}\n${name}`;
    if (seen.has(key)) { tags.splice(i, end - i); --i; } else seen.add(key);
  }
}

// What libdxfrw-web does not read, which a drawing it reads in place of libredwg-web goes without.
const libDxfrwLeavesOut = ['paper space', 'ATTDEF', 'ATTRIB', 'MLINE', 'REGION', '3DSOLID', 'WIPEOUT', 'IMAGE',
                           'RAY', 'XLINE', 'TOLERANCE', 'MULTILEADER', 'ACAD_TABLE', 'ARC_DIMENSION',
                           'LWPOLYLINE and HATCH of R14'];

// libdxfrw-web reads the 8-bit strings of a drawing before R2007 as Windows-1252 whatever code page its
// file header names, and gives them as Unicode: such text is taken back to its bytes and read in the
// drawing's own page. The DWG code page numbers of the Windows pages.
const dwgCodePages = new Map([[28, 1250], [29, 1251], [30, 1252], [32, 1253], [33, 1254], [34, 1255], [35, 1256],
                              [36, 1257], [44, 1258]]);
const cp1252High = '\u20ac\x81\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\x8d\u017d\x8f' +
                   '\x90\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\x9d\u017e\u0178';
const cp1252Bytes = new Map();
for (let b = 0; b < 256; ++b) cp1252Bytes.set(b >= 0x80 && b < 0xa0 ? cp1252High[b - 0x80] : String.fromCharCode(b), b);

function drawingRecoder(bytes) {
  const version = bytes.toString('latin1', 0, 6);
  if (!['AC1012', 'AC1014', 'AC1015', 'AC1018'].includes(version) || bytes.length < 0x15) return (s) => s;
  const page = dwgCodePages.get(bytes.readUInt16LE(0x13));
  if (!page || page === 1252) return (s) => s;
  const decoder = new TextDecoder(`windows-${page}`);
  return (s) => {
    if (!/[^\x00-\x7f]/.test(s)) return s;
    const chars = [...s];
    if (!chars.every((c) => cp1252Bytes.has(c))) return s;
    return decoder.decode(Uint8Array.from(chars, (c) => cp1252Bytes.get(c)));
  };
}

async function viaLibDxfrw(bytes) {
  if (!libDxfrw) libDxfrw = await require('@mlightcad/libdxfrw-web/dist/libdxfrw.js')(quiet);
  const m = libDxfrw;
  const db = new m.DRW_Database();
  const handler = new m.DRW_FileHandler();
  handler.database = db;
  // read() answers false for drawings it reads in part; what it read is judged below.
  if (!handler.fileImport(bytes, db, false, false) && (!db.mBlock || db.layers.size() === 0))
    throw new Error('libdxfrw-web could not read the drawing');
  step('read');
  const text = handler.fileExport(m.DRW_Version.AC1021, false, db, false);
  step('written');
  if (typeof text !== 'string' || text.length === 0) throw new Error('libdxfrw-web wrote no DXF');
  const recode = drawingRecoder(bytes);
  // Its strings keep their terminating NUL.
  const lines = text.replace(/\0/g, '').split(/\r?\n/).map(recode);
  const tags = tagPairs(lines.map((l) => Buffer.from(l, 'utf8').toString('latin1')));
  dropDuplicateRecords(tags);
  let maxHandle = 0;
  for (const [code, value] of tags)
    if (code === '5') maxHandle = Math.max(maxHandle, parseInt(value, 16) || 0);
  const extra = missingEntities(m, db, maxHandle + 1)
    .map(([c, v]) => [c, Buffer.from(recode(v), 'utf8').toString('latin1')]);
  // Into the ENTITIES section in place of the empty ones, before its ENDSEC.
  let inEntities = false;
  for (let i = 0; i < tags.length; ++i) {
    if (tags[i][0] === '2' && tags[i][1].trim() === 'ENTITIES' && i > 0 && tags[i - 1][1].trim() === 'SECTION') {
      inEntities = true;
    } else if (inEntities && tags[i][0] === '0' && tags[i][1].trim() === 'SPLINE') {
      let end = i + 1;
      while (end < tags.length && tags[end][0] !== '0') ++end;
      tags.splice(i, end - i);
      --i;
    } else if (inEntities && tags[i][0] === '0' && tags[i][1].trim() === 'ENDSEC') {
      tags.splice(i, 0, ...extra);
      break;
    }
  }
  db.delete();
  handler.delete();
  return joinTags(tags);
}

// One drawing: { code, engine, partial, message } with the exit codes above.
async function convert(engine, input, output) {
  let bytes;
  try { bytes = fs.readFileSync(input); } catch (e) { return { code: 2, message: `cannot read ${input}: ${e.message}` }; }
  if (bytes.length < 6 || bytes.toString('latin1', 0, 2) !== 'AC') return { code: 2, message: 'not a DWG drawing' };
  try {
    checkObjectSizes(bytes);
  } catch (e) {
    return { code: 4, message: e.message };
  }
  const engines = engine === 'auto' ? ['libredwg', 'libdxfrw'] : [engine];
  const reasons = [];
  for (const name of engines) {
    let dxf;
    try {
      dxf = name === 'libredwg' ? await viaLibreDwg(bytes) : await viaLibDxfrw(bytes);
    } catch (e) {
      if (e && e.code === 'ERR_MODULE_NOT_FOUND' || e && e.code === 'MODULE_NOT_FOUND')
        return { code: 3, message: `the ${name} package is not installed` };
      if (e instanceof DamagedDrawing) return { code: 4, message: e.message };
      if (name === 'libredwg') libreDwg = null; else libDxfrw = null;
      reasons.push(`${name}: ${e && e.message ? e.message : e}`);
      continue;
    }
    fs.writeFileSync(output, dxf);
    // The second engine's reading is never the whole drawing.
    const partial = name === 'libdxfrw';
    return { code: 0, engine: name, partial, message: partial ? libDxfrwLeavesOut.join(', ') : '' };
  }
  return { code: 2, message: reasons.join('; ') };
}

const answerPrefix = '@ard-dwg ';
const takenLine = '@ard-dwg-taken';

async function serve() {
  const write = process.stdout.write.bind(process.stdout);
  step = (what) => write(`\n@ard-dwg-step ${what}\n`);
  let pending = '';
  let queue = Promise.resolve();
  process.stdin.setEncoding('utf8');
  process.stdin.on('data', (chunk) => {
    pending += chunk;
    for (let end; (end = pending.indexOf('\n')) >= 0;) {
      const line = pending.slice(0, end);
      pending = pending.slice(end + 1);
      if (!line.trim()) continue;
      queue = queue.then(async () => {
        // Said before an engine runs: a helper that dies before this line died without the drawing.
        write(`\n${takenLine}\n`);
        let answer;
        try {
          const { engine = 'auto', input, output } = JSON.parse(line);
          answer = ['auto', 'libredwg', 'libdxfrw'].includes(engine) && typeof input === 'string' && typeof output === 'string'
            ? await convert(engine, input, output)
            : { code: 3, message: 'bad request' };
        } catch (e) {
          answer = { code: 3, message: `bad request: ${e && e.message ? e.message : e}` };
        }
        write(`\n${answerPrefix}${JSON.stringify(answer)}\n`);
      });
    }
  });
  process.stdin.on('end', () => queue.then(() => process.exit(0)));
}

async function main() {
  const args = process.argv.slice(2);
  if (args.length === 1 && args[0] === '--serve') return serve();
  let engine = 'auto';
  if (args[0] === '--engine') { engine = args[1]; args.splice(0, 2); }
  if (args.length !== 2 || !['auto', 'libredwg', 'libdxfrw'].includes(engine))
    fail(3, 'usage: dwg2dxf.mjs [--engine auto|libredwg|libdxfrw] INPUT.dwg OUTPUT.dxf | --serve');
  const answer = await convert(engine, args[0], args[1]);
  if (answer.code !== 0) fail(answer.code, answer.message);
  if (answer.partial) process.stderr.write(`partial: ${answer.message}\n`);
  process.stderr.write(`engine: ${answer.engine}\n`);
  console.log = consoleLog;
  process.exit(0);
}

main().catch((e) => fail(2, e && e.message ? e.message : String(e)));
