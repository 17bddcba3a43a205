// SPDX-License-Identifier: GPL-3.0-or-later
// Times, in alternating rounds, the page's batch panel on a CSV file in
// headless Chromium against the native tool on the same file, and the
// engine's loop over the grid compiled for the page against the native
// loop; prints the seconds of each as JSON.
//   node page_bench.mjs SITE AERIMON_CALC FILE ROUNDS ENGINE_BENCH_DIR NATIVE_GRID_TOOL
import { createRequire } from 'node:module';
import { spawnSync, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const require = createRequire(new URL('../../tests/web/package.json', import.meta.url));
const { chromium } = require('playwright-core');
const { serveFolder } = await import(new URL('../../tests/web/serve.mjs', import.meta.url));

const [site, calc, file, roundsText, benchDir, gridTool] = process.argv.slice(2);
const rounds = Number(roundsText);
const input = readFileSync(file);
const server = await serveFolder(site);
// A profile on disk, as a user's browser has (a private window keeps the
// page's private files, where the batch panel puts its results, in memory).
const profile = mkdtempSync(join(tmpdir(), 'aerimon-bench-profile-'));
const browser = await chromium.launchPersistentContext(profile, {
  executablePath: process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium']).toString().trim(),
  args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run'],
});
const page = await browser.newPage();
await page.goto(`${server.origin}/index.html`);
await page.waitForSelector('body[data-ready=true]');

const benchServer = await serveFolder(benchDir);
const benchPage = await browser.newPage();
await benchPage.goto(`${benchServer.origin}/aerimon-engine-bench.js`);
await benchPage.evaluate(async () => {
  const { default: load } = await import('/aerimon-engine-bench.js');
  window.bench = await load();
  window.bench._aerimon_bench_loop(1);  // the states built, the code warm
});
const loopRounds = 3;

const times = { page: [], native: [], withChart: [], pageLoop: [], nativeLoop: [],
  rows: input.toString().split('\n').length - 1, loopRounds };
for (let round = 0; round <= rounds; ++round) {
  let t0 = performance.now();
  const run = spawnSync(calc, ['--csv'], { input, maxBuffer: 1 << 30 });
  if (run.status !== 0) throw new Error('aerimon-calc failed');
  const native = (performance.now() - t0) / 1000;

  await page.evaluate(() => { document.body.dataset.batchStatus = ''; });
  t0 = performance.now();
  await page.setInputFiles('#csvInput', file);
  await page.waitForFunction(() => Boolean(document.body.dataset.batchStatus), null, { timeout: 300000, polling: 10 });
  const inPage = (performance.now() - t0) / 1000;
  await page.waitForFunction(() => document.body.dataset.chartDrawn === 'true', null, { timeout: 300000, polling: 10 });
  const withChart = (performance.now() - t0) / 1000;
  await page.evaluate(() => { document.getElementById('csvInput').value = ''; });
  t0 = performance.now();
  if (spawnSync(gridTool, ['loop', String(loopRounds)]).status !== 0) throw new Error('grid loop failed');
  const nativeLoop = (performance.now() - t0) / 1000;
  const pageLoop = await benchPage.evaluate((r) => {
    const start = performance.now();
    window.bench._aerimon_bench_loop(r);
    return (performance.now() - start) / 1000;
  }, loopRounds);
  if (round > 0) {  // round 0 warms up
    times.native.push(native); times.page.push(inPage); times.withChart.push(withChart);
    times.nativeLoop.push(nativeLoop); times.pageLoop.push(pageLoop);
  }
}
times.states = await benchPage.evaluate(() => window.bench._aerimon_bench_states());
await benchServer.close();
console.log(JSON.stringify(times));
await browser.close();
await server.close();
rmSync(profile, { recursive: true, force: true });
