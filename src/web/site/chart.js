// SPDX-License-Identifier: GPL-3.0-or-later
// The batch panel's chart: the SVG the engine module writes (the very bytes
// aerimon-calc --chart writes for the same file), shown fitted to the panel
// or, at a click, at its natural size with the panel scrolling, and offered
// for download as that SVG and as a PNG the browser draws from it.

let urls = [];
// Each chart shown counts one up, so that a chart still being made when the
// next file's arrives is dropped.
let generation = 0;

function forget() {
  for (const url of urls) URL.revokeObjectURL(url);
  urls = [];
}

function offer(link, blob, name) {
  const url = URL.createObjectURL(blob);
  urls.push(url);
  link.href = url;
  link.download = name;
  link.hidden = false;
}

// The PNG of the SVG, pixel for pixel at its own size.
async function pngOf(svgBlob, width, height) {
  const url = URL.createObjectURL(svgBlob);
  try {
    const image = new Image();
    image.src = url;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    canvas.getContext('2d').drawImage(image, 0, 0, width, height);
    return await new Promise((resolve, reject) => canvas.toBlob(
      (blob) => (blob ? resolve(blob) : reject(new Error('the browser made no PNG'))), 'image/png'));
  } finally {
    URL.revokeObjectURL(url);
  }
}

// Empties the chart's place and withdraws its downloads.
export function clearChart() {
  generation += 1;
  forget();
  document.getElementById('csvChart').replaceChildren();
  for (const id of ['chartSvg', 'chartPng']) {
    const link = document.getElementById(id);
    link.hidden = true;
    link.removeAttribute('href');
  }
  delete document.body.dataset.chartDrawn;
}

// Shows the worker's chart (message.svg: its UTF-8 bytes, or
// message.problem: why there is none) for the file `baseName`.
export async function showChart(message, baseName) {
  clearChart();
  const mine = generation;
  const place = document.getElementById('csvChart');
  if (!message.svg) {
    place.textContent = `No chart: ${message.problem}`;
    document.body.dataset.chartDrawn = 'true';
    return;
  }
  const svgBlob = new Blob([message.svg], { type: 'image/svg+xml' });
  const text = new TextDecoder().decode(message.svg);
  const svg = document.importNode(
    new DOMParser().parseFromString(text, 'image/svg+xml').documentElement, true);
  svg.setAttribute('role', 'img');
  svg.setAttribute('aria-label', svg.querySelector('title')?.textContent ?? 'Chart of the states');
  place.append(svg);
  offer(document.getElementById('chartSvg'), svgBlob, `${baseName}-chart.svg`);
  const width = Number(svg.getAttribute('width'));
  const height = Number(svg.getAttribute('height'));
  let png = null;
  try {
    png = await pngOf(svgBlob, width, height);
  } catch (e) {
    place.dataset.pngProblem = String(e.message ?? e);
  }
  if (mine !== generation) return;
  if (png) offer(document.getElementById('chartPng'), png, `${baseName}-chart.png`);
  document.body.dataset.chartDrawn = 'true';
}

// A click (or Enter or the space bar) on the chart switches between the
// chart fitted to the panel and the chart at its natural size.
export function setUpChart() {
  const place = document.getElementById('csvChart');
  const toggle = () => {
    if (!place.querySelector('svg')) return;
    const natural = place.classList.toggle('natural');
    place.setAttribute('aria-expanded', String(natural));
    place.title = natural ? 'Click to fit the chart to the panel' : 'Click to see the chart at its full size';
  };
  place.addEventListener('click', toggle);
  place.addEventListener('keydown', (e) => {
    if (e.key === 'Enter' || e.key === ' ') {
      e.preventDefault();
      toggle();
    }
  });
}
