// SPDX-License-Identifier: GPL-3.0-or-later
// The batch panel's worker: runs the batch tool's CSV rules on the chosen
// file in the engine module, reading the file in slices as the engine asks
// for them. The results and the refusals go, slice by slice, into files of
// the origin's private file system, so that neither the worker nor the page
// holds a whole run however large the file; the page gets the two files at
// the end, the counts as it goes and the first refusals to show.
//
// The panel builds this worker from text it loaded with the page: the
// engine's own script, then this one, as one module (so `AerimonEngine` is
// in scope), with the engine's compiled code in the first message. A run
// therefore needs nothing from the server, and the page keeps working
// offline.
/* global AerimonEngine */

const SHOWN_REFUSALS = 1000;   // messages sent for the page to show; the rest are counted
const PROGRESS_EVERY_MS = 100;
const READ_BYTES = 4 << 20;       // read from the file at a time
const FOLDER = 'aerimon-batch';

// With stack switching (WebAssembly.Suspending) the engine waits for each
// read of the file without blocking the worker, which reads the file as a
// stream into one buffer used again and again, and hears meanwhile when the
// page replaces the run. A synchronous run instead takes a new buffer from
// FileReaderSync for each read and never gives the garbage collector a
// turn: it leaves them all behind until it ends (about 150 MB for a 300 MB
// file); and it can only be stopped with its worker.
const canSuspend = typeof WebAssembly.Suspending === 'function' && typeof WebAssembly.promising === 'function';

let enginePromise = null;
let folderPromise = null;
let suspendingRun = null;   // the engine's run, where it can wait for its reads
let hooks = null;           // the present run's reader and writers
let running = null;         // the present run: { cancel() }

self.onmessage = (event) => {
  const m = event.data;
  if (m.kind === 'engine') {
    enginePromise = AerimonEngine({
      // The code was compiled by the page; nothing is fetched here.
      locateFile: (name) => name,
      instantiateWasm(imports, done) {
        if (canSuspend) {
          // Each may give a promise, which the engine's run then waits for.
          const env = imports.env;
          env.aerimon_read_input = new WebAssembly.Suspending((ptr, n) => hooks.readInput(ptr, n));
          env.aerimon_write_output = new WebAssembly.Suspending((ptr, n) => hooks.writeOutput(ptr, n));
          env.aerimon_write_refusals = new WebAssembly.Suspending((ptr, n) => hooks.writeRefusals(ptr, n));
        }
        WebAssembly.instantiate(m.wasm, imports).then((instance) => {
          if (canSuspend) suspendingRun = WebAssembly.promising(instance.exports.aerimon_csv_run);
          done(instance, m.wasm);
        }, (error) => self.postMessage({ kind: 'failed', why: `the engine did not start (${error.message})` }));
        return {};
      },
    });
    folderPromise = runFolder();
    Promise.all([enginePromise, folderPromise])
      .then(() => self.postMessage({ kind: 'ready', canCancel: canSuspend }));
  } else if (m.kind === 'run' && !running) {
    // One run at a time; each ends with 'idle', a cancelled one too.
    running = { cancel() {} };
    // A run that throws (the engine aborted) leaves the engine unusable:
    // the page then replaces this worker.
    run(m, running).catch((error) => self.postMessage({ kind: 'failed', broken: true, why: String(error?.message ?? error) }))
      .finally(() => { running = null; self.postMessage({ kind: 'idle' }); });
  } else if (m.kind === 'cancel') {
    if (running) running.cancel();
    else self.postMessage({ kind: 'idle' });
  }
};

// Where a run's bytes are kept: a file of the private file system written
// through a synchronous handle, or, where the browser offers none (an
// insecure origin, some private windows), parts in memory.
async function openStore(folder, name) {
  if (folder) {
    const handle = await folder.getFileHandle(name, { create: true });
    const access = await handle.createSyncAccessHandle();
    access.truncate(0);
    let at = 0;
    return {
      onDisk: true,
      write(bytes) {
        const written = access.write(bytes, { at });
        at += written;
        if (written !== bytes.length) throw new Error('the browser\'s storage for this page is full');
      },
      async finish() { access.close(); return handle.getFile(); },
      async abandon() {
        access.close();
        await folder.removeEntry(name).catch(() => { /* a worker of a later page removes it */ });
      },
    };
  }
  const parts = [];
  return {
    onDisk: false,
    write(bytes) { parts.push(bytes.slice()); },
    async finish() { return new Blob(parts); },
    async abandon() { parts.length = 0; },
  };
}

// The private folder for the runs' files, with the files of runs that no
// page holds any more removed (each page holds a lock named after its run
// for as long as it offers that run's files), once for each worker. None
// where the browser has no private file system or no synchronous handles.
async function runFolder() {
  let folder;
  try {
    if (typeof FileSystemFileHandle === 'undefined' ||
        !('createSyncAccessHandle' in FileSystemFileHandle.prototype)) return null;
    folder = await (await navigator.storage.getDirectory()).getDirectoryHandle(FOLDER, { create: true });
  } catch {
    return null;
  }
  if (navigator.locks) {
    const held = new Set((await navigator.locks.query()).held.map((l) => l.name));
    for await (const name of folder.keys()) {
      const run = name.replace(/(-refused\.txt|\.csv)$/, '');
      if (!held.has(`${FOLDER}:${run}`)) {
        await folder.removeEntry(name).catch(() => { /* still open elsewhere: next time */ });
      }
    }
  }
  return folder;
}

const CHANGED = 'it changed while it was read';

// The next bytes of the file, or null at its end: read synchronously, or
// as a stream into one buffer (each chunk is used up before the next read
// takes its buffer back).
function syncReader(file) {
  const reader = new FileReaderSync();
  let offset = 0;
  return () => {
    if (offset >= file.size) return null;
    const bytes = new Uint8Array(reader.readAsArrayBuffer(file.slice(offset, offset + READ_BYTES)));
    if (bytes.length === 0) throw new Error(CHANGED);
    offset += bytes.length;
    return bytes;
  };
}

function streamReader(file) {
  const stream = file.stream();
  let reader;
  try {
    reader = stream.getReader({ mode: 'byob' });
  } catch {
    reader = stream.getReader();
  }
  const byob = typeof ReadableStreamBYOBReader === 'function' && reader instanceof ReadableStreamBYOBReader;
  let buffer = new ArrayBuffer(READ_BYTES);
  let read = 0;
  return async () => {
    for (;;) {
      const { value, done } = byob ? await reader.read(new Uint8Array(buffer)) : await reader.read();
      // A file changed on disk after it was chosen ends its stream early,
      // without an error: only its length tells.
      if (done) {
        if (read !== file.size) throw new Error(CHANGED);
        return null;
      }
      if (byob) buffer = value.buffer;
      read += value.length;
      if (read > file.size) throw new Error(CHANGED);
      if (value.length) return value;
    }
  };
}

async function run({ file, id, weatherFile, zones }, control) {
  const [engine, folder] = await Promise.all([enginePromise, folderPromise]);
  // What the run reads and adds, as aerimon-calc's --epw and --zone; a zone
  // that is not one stops it before anything is read.
  const problem = engine.cwrap('aerimon_csv_configure', 'string', ['number', 'string'])(
    weatherFile ? 1 : 0, zones.join('\n'));
  if (problem) {
    self.postMessage({ kind: 'done', status: 2, problem, rows: 0, refused: 0, notes: [] });
    return;
  }
  // A run that can wait starts at once and waits, at its first write, for
  // its files to be open; a synchronous one only starts once they are.
  const opening = Promise.all([openStore(folder, `${id}.csv`), openStore(folder, `${id}-refused.txt`)]);
  let stores = null;   // [results, refusals], once open
  opening.then((opened) => { stores = opened; }, () => {});
  if (!canSuspend) {
    const error = await opening.then(() => null, (e) => e);
    if (error) {
      self.postMessage({ kind: 'failed', why: `the results could not be kept: ${error.message}` });
      return;
    }
  }
  const decoder = new TextDecoder();
  const notes = [];
  let failure = null;   // why the run could not be completed, once it cannot
  let offset = 0;
  let shown = 0;
  let lastReport = performance.now();
  const fail = (why) => { failure ??= why; return 0; };
  control.cancel = () => fail('replaced by another file');
  const report = () => {
    lastReport = performance.now();
    self.postMessage({ kind: 'progress', read: offset, total: file.size,
      rows: engine._aerimon_csv_rows(), refused: engine._aerimon_csv_refused() });
  };

  // The file is read a few mebibytes at a time (each read is a round trip
  // to the browser's file store) and handed to the engine in the smaller
  // pieces it asks for, so that the progress is looked at often. A failure
  // on any side ends the input, so that the run stops there.
  const nextChunk = canSuspend ? streamReader(file) : syncReader(file);
  let chunk = new Uint8Array(0);
  let chunkAt = 0;
  const serve = (ptr, capacity) => {
    const piece = chunk.subarray(chunkAt, chunkAt + capacity);
    engine.HEAPU8.set(piece, ptr);
    chunkAt += piece.length;
    offset += piece.length;
    return piece.length;
  };
  const refill = (next, ptr, capacity) => {
    if (next === null) return 0;
    chunk = next;
    chunkAt = 0;
    return serve(ptr, capacity);
  };
  const unreadable = (error) => fail(`the file could not be read (${error.name === 'NotReadableError'
    ? 'it changed, moved or became unreadable after it was chosen' : error.message})`);
  const readInput = (ptr, capacity) => {
    if (failure) return 0;
    if (performance.now() - lastReport >= PROGRESS_EVERY_MS) {
      report();
      // A run that can wait gives the worker a turn here, to hear whether
      // the page has replaced it.
      if (canSuspend) return new Promise((resume) => setTimeout(resume, 0)).then(() => readInput(ptr, capacity));
    }
    if (chunkAt < chunk.length) return serve(ptr, capacity);
    let next;
    try {
      next = nextChunk();
    } catch (error) {
      return unreadable(error);
    }
    // A promise makes a suspending run wait for it.
    if (next instanceof Promise) return next.then((bytes) => refill(bytes, ptr, capacity), unreadable);
    return refill(next, ptr, capacity);
  };
  // Bytes into one of the run's files (0: results, 1: refusals), once the
  // files are open.
  const keep = (which, what, ptr, length) => {
    const put = () => {
      try {
        stores[which].write(engine.HEAPU8.subarray(ptr, ptr + length));
        return 1;
      } catch (error) {
        return fail(`the ${what} could not be kept: ${error.message}`);
      }
    };
    if (stores) return put();
    return opening.then(put, (error) => fail(`the ${what} could not be kept: ${error.message}`));
  };
  const writeOutput = (ptr, length) => keep(0, 'results', ptr, length);
  // Whole lines of refusals; the first of them are also sent to be shown.
  const writeRefusals = (ptr, length) => {
    if (shown < SHOWN_REFUSALS) {
      const text = decoder.decode(engine.HEAPU8.subarray(ptr, ptr + length));
      const lines = text.split('\n').slice(0, -1).slice(0, SHOWN_REFUSALS - shown);
      shown += lines.length;
      self.postMessage({ kind: 'refusals', lines });
    }
    return keep(1, 'refusals', ptr, length);
  };
  hooks = { readInput, writeOutput, writeRefusals };
  Object.assign(engine, hooks, { writeNote: (text) => { notes.push(text); } });

  const status = suspendingRun ? await suspendingRun() : engine._aerimon_csv_run();
  report();
  const [results, refusals] = await opening.catch((error) => {
    fail(`the results could not be kept: ${error.message}`);
    return [];
  });
  if (failure) {
    await Promise.all([results?.abandon(), refusals?.abandon()]);
    self.postMessage({ kind: 'failed', why: failure });
    return;
  }
  const rows = engine._aerimon_csv_rows();
  const refused = engine._aerimon_csv_refused();
  // A weather file's records: computed, outside the calculator's range,
  // missing a value; and the zones' table, as --zone-summary writes it.
  const records = [0, 1, 2].map((kind) => engine._aerimon_csv_records(kind));
  const zoneSummary = engine.UTF8ToString(engine._aerimon_zone_summary());
  self.postMessage({ kind: 'done', status, rows, refused, notes, onDisk: results.onDisk,
    weatherFile, records, zoneSummary,
    result: await results.finish(), refusals: await refusals.finish() });
  // Then the chart of the states, laid out and written as SVG by the
  // engine, as aerimon-calc --chart writes it.
  if (engine._aerimon_chart_layout()) {
    const at = engine._aerimon_chart_svg();
    const svg = engine.HEAPU8.slice(at, at + engine._aerimon_chart_svg_size());
    self.postMessage({ kind: 'chart', svg }, [svg.buffer]);
  } else {
    self.postMessage({ kind: 'chart', problem: engine.UTF8ToString(engine._aerimon_chart_problem()) });
  }
}
