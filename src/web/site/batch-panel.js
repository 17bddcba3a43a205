// SPDX-License-Identifier: GPL-3.0-or-later
// The batch panel beside the calculator: a chosen CSV file is computed in a
// worker with the batch tool's rules, offered as a download and drawn on the
// psychrometric chart.
//
// The worker keeps the results and the refusals in files of the origin's
// private file system and sends the page only counts, the first refusals and
// the two files at the end, so the page's memory does not grow with the file
// and its main thread stays free: it takes at most one batch of refusals per
// frame and never shows more than SHOWN_REFUSALS of them. The status is
// worked out from the run's counts, never from the texts.
//
// Everything a run needs (the engine's script, the worker's script and the
// engine's compiled code) is loaded with the page, so a run starts without
// the server, offline too.
import { clearChart, setUpChart, showChart } from './chart.js';

const SHOWN_REFUSALS = 1000;  // as many as the worker sends
// The built-in zones, in the order of their check boxes (zone-NAME).
const ZONES = ['recommended', 'A1', 'A2', 'A3', 'A4'];
const FOLDER = 'aerimon-batch';

const count = (n) => n.toLocaleString('en-US');
const rows = (n) => `${count(n)} row${n === 1 ? '' : 's'}`;

async function fetchText(name) {
  const response = await fetch(name);
  if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
  return response.text();
}

async function compileEngine(name) {
  try {
    return await WebAssembly.compileStreaming(fetch(name));
  } catch {
    // A server that does not send the code as application/wasm.
    const response = await fetch(name);
    if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
    return WebAssembly.compile(await response.arrayBuffer());
  }
}

// The worker's parts: one module of the engine's script and the worker's
// own (a module from the page's memory, so that starting it fetches
// nothing), and the engine's compiled code.
async function loadWorkerParts() {
  const [engineScript, workerScript, wasm] = await Promise.all([
    fetchText('aerimon-engine.js'), fetchText('batch-worker.js'), compileEngine('aerimon-engine.wasm')]);
  const source = new Blob([engineScript, '\n', workerScript], { type: 'text/javascript' });
  return { url: URL.createObjectURL(source), wasm };
}

// A worker with its engine started; rejects with the reason it could not be.
// Its canCancel says whether a run of it can be stopped without stopping it.
function startWorker(parts) {
  return new Promise((resolve, reject) => {
    const worker = new Worker(parts.url, { type: 'module' });
    worker.onmessage = (event) => {
      if (event.data.kind === 'ready') {
        worker.canCancel = event.data.canCancel;
        resolve(worker);
      } else {
        worker.terminate();
        reject(new Error(event.data.why));
      }
    };
    worker.onerror = (event) => { worker.terminate(); reject(new Error(event.message || 'the worker did not start')); };
    worker.postMessage({ kind: 'engine', wasm: parts.wasm });
  });
}

// Holds the lock named after a run for as long as the page offers its
// files: a worker removes the files of runs whose lock no page holds.
// Gives the function that lets it go.
function holdRunLock(id) {
  if (!navigator.locks) return Promise.resolve(() => {});
  return new Promise((granted) => {
    navigator.locks.request(`${FOLDER}:${id}`, () => new Promise((release) => granted(release)));
  });
}

// Removes a run's files once no page offers them. A worker that was just
// ended may still hold them open for some seconds: then again after 1, 4
// and 16 s (and whatever is left, a worker of the next page removes).
async function removeRunFiles(id, wait = 1000) {
  let folder;
  try {
    folder = await (await navigator.storage.getDirectory()).getDirectoryHandle(FOLDER);
  } catch {
    return;  // no private file system, or nothing there
  }
  let left = false;
  for (const name of [`${id}.csv`, `${id}-refused.txt`]) {
    await folder.removeEntry(name).catch((error) => { if (error.name !== 'NotFoundError') left = true; });
  }
  if (left && wait <= 16000) setTimeout(() => removeRunFiles(id, wait * 4), wait);
}

function newRunId() {
  return crypto.randomUUID ? crypto.randomUUID()
    : `${Date.now().toString(36)}-${Math.random().toString(36).slice(2)}`;
}

export function setUpBatch() {
  const ui = {
    input: document.getElementById('csvInput'),
    progress: document.getElementById('csvProgress'),
    status: document.getElementById('csvStatus'),
    result: document.getElementById('csvResult'),
    refusals: document.getElementById('csvRefusals'),
    errors: document.getElementById('csvErrors'),
    more: document.getElementById('csvMore'),
    zoneBoxes: ZONES.map((name) => document.getElementById(`zone-${name}`)),
    zoneBox: document.getElementById('zoneBox'),
    zoneSummary: document.getElementById('zoneSummary'),
  };
  const parts = loadWorkerParts().catch((error) => {
    throw new Error(`the batch panel could not be prepared (${error.message})`);
  });
  // One worker serves every file, so the engine is instantiated once. A file
  // chosen while another is being computed replaces that run: the worker is
  // told to stop it (it then removes that run's files itself), or, where its
  // runs cannot be stopped, is replaced by a new one made from the same parts.
  let worker = null;
  let busy = false;      // the worker has a run that has not ended ('idle')
  let stopping = null;   // the stop of that run, while it is under way
  let runs = 0;          // runs started, so that a replaced run's late steps are dropped
  let offer = null;      // what the page offers of the last run: { id, release, urls }
  const pending = [];    // batches of refusals not yet shown
  let firstRefusal = null;
  let drawing = false;
  let lastRequest = null;  // what the last run was asked to do

  parts.then((p) => startWorker(p)).then((w) => { if (!worker) worker = w; else w.terminate(); },
    (error) => cannotRun(error.message));

  function cannotRun(why) {
    ui.progress.hidden = true;
    ui.status.textContent = `No run could start: ${why}. Reload the page while its server can be reached.`;
    document.body.dataset.batchStatus = 'failed';
  }

  // What a run is asked to do, gathered from the panel's inputs: the file
  // (a weather file by its name), and the zones in the order aerimon-calc
  // would be given them, the built-in ones first.
  function gatherInputs() {
    const file = ui.input.files[0];
    if (!file) return null;
    const zones = ui.zoneBoxes.filter((box) => box.checked).map((box) => box.value);
    zones.push(...ui.zoneBox.value.split(/\s+/).filter((text) => text !== ''));
    return { file, weatherFile: /\.epw$/i.test(file.name), zones };
  }

  function withdrawOffer() {
    if (!offer) return;
    for (const url of offer.urls) URL.revokeObjectURL(url);
    offer.release();
    removeRunFiles(offer.id);
    offer = null;
  }

  function clearView(request) {
    withdrawOffer();
    pending.length = 0;
    firstRefusal = null;
    ui.result.hidden = true;
    ui.refusals.hidden = true;
    ui.errors.hidden = true;
    ui.errors.replaceChildren();
    ui.more.hidden = true;
    clearChart();
    ui.zoneSummary.hidden = true;
    ui.zoneSummary.tBodies[0].replaceChildren();
    delete document.body.dataset.batchStatus;
    ui.progress.hidden = false;
    ui.progress.value = 0;
    ui.status.textContent = `Computing ${request.file.name} …`;
  }

  function dropWorker() {
    worker?.terminate();
    worker = null;
    busy = false;
  }

  // Ends the worker's run, if it has one: waits for the worker to say it is
  // idle (within two seconds, or it is replaced).
  function stopRun() {
    if (!busy) return Promise.resolve();
    if (!worker.canCancel) { dropWorker(); return Promise.resolve(); }
    stopping ??= new Promise((resolve) => {
      const stopped = worker;
      const done = () => {
        clearTimeout(timer);
        stopping = null;
        if (worker === stopped) busy = false;
        resolve();
      };
      const timer = setTimeout(() => { if (worker === stopped) dropWorker(); done(); }, 2000);
      stopped.onmessage = (event) => { if (event.data.kind === 'idle') done(); };
      stopped.postMessage({ kind: 'cancel' });
    });
    return stopping;
  }

  async function start(request) {
    const run = ++runs;
    lastRequest = request;
    clearView(request);
    const id = newRunId();
    let release;
    try {
      await stopRun();
      if (run !== runs) return;
      if (!worker) worker = await startWorker(await parts);
      release = await holdRunLock(id);
    } catch (error) {
      if (run === runs) cannotRun(error.message);
      return;
    }
    if (run !== runs || busy) { release(); return; }
    offer = { id, release, urls: [] };
    busy = true;
    const own = worker;
    own.onmessage = (event) => {
      if (event.data.kind === 'idle') busy = false;
      if (run === runs) receive(event.data, request);
      if (event.data.broken && worker === own) dropWorker();
    };
    own.onerror = (event) => {
      if (worker === own) dropWorker();
      if (run !== runs) return;
      ui.progress.hidden = true;
      ui.status.textContent = `The computation failed: ${event.message || 'the worker stopped'}`;
      document.body.dataset.batchStatus = 'failed';
    };
    own.postMessage({ kind: 'run', id, ...request });
  }

  // The refusals to show arrive in batches, at most one shown per frame.
  function showRefusals(lines) {
    pending.push(lines);
    if (drawing) return;
    drawing = true;
    requestAnimationFrame(function next() {
      const batch = pending.shift();
      if (batch) {
        ui.errors.append(batch.map((line) => `${line}\n`).join(''));
        ui.errors.hidden = false;
      }
      if (pending.length) requestAnimationFrame(next);
      else drawing = false;
    });
  }

  function offerDownload(link, blob, name) {
    const url = URL.createObjectURL(blob);
    offer.urls.push(url);
    link.href = url;
    link.download = name;
    link.hidden = false;
  }

  // Every message of a run's worker comes here.
  function receive(m, request) {
    if (m.kind === 'progress') {
      ui.progress.value = m.total > 0 ? m.read / m.total : 1;
      ui.progress.textContent = `${rows(m.rows)} computed, ${count(m.refused)} refused`;
    } else if (m.kind === 'refusals') {
      firstRefusal ??= m.lines[0];
      showRefusals(m.lines);
    } else if (m.kind === 'done' && m.status === 2) {
      // A first line that names the columns wrongly, or a zone that is not
      // one: nothing was written.
      ui.progress.hidden = true;
      pending.length = 0;
      ui.status.textContent = `Nothing computed: ${m.problem ?? firstRefusal}.`;
      document.body.dataset.batchStatus = '2';
    } else if (m.kind === 'done') {
      ui.progress.hidden = true;
      const stem = request.file.name.replace(/\.[^.]*$/, '');
      offerDownload(ui.result, m.result, `${stem}-aerimon.csv`);
      if (m.refused > 0) {
        offerDownload(ui.refusals, m.refusals, `${stem}-refused.txt`);
        ui.refusals.textContent = `Download the refusals (all ${count(m.refused)})`;
      }
      if (m.refused > SHOWN_REFUSALS) {
        ui.more.textContent = `… and ${count(m.refused - SHOWN_REFUSALS)} more, in the download of all refusals.`;
        ui.more.hidden = false;
      }
      ui.status.textContent = summary(m) +
        (m.onDisk ? '' : ' (The results are held in memory: this browser gives the page no private storage.)');
      if (m.zoneSummary) showZoneSummary(m.zoneSummary);
      document.body.dataset.batchStatus = String(m.status);
    } else if (m.kind === 'chart') {
      // A file refused as a whole (status 2) has no chart to speak of.
      if (document.body.dataset.batchStatus !== '2') showChart(m, request.file.name.replace(/\.[^.]*$/, ''));
    } else if (m.kind === 'failed') {
      ui.progress.hidden = true;
      ui.status.textContent = `The computation failed: ${m.why}.`;
      document.body.dataset.batchStatus = 'failed';
    }
  }

  setUpChart();

  // The hours table: --zone-summary's lines, one row a zone.
  function showZoneSummary(text) {
    const body = ui.zoneSummary.tBodies[0];
    for (const line of text.split('\n').slice(1)) {
      if (line === '') continue;
      const row = body.insertRow();
      for (const field of line.split(',')) row.insertCell().textContent = field;
    }
    ui.zoneSummary.hidden = false;
  }

  ui.input.addEventListener('change', () => {
    const request = gatherInputs();
    if (request) start(request);
  });
  // Other zones for the file chosen: it is computed again (a change that
  // leaves the zones as the last run had them, such as leaving the box
  // after the file was chosen, starts nothing).
  for (const input of [...ui.zoneBoxes, ui.zoneBox]) {
    input.addEventListener('change', () => {
      const request = gatherInputs();
      if (request && (request.file !== lastRequest?.file ||
                      request.zones.join('\n') !== lastRequest.zones.join('\n'))) {
        start(request);
      }
    });
  }
  // A page that is left for good offers its files no longer.
  window.addEventListener('pagehide', (event) => { if (!event.persisted) withdrawOffer(); });
}

// The run's outcome in words, from its result and counts.
function summary(m) {
  if (m.weatherFile && m.status === 0) {
    const [computed, outside, missing] = m.records;
    const records = computed + outside + missing;
    return `Done: ${count(records)} record${records === 1 ? '' : 's'}, ${count(computed)} computed, ` +
      `${count(outside)} outside the calculator's range, ${count(missing)} missing a value.`;
  }
  return rowsSummary(m);
}

function rowsSummary({ status, rows: computed, refused, notes }) {
  if (status !== 0 && refused === 0) {
    return `The computation failed: ${notes.join('; ') || 'the run did not complete'}.`;
  }
  if (refused === 0) return computed === 0 ? 'Done: the file holds no rows.' : `Done: every row computed (${rows(computed)}).`;
  const problems = notes.length ? ` ${notes.join('; ')}.` : '';
  if (computed === 0) return `Done: every row refused (${rows(refused)}, listed below); none computed.${problems}`;
  return `Done: ${rows(refused)} refused (listed below), ${count(computed)} computed.${problems}`;
}
