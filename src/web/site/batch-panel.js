// SPDX-License-Identifier: GPL-3.0-or-later
// The batch panel beside the calculator: a chosen CSV file is computed in a
// worker with the batch tool's rules, offered as a download and drawn on the
// psychrometric chart.
import { paintScene } from './chart.js';

export function setUpBatch() {
  const input = document.getElementById('csvInput');
  const progress = document.getElementById('csvProgress');
  const status = document.getElementById('csvStatus');
  const link = document.getElementById('csvResult');
  const errors = document.getElementById('csvErrors');
  // One worker serves every file, so the engine module is compiled once; a
  // file chosen while another is being computed replaces that run.
  let worker = null;
  let busy = false;
  input.addEventListener('change', () => {
    const file = input.files[0];
    if (!file) return;
    if (worker && busy) { worker.terminate(); worker = null; }
    if (link.href) URL.revokeObjectURL(link.href);
    link.hidden = true;
    errors.hidden = true;
    progress.hidden = false;
    progress.value = 0;
    status.textContent = `Computing ${file.name} …`;
    if (!worker) worker = new Worker('batch-worker.js', { type: 'module' });
    busy = true;
    worker.onmessage = (event) => {
      const m = event.data;
      if (m.kind === 'progress') {
        progress.value = m.total > 0 ? m.done / m.total : 1;
        return;
      }
      if (m.kind === 'chart') {
        const chart = document.getElementById('csvChart');
        chart.replaceChildren();
        if (m.scene.problem) chart.textContent = `No chart: ${m.scene.problem}`;
        else chart.append(paintScene(m.scene, m.density));
        document.body.dataset.chartDrawn = 'true';
        busy = false;
        return;
      }
      progress.value = 1;
      progress.hidden = true;
      link.href = URL.createObjectURL(m.result);
      link.download = file.name.replace(/\.[^.]*$/, '') + '-aerimon.csv';
      link.hidden = false;
      const refused = m.errors ? m.errors.trimEnd().split('\n').length : 0;
      status.textContent = refused
        ? `Done: ${refused} row${refused === 1 ? '' : 's'} refused (listed below), the others computed.`
        : 'Done: every row computed.';
      errors.textContent = m.errors;
      errors.hidden = !m.errors;
      document.getElementById('csvChart').replaceChildren();
      delete document.body.dataset.chartDrawn;
      document.body.dataset.batchStatus = String(m.status);
    };
    worker.onerror = (e) => {
      busy = false;
      progress.hidden = true;
      status.textContent = `The computation failed: ${e.message}`;
    };
    worker.postMessage({ file });
  });
}
