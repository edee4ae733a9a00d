// Reads each DWG given with libredwg-web's own reading (its convert() to a drawing database, as programs
// built on it read) and prints "layer <file>|<name>|<colour index>|<off 0 or 1>" for each layer.
//
//   node --liftoff-only dwg_layers.mjs HELPER_FOLDER FILE...
import path from 'node:path';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

const [helper, ...files] = process.argv.slice(2);
const require = createRequire(path.resolve(helper, 'dwg2dxf.mjs'));
const entry = require.resolve('@mlightcad/libredwg-web');
const quiet = { print: () => {}, printErr: () => {} };
console.log = () => {};
console.warn = () => {};
const { createModule, LibreDwg, Dwg_File_Type } = await import(pathToFileURL(path.join(path.dirname(entry), 'libredwg-web.js')).href);
const wasmDir = path.join(path.dirname(entry), '..', 'wasm');
const lib = LibreDwg.createByWasmInstance(await createModule({ ...quiet, locateFile: (f) => path.join(wasmDir, f) }));
const out = [];
for (const file of files) {
  const bytes = fs.readFileSync(file);
  const data = lib.dwg_read_data(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length), Dwg_File_Type.DWG);
  for (const layer of lib.convert(data).tables.LAYER.entries)
    out.push(`layer ${file}|${layer.name}|${layer.colorIndex}|${layer.off ? 1 : 0}`);
  lib.dwg_free(data);
}
process.stdout.write(out.join('\n') + '\n');
