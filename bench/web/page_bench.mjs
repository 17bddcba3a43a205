// SPDX-License-Identifier: GPL-3.0-or-later
// Times the page's batch panel on a CSV file in headless Chromium and the
// native tool on the same file, in alternating rounds; prints the seconds
// of each as JSON.   node page_bench.mjs SITE AERIMON_CALC FILE ROUNDS
import { createRequire } from 'node:module';
import { spawnSync, execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';

const require = createRequire(new URL('../../tests/web/package.json', import.meta.url));
const { chromium } = require('playwright-core');
const { serveFolder } = await import(new URL('../../tests/web/serve.mjs', import.meta.url));

const [site, calc, file, roundsText] = process.argv.slice(2);
const rounds = Number(roundsText);
const input = readFileSync(file);
const server = await serveFolder(site);
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium']).toString().trim(),
  args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run'],
});
const page = await browser.newPage();
await page.goto(`${server.origin}/index.html`);
await page.waitForSelector('body[data-ready=true]');

const times = { page: [], native: [], rows: input.toString().split('\n').length - 1 };
for (let round = 0; round <= rounds; ++round) {
  let t0 = performance.now();
  const run = spawnSync(calc, ['--csv'], { input, maxBuffer: 1 << 30 });
  if (run.status !== 0) throw new Error('aerimon-calc failed');
  const native = (performance.now() - t0) / 1000;

  await page.evaluate(() => { document.body.dataset.batchStatus = ''; });
  t0 = performance.now();
  await page.setInputFiles('#csvInput', file);
  await page.waitForFunction(() => document.body.dataset.batchStatus !== '', null, { timeout: 300000, polling: 10 });
  const inPage = (performance.now() - t0) / 1000;
  await page.evaluate(() => { document.getElementById('csvInput').value = ''; });
  if (round > 0) { times.native.push(native); times.page.push(inPage); }  // round 0 warms up
}
console.log(JSON.stringify(times));
await browser.close();
await server.close();
