// Reads each DWG given with libredwg-web's own reader and prints "file <path> error <code>" (0 when it read
// the drawing without complaint; 1 a wrong CRC, 64 and up a critical error).
//
//   node --liftoff-only dwg_check.mjs HELPER_FOLDER FILE...
import path from 'node:path';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

const [helper, ...files] = process.argv.slice(2);
const require = createRequire(path.resolve(helper, 'dwg2dxf.mjs'));
const entry = require.resolve('@mlightcad/libredwg-web');
const quiet = { print: () => {}, printErr: () => {} };
console.log = () => {};
// The package's module build (its require entry is the UMD one).
const { createModule } = await import(pathToFileURL(path.join(path.dirname(entry), 'libredwg-web.js')).href);
const wasmDir = path.join(path.dirname(entry), '..', 'wasm');
const module = await createModule({ ...quiet, locateFile: (f) => path.join(wasmDir, f) });
const out = [];
for (const file of files) {
  module.FS.writeFile('check.dwg', new Uint8Array(fs.readFileSync(file)));
  const result = module.dwg_read_file('check.dwg');
  module.FS.unlink('check.dwg');
  out.push(`file ${file} error ${result.error}`);
}
process.stdout.write(out.join('\n') + '\n');
