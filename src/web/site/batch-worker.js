// SPDX-License-Identifier: GPL-3.0-or-later
// The batch panel's worker: runs the batch tool's CSV rules on the chosen
// file in the engine module, reading the file in slices as the engine asks
// for them, so that a file of any size neither freezes the page nor has to
// fit in memory twice.
import AerimonEngine from './aerimon-engine.js';

const enginePromise = AerimonEngine();

self.onmessage = async (event) => {
  const file = event.data.file;
  const engine = await enginePromise;
  const reader = new FileReaderSync();
  const outputParts = [];
  const errorParts = [];
  let offset = 0;
  let lastReport = 0;
  engine.readInput = (ptr, capacity) => {
    if (offset >= file.size) return 0;
    const bytes = new Uint8Array(reader.readAsArrayBuffer(file.slice(offset, offset + capacity)));
    engine.HEAPU8.set(bytes, ptr);
    offset += bytes.length;
    const now = performance.now();
    if (now - lastReport > 100) {
      lastReport = now;
      self.postMessage({ kind: 'progress', done: offset, total: file.size });
    }
    return bytes.length;
  };
  engine.writeOutput = (ptr, length) => { outputParts.push(engine.HEAPU8.slice(ptr, ptr + length)); };
  engine.writeErrors = (ptr, length) => { errorParts.push(engine.HEAPU8.slice(ptr, ptr + length)); };
  const status = engine._aerimon_csv_run();
  const result = new Blob(outputParts, { type: 'text/csv' });
  const errors = new TextDecoder().decode(await new Blob(errorParts).arrayBuffer());
  self.postMessage({ kind: 'done', status, result, errors, total: file.size });
  // Then the chart of the states, laid out by the engine; its density
  // raster as a copy of the engine's pixels.
  engine._aerimon_chart_layout();
  const scene = JSON.parse(engine.UTF8ToString(engine._aerimon_chart_scene()));
  const size = engine._aerimon_chart_density_size();
  const at = engine._aerimon_chart_density() >> 2;
  const density = engine.HEAPU32.slice(at, at + size);
  self.postMessage({ kind: 'chart', scene, density }, [density.buffer]);
};
