// Reads DXF files with libdxfrw-web (the DWG helper's packages, whose folder is the first argument) and
// prints per file its layers and the model-space entities counted by type.
import { createRequire } from 'module';
import fs from 'fs';

const require = createRequire(process.argv[2] + '/package.json');
const createModule = require('@mlightcad/libdxfrw-web/dist/libdxfrw.js');
const m = await createModule({ print: () => {}, printErr: () => {} });
const names = new Map();
for (const key of Object.keys(m.DRW_ETYPE)) {
  const v = m.DRW_ETYPE[key];
  if (v && typeof v.value === 'number') names.set(v.value, key);
}
const out = [];
for (const file of process.argv.slice(3)) {
  const db = new m.DRW_Database();
  const handler = new m.DRW_FileHandler();
  handler.database = db;
  const reader = new m.DRW_DxfRW(fs.readFileSync(file, 'latin1'));
  const ok = reader.read(handler, false);
  out.push('file ' + file, 'read ' + (ok ? 1 : 0));
  const layers = [];
  for (let i = 0; i < db.layers.size(); ++i) layers.push(db.layers.get(i).name);
  out.push('layers ' + layers.sort().join(','));
  const counts = new Map();
  const entities = db.mBlock ? db.mBlock.entities : null;
  for (let i = 0; entities && i < entities.size(); ++i) {
    const t = names.get(entities.get(i).eType.value) || String(entities.get(i).eType.value);
    counts.set(t, (counts.get(t) || 0) + 1);
  }
  for (const k of [...counts.keys()].sort()) out.push('entity ' + k + ' ' + counts.get(k));
  out.push('end');
  reader.delete();
  db.delete();
  handler.delete();
}
process.stdout.write(out.join('\n') + '\n');
process.exit(0);
