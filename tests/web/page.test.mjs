// SPDX-License-Identifier: GPL-3.0-or-later
// The page in Debian's Chromium (headless), driven as a user drives it, and
// compared with the native program: the window model's native run for the
// same actions (model_replay), and aerimon-calc --csv for the batch panel.
//   AERIMON_SITE          the built page (build-web/site)
//   AERIMON_MODEL_REPLAY  the native model_replay program
//   AERIMON_CALC          the native aerimon-calc
//   CHROMIUM              the browser (default: chromium on PATH)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync, execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { serveFolder } from './serve.mjs';
import { readPng } from './png.mjs';

const site = process.env.AERIMON_SITE;
const replayTool = process.env.AERIMON_MODEL_REPLAY;
const calc = process.env.AERIMON_CALC;
for (const [name, value] of Object.entries({ AERIMON_SITE: site, AERIMON_MODEL_REPLAY: replayTool, AERIMON_CALC: calc })) {
  if (!value) throw new Error(`${name} is not set`);
}


let server, executablePath, browser, context, page, work;
const BROWSER_ARGS = ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--no-first-run'];
const requests = [];

before(async () => {
  server = await serveFolder(site);
  executablePath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
  browser = await chromium.launch({ executablePath, args: BROWSER_ARGS });
  context = await browser.newContext({ viewport: { width: 1200, height: 800 } });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.origin });
  context.on('request', (r) => requests.push(r.url()));
  await context.addInitScript(() => {
    window.longWork = [];
    for (const type of ['longtask', 'long-animation-frame']) {
      new PerformanceObserver((list) => window.longWork.push(...list.getEntries()))
        .observe({ type, buffered: true });
    }
  });
  work = mkdtempSync(join(tmpdir(), 'aerimon-page-'));
});

after(async () => {
  await browser?.close();
  await server?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

async function openPage() {
  page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${server.origin}/index.html`);
  await page.waitForSelector('body[data-ready=true]', { timeout: 15000 });
  assert.deepEqual(errors, []);
  return page;
}

// Every control as the page shows it, in the replay's form: the controls
// that hold a value, as the replay names them.
async function shownState() {
  const names = Object.keys(replay([])[0]);
  return page.evaluate((names) => {
    const state = {};
    for (const name of names) {
      const el = document.getElementById(name);
      if (name.startsWith('hsb')) state[name] = Number(el.getAttribute('aria-valuenow'));
      else if (name.startsWith('txt')) state[name] = el.value;
      else {
        const colours = ['valid', 'error', 'neutral', 'as-created'].find((c) => el.classList.contains(c));
        state[name] = [el.textContent, colours];
      }
    }
    return state;
  }, names);
}

function replay(actions) {
  const run = spawnSync(replayTool, { input: actions.join('\n') + (actions.length ? '\n' : '') });
  assert.equal(run.status, 0, run.stderr.toString());
  return run.stdout.toString().trim().split('\n').map((line) => JSON.parse(line));
}

// Geometry of a bar's parts on the page, for pointer actions.
async function barParts(name) {
  return page.evaluate((n) => {
    const el = document.getElementById(n);
    const box = (e) => { const r = e.getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height }; };
    return { left: box(el.querySelector('.sb-left')), right: box(el.querySelector('.sb-right')),
      track: box(el.querySelector('.sb-track')), thumb: box(el.querySelector('.sb-thumb')),
      value: Number(el.getAttribute('aria-valuenow')),
      min: Number(el.getAttribute('aria-valuemin')), max: Number(el.getAttribute('aria-valuemax')) };
  }, name);
}

const clamp = (v, p) => Math.min(Math.max(v, p.min), p.max);

// The window's toolkit's rule between a bar's value and its thumb's offset
// in the groove (integers, to the nearest, halves up), for the drags below;
// the thumb geometry test checks the page's thumb against the window's.
function offsetOfValue(min, max, value, span) {
  const range = max - min;
  return span >= range ? (value - min) * Math.floor(span / range) + Math.floor((2 * (value - min) * (span % range) + range) / (2 * range))
    : Math.floor((2 * (value - min) * span + range) / (2 * range));
}
function valueOfOffset(min, max, offset, span) {
  if (offset <= 0) return min;
  if (offset >= span) return max;
  const range = max - min;
  return min + Math.floor((2 * offset * range + span) / (2 * span));
}
const THUMB = 26;  // px, the thumb's length (drawn a pixel wider each side)

// The user's actions on the page, each returning the action for the replay.
const act = {
  async arrow(name, direction) {
    const p = await barParts(name);
    const b = direction > 0 ? p.right : p.left;
    await page.mouse.click(b.x + b.w / 2, b.y + b.h / 2);
    return `set ${name} ${clamp(p.value + direction, p)}`;
  },
  async track(name, direction) {
    const p = await barParts(name);
    const x = direction > 0 ? p.track.x + p.track.w - 2 : p.track.x + 2;
    await page.mouse.click(x, p.track.y + p.track.h / 2);
    return `set ${name} ${clamp(p.value + 10 * direction, p)}`;
  },
  async key(name, key) {
    const p = await barParts(name);
    await page.focus(`#${name}`);
    await page.keyboard.press(key);
    const delta = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: 1, ArrowDown: -1, PageUp: 10, PageDown: -10 }[key];
    const value = key === 'Home' ? p.min : key === 'End' ? p.max : clamp(p.value + delta, p);
    return `set ${name} ${value}`;
  },
  // Drags the thumb by each pixel offset in turn, then lets go.
  async drag(name, offsets) {
    const p = await barParts(name);
    const travel = p.track.w - THUMB;
    const start = offsetOfValue(p.min, p.max, p.value, travel);
    const y = p.thumb.y + p.thumb.h / 2;
    const grab = p.thumb.x + p.thumb.w / 2;
    await page.mouse.move(grab, y);
    await page.mouse.down();
    const positions = [];
    let last = p.value;
    for (const dx of offsets) {
      await page.mouse.move(grab + dx, y);
      const position = valueOfOffset(p.min, p.max, start + dx, travel);
      if (position !== last) positions.push(position);
      last = position;
    }
    await page.mouse.up();
    return `drag ${name} ${positions.join(' ')}`.trimEnd();
  },
  // A click into the box from another control (the focus selects the whole
  // text, so the typing replaces it), then Enter.
  async type(name, text) {
    await page.focus('#cmdBarReset');
    await page.click(`#${name}`);
    await page.keyboard.type(text);
    await page.keyboard.press('Enter');
    return `type ${name} ${text}`;
  },
  async reset() {
    await page.click('#cmdBarReset');
    return 'click cmdBarReset';
  },
  // Wheel notches over the bar's middle, one event each: up (away from
  // the user) and to the left positive, as the window counts them; with
  // Shift held, pages. Chromium turns a scroll of 100 pixels into a notch.
  async wheel(name, notches, { left = 0, shift = false } = {}) {
    const p = await barParts(name);
    await page.mouse.move(p.track.x + p.track.w / 2, p.track.y + p.track.h / 2);
    if (shift) await page.keyboard.down('Shift');
    for (let i = 0; i < Math.max(Math.abs(notches), Math.abs(left)); ++i) {
      await page.mouse.wheel(-100 * Math.sign(left), -100 * Math.sign(notches));
    }
    if (shift) await page.keyboard.up('Shift');
    const action = `wheel ${name} ${120 * Math.sign(notches)} ${120 * Math.sign(left)}${shift ? ' page' : ''}`;
    return Array(Math.max(Math.abs(notches), Math.abs(left))).fill(action);
  },
};

test('the page starts as the window does', async () => {
  await openPage();
  assert.deepEqual(await shownState(), replay([])[0]);
  await page.close();
});

test('user actions give the window model\'s states, action by action', async () => {
  // The chains of the window: typed temperatures (kept wet <= dry), a bar
  // moved by arrows, track, keys and drags, the pressure typed and reset,
  // texts that are not numbers or out of range.
  const cases = [
    ['type', 'txtCelDry', '25'], ['type', 'txtCelWet', '30'], ['arrow', 'hsbDry', -1],
    ['arrow', 'hsbWet', 1], ['track', 'hsbDry', 1], ['track', 'hsbWet', -1],
    ['key', 'hsbDry', 'ArrowLeft'], ['key', 'hsbWet', 'PageDown'], ['key', 'hsbDry', 'PageUp'],
    ['key', 'hsbWet', 'ArrowUp'], ['key', 'hsbDry', 'ArrowDown'], ['key', 'hsbDry', 'Home'],
    ['key', 'hsbVelocity', 'End'], ['drag', 'hsbDry', [20, 40, 80, 60]],
    ['drag', 'hsbWet', [-10, 200]], ['drag', 'hsbVelocity', [15, 30]],
    ['type', 'txtBar', '95'], ['type', 'txtBar', 'abc'], ['type', 'txtBar', '0'],
    ['reset'], ['type', 'txtCelDry', '99'], ['type', 'txtCelWet', '-5'],
    ['type', 'txtCelDry', '12.345'], ['key', 'hsbVelocity', 'ArrowRight'],
    // The wheel, as the window takes it: three small steps a notch.
    ['wheel', 'hsbDry', 3], ['wheel', 'hsbWet', -2], ['wheel', 'hsbVelocity', 3],
    ['wheel', 'hsbDry', 0, { left: -1 }], ['wheel', 'hsbVelocity', 1, { shift: true }],
    ['wheel', 'hsbWet', 40],
  ];
  await openPage();
  const actions = [];
  const shown = [await shownState()];
  for (const [verb, ...args] of cases) {
    // An action of several events (wheel notches) is checked after its last.
    const done = [await act[verb](...args)].flat();
    actions.push(...done);
    shown.push(...done.slice(1).map(() => null), await shownState());
  }
  const expected = replay(actions);
  for (let i = 0; i < shown.length; ++i) {
    if (shown[i] === null) continue;
    assert.deepEqual(shown[i], expected[i], `after ${i ? actions[i - 1] : 'the start'}`);
  }
  await page.close();
});

test('the page has exactly the window definition\'s controls and menu items', async () => {
  const names = JSON.parse(spawnSync(replayTool, { input: 'controls\n' }).stdout.toString().trim().split('\n').at(-1));
  await openPage();
  const shown = await page.evaluate(() => [...document.querySelectorAll('#client .control')].map((el) => el.id));
  assert.deepEqual(shown.sort(), [...names].sort());
  // The menu bar's items and their submenus' items, each by its name.
  const menus = await page.evaluate(() => [...document.querySelectorAll('#menubar [id]')].map((el) => el.id));
  assert.deepEqual(menus.sort(), ['mnu001', 'mnuabout', 'mnucopy', 'mnuexit', 'mnufile', 'mnuprint',
    'mnupsych', 'mnuveloc']);
  // The window's title and the About box's texts, from the same definition.
  assert.equal(await page.title(), 'Aerimon - 免费软件');
  assert.equal(await page.textContent('#aboutVersion'), 'Aerimon 1.2版');
  assert.equal(await page.textContent('#cmdExit'), '好');
  await page.close();
});

test('a bar\'s thumb stands where the window draws it', async () => {
  // Measured on the window (Fusion under openbox): the dry bar's thumb,
  // 28 px drawn, its left edge in the client area for each value.
  const drawnLeft = [[0, 37], [1, 37], [5, 38], [16, 41], [200, 86], [300, 111], [599, 184], [600, 184]];
  await openPage();
  for (const [value, left] of drawnLeft) {
    await page.fill('#txtCelDry', String(value / 10));
    await page.keyboard.press('Enter');
    const thumb = await page.evaluate(() => {
      const client = document.getElementById('client').getBoundingClientRect();
      const r = document.querySelector('#hsbDry .sb-thumb').getBoundingClientRect();
      return { left: r.left - client.left, width: r.width };
    });
    assert.deepEqual(thumb, { left, width: 28 }, `at ${value}`);
  }
  await page.close();
});

test('a menu opened with the mouse lights no item, one opened from the keyboard its first', async () => {
  await openPage();
  const lit = () => page.evaluate(() => document.activeElement.closest('.menu button')?.id ?? null);
  await page.click('#mnufile');
  assert.equal(await lit(), null);
  await page.keyboard.press('ArrowDown');
  assert.equal(await lit(), 'mnuprint');
  await page.keyboard.press('Escape');
  await page.keyboard.press('ArrowRight');  // from the title of 文件 to 复制
  await page.keyboard.press('ArrowDown');
  assert.equal(await lit(), 'mnupsych');
  await page.keyboard.press('Escape');
  await page.close();
});

test('the About dialog is centred over the calculator and kept inside the viewport', async () => {
  // At 1280 x 900 the calculator's window and the dialog fit: the dialog's
  // outer frame is centred on the window's (halves of a pixel rounded). In
  // 420 x 300 px neither fits: the dialog moves just inside the viewport.
  for (const viewport of [{ width: 1280, height: 900 }, { width: 420, height: 300 }]) {
    await openPage();
    await page.setViewportSize(viewport);
    await page.click('#mnuabout');
    const { main, about } = await page.evaluate(() => {
      const box = (el) => { const r = el.getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height }; };
      return { main: box(document.getElementById('frmMain')), about: box(document.getElementById('frmAbout')) };
    });
    const centred = (start, size, mainStart, mainSize, room) => {
      const place = Math.max(0, Math.min(room - size, Math.round(mainStart + (mainSize - size) / 2)));
      return Math.abs(start - place) <= 0.5;
    };
    assert.ok(centred(about.x, about.w, main.x, main.w, viewport.width), `left ${about.x} over ${JSON.stringify(main)}`);
    assert.ok(centred(about.y, about.h, main.y, main.h, viewport.height), `top ${about.y} over ${JSON.stringify(main)}`);
    assert.ok(about.x >= 0 && about.y >= 0 && about.x + about.w <= viewport.width && about.y + about.h <= viewport.height);
    if (viewport.width === 1280) {
      // fits: no clamping, the centres agree
      assert.ok(Math.abs(about.x + about.w / 2 - (main.x + main.w / 2)) <= 0.5);
      assert.ok(Math.abs(about.y + about.h / 2 - (main.y + main.h / 2)) <= 0.5);
    }
    await page.close();
  }
});

test('the text boxes keep the browser\'s own context menu', async () => {
  await openPage();
  for (const name of ['txtCelDry', 'txtCelWet', 'txtBar']) {
    const kept = await page.evaluate((n) => document.getElementById(n).dispatchEvent(
      new MouseEvent('contextmenu', { bubbles: true, cancelable: true, button: 2 })), name);
    assert.ok(kept, `${name}: the page took its context menu`);
  }
  await page.close();
});

test('both Copy blocks go on the clipboard as the window copies them', async () => {
  await openPage();
  const actions = [await act.type('txtCelDry', '31.4'), await act.type('txtBar', '98.5 kPa')];
  for (const [menuItem, which] of [['#mnupsych', 'psych'], ['#mnuveloc', 'veloc']]) {
    await page.click('#mnucopy');
    await page.click(menuItem);
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    const expected = JSON.parse(spawnSync(replayTool, { input: `${actions.join('\n')}\nblock ${which}\n` })
      .stdout.toString().trim().split('\n').at(-1));
    assert.equal(copied, expected);
    assert.match(copied, /\r\n$/);
  }
  await page.close();
});

test('the printed report carries the report\'s lines', async () => {
  await openPage();
  await page.evaluate(() => { window.print = () => {}; });
  await page.click('#mnufile');
  await page.click('#mnuprint');
  await page.emulateMedia({ media: 'print' });
  const pdf = join(work, 'report.pdf');
  writeFileSync(pdf, await page.pdf({ format: 'A4' }));
  const text = execFileSync('pdftotext', ['-layout', pdf, '-']).toString();
  assert.match(text, /Aerimon -\s+免费软件/);
  const escape = (t) => t.replace(/[.*+?^${}()|[\]\\/%]/g, '\\$&');
  // label, then the value from its column on (pdftotext shows the gap as blanks)
  for (const [label, value] of [['Dry Bulb Temperature =', '20.0 Celsius'],
    ['Wet Bulb Temperature =', '287.2 Kelvin'], ['% Saturation =', '51.02 %'],
    ['Moisture Content =', '0.00749 kg/kg of dry air'], ['Barometric Pressure =', '101.325 kPa'],
    ['Velocity Pressure =', '0.00 Pa']]) {
    assert.match(text, new RegExp(`${escape(label)}\\s+${escape(value)}`));
  }
  await page.close();
});

// The tool's messages as the page shows them: without the "aerimon-calc: "
// a command line puts before each.
const withoutToolPrefix = (text) => text.replace(/^aerimon-calc: /gm, '');

async function saveDownload(selector, name) {
  const download = page.waitForEvent('download');
  await page.click(selector);
  const saved = join(work, name);
  await (await download).saveAs(saved);
  return readFileSync(saved);
}

// The batch panel's downloads for a file, and what it shows, against the
// native tool on the same bytes.
async function batchRun(name, bytes) {
  const file = join(work, name);
  writeFileSync(file, bytes);
  const native = spawnSync(calc, ['--csv'], { input: bytes, maxBuffer: 1 << 30 });
  await page.setInputFiles('#csvInput', file);
  await page.waitForSelector('#csvResult:not([hidden])', { timeout: 120000 });
  await page.waitForSelector('body[data-chart-drawn=true]', { timeout: 120000 });
  const got = await saveDownload('#csvResult', `${name}.out`);
  const refusals = await page.isVisible('#csvRefusals')
    ? (await saveDownload('#csvRefusals', `${name}.refused`)).toString() : '';
  return { native, got, refusals,
    errors: await page.textContent('#csvErrors'),
    more: await page.isVisible('#csvMore') ? await page.textContent('#csvMore') : '',
    statusText: await page.textContent('#csvStatus'),
    status: Number(await page.getAttribute('body', 'data-batch-status')) };
}

test('the batch panel computes a file byte for byte as aerimon-calc --csv', async () => {
  await openPage();
  // A sample of the bars' grid at several pressures and velocities, and
  // random states at 50 to 120 kPa (a fixed generator, so every run is the same).
  let rows = 'dry,wet,pressure,velocity\n';
  for (let d = 0; d <= 600; d += 7) for (let w = 0; w <= d; w += 11) {
    rows += `${(d / 10).toFixed(1)},${(w / 10).toFixed(1)},${[101.325, 95, 30, 150.5][(d + w) % 4]},${((d * w) % 401) / 10}\n`;
  }
  let seed = 12345;
  const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  for (let i = 0; i < 20000; ++i) {
    const d = Math.floor(random() * 601);
    const w = Math.floor(random() * (d + 1));
    rows += `${(d / 10).toFixed(1)},${(w / 10).toFixed(1)},${(50 + 70 * random()).toPrecision(8)},${Math.floor(random() * 401) / 10}\n`;
  }
  const run = await batchRun('states.csv', Buffer.from(rows));
  assert.equal(run.native.status, 0);
  assert.ok(run.got.equals(run.native.stdout), 'the download differs from the native output');
  assert.equal(run.status, 0);
  const computed = rows.split('\n').length - 2;  // less the header and the end
  assert.equal(run.statusText, `Done: every row computed (${computed.toLocaleString('en-US')} rows).`);
  // More states than markers are drawn for: the chart shades their density.
  assert.equal(await page.locator('#csvChart svg polyline.saturation').count() > 0, true);
  assert.equal(await page.locator('#csvChart svg image.density').count(), 1);
  await page.close();
});

test('the batch panel refuses the rows the batch tool refuses, with its messages', async () => {
  await openPage();
  const bytes = Buffer.from(`20,14\nabc,1\n25,30\n1e400,3\n70,10\n20\n21,14,99,50\n0,0\n${'9'.repeat(400)},1\n`);
  const run = await batchRun('bad.csv', bytes);
  assert.equal(run.native.status, 1);
  assert.ok(run.got.equals(run.native.stdout), 'the download differs from the native output');
  assert.equal(run.errors, withoutToolPrefix(run.native.stderr.toString()));
  assert.equal(run.refusals, run.errors);
  assert.equal(run.more, '');
  assert.equal(run.status, 1);
  assert.equal(run.statusText, 'Done: 7 rows refused (listed below), 2 computed.');
  // A long message wraps in the panel rather than running off to its right.
  assert.ok(await page.$eval('#csvErrors', (el) => el.scrollWidth <= el.clientWidth),
    'the refusals run off to the right');
  // One marker per computed state with a moisture content, as the batch
  // tool's chart of the same file draws them.
  const withMoisture = run.native.stdout.toString().trim().split('\n').slice(1)
    .filter((row) => /^[0-9.]+$/.test(row.split(',')[9])).length;
  assert.equal(await page.locator('#csvChart svg circle.state').count(), withMoisture);
  await page.close();
});

test('a first line that names the columns wrongly: nothing computed, and the page says why', async () => {
  await openPage();
  const bytes = Buffer.from('dry,dry\n20,14\n');
  const file = join(work, 'wrong-names.csv');
  writeFileSync(file, bytes);
  const native = spawnSync(calc, ['--csv'], { input: bytes });
  assert.equal(native.status, 2);
  await page.setInputFiles('#csvInput', file);
  await page.waitForSelector('body[data-batch-status]');
  assert.equal(await page.getAttribute('body', 'data-batch-status'), '2');
  assert.equal(await page.textContent('#csvStatus'),
    `Nothing computed: ${withoutToolPrefix(native.stderr.toString()).trimEnd()}.`);
  assert.equal(await page.isVisible('#csvResult'), false);
  await page.close();
});

// The main thread's longest task and longest animation frame since `since`
// (performance.now() of the page), as the browser's own observers saw them.
// The batch tool's own weather fixture (tests/batch/data).
const threeDays = new URL('../batch/data/three_days.epw', import.meta.url).pathname;

test('a weather file with zones: the download and the hours table as aerimon-calc --epw --zone-summary', async () => {
  await openPage();
  await page.check('#zone-recommended');
  await page.check('#zone-A1');
  await page.fill('#zoneBox', 'cold:dry=..5 damp:rh=90..');
  const native = spawnSync(calc, ['--epw', threeDays, '--zone', 'recommended', '--zone', 'A1',
    '--zone', 'cold:dry=..5', '--zone', 'damp:rh=90..', '--zone-summary']);
  assert.equal(native.status, 0);
  await page.setInputFiles('#csvInput', threeDays);
  await page.waitForSelector('#csvResult:not([hidden])', { timeout: 120000 });
  await page.waitForSelector('body[data-chart-drawn=true]', { timeout: 120000 });
  const got = await saveDownload('#csvResult', 'three_days.out');
  assert.ok(got.equals(native.stdout), 'the download differs from the native output');
  // The native summary, then its count line, which the status says in words.
  const nativeLines = native.stderr.toString().trimEnd().split('\n');
  const table = nativeLines.slice(1, -1).map((line) => line.split(','));
  const shown = await page.$$eval('#zoneSummary tbody tr',
    (rows) => rows.map((row) => [...row.cells].map((cell) => cell.textContent)));
  assert.deepEqual(shown, table);
  assert.equal(nativeLines.at(-1),
    "aerimon-calc: 72 records: 58 computed, 12 outside the calculator's range, 2 missing a value");
  assert.equal(await page.textContent('#csvStatus'),
    "Done: 72 records, 58 computed, 12 outside the calculator's range, 2 missing a value.");
  assert.equal(await page.getAttribute('body', 'data-batch-status'), '0');
  // The chart: the station's, every zone outlined, and the tool's SVG of the
  // same file and zones byte for byte.
  assert.deepEqual(await page.$$eval('#csvChart svg polygon.zone', (areas) => areas.map((a) => a.dataset.name)),
    ['recommended', 'A1', 'cold', 'damp']);
  const toolChart = join(work, 'tool-three_days.svg');
  assert.equal(spawnSync(calc, ['--epw', threeDays, '--zone', 'recommended', '--zone', 'A1',
    '--zone', 'cold:dry=..5', '--zone', 'damp:rh=90..', '--chart', toolChart]).status, 0);
  const pageChart = await saveDownload('#chartSvg', 'page-three_days.svg');
  assert.ok(pageChart.equals(readFileSync(toolChart)), 'the chart\'s SVG differs from aerimon-calc\'s');
  assert.match(pageChart.toString(), /<title>Harbour Test Station, Test Region, XYZ: Psychrometric chart at 97\.19 kPa<\/title>/);

  // A zone that is not one: nothing computed, and the page says why.
  await page.fill('#zoneBox', 'box:wet=1..2');
  await page.dispatchEvent('#zoneBox', 'change');
  await page.waitForFunction(() => document.body.dataset.batchStatus === '2');
  assert.equal(await page.textContent('#csvStatus'),
    'Nothing computed: --zone box: limits are dry=LO..HI, rh=LO..HI and dew=LO..HI.');
  assert.equal(await page.isVisible('#csvResult'), false);
  assert.equal(await page.isVisible('#zoneSummary'), false);
  await page.close();
});

async function longestMainThreadWork(since) {
  return page.evaluate((t) => Math.max(0, ...window.longWork
    .filter((e) => e.startTime >= t).map((e) => e.duration)), since);
}

test('a file of refused rows: the status from the counts, the first 1,000 shown, the page responsive', async () => {
  // Every row refused, each message longer than its row: the path on which
  // the page once decoded all the messages as one text (which the browser
  // gives back empty past 512 MiB) and froze its main thread rendering them.
  await openPage();
  const rows = 300000;
  const bytes = Buffer.from('20;14\n'.repeat(rows));
  const since = await page.evaluate(() => {
    // Every move of the progress bar, with when it happened.
    window.progressMoves = [];
    new MutationObserver(() => window.progressMoves.push(performance.now()))
      .observe(document.getElementById('csvProgress'), { attributes: true, attributeFilter: ['value'] });
    return performance.now();
  });
  const run = await batchRun('refused.csv', bytes);
  const [started, ended] = await page.evaluate(() => [window.progressMoves[0], window.progressMoves.at(-1)]);
  const moves = await page.evaluate(() => window.progressMoves.length);

  // No task and no frame of the main thread over 200 ms while it ran, and
  // the progress bar moving every 100 ms of work (at least one move for
  // every 200 ms of the run, measured in the same run).
  const longest = await longestMainThreadWork(since);
  assert.ok(longest <= 200, `the main thread was busy for ${longest} ms at once`);
  assert.ok(moves >= Math.floor((ended - started) / 200),
    `${moves} moves of the progress bar in ${Math.round(ended - started)} ms`);
  assert.equal(run.native.status, 1);
  assert.equal(run.status, 1);
  assert.equal(run.statusText, 'Done: every row refused (300,000 rows, listed below); none computed.');
  assert.ok(run.got.equals(run.native.stdout), 'the download differs from the native output');
  const messages = withoutToolPrefix(run.native.stderr.toString());
  assert.ok(run.refusals === messages, 'the refusals\' download differs from the native messages');
  assert.equal(run.errors, messages.split('\n').slice(0, 1000).join('\n') + '\n');
  assert.equal(run.more, '… and 299,000 more, in the download of all refusals.');
  await page.close();
});

// The worker's two ways of reading the file: waiting for each read where
// the browser can switch stacks (Chromium can), reading synchronously where
// it cannot (the worker's script served with stack switching taken away).
const READING = [
  { name: 'with stack switching', canSwitch: true },
  { name: 'with synchronous reads', canSwitch: false },
];

async function openPageReading({ canSwitch }) {
  if (!canSwitch) {
    await context.route('**/batch-worker.js', async (route) => {
      const original = await route.fetch();
      await route.fulfill({ response: original,
        body: `delete WebAssembly.Suspending;\n${await original.text()}` });
    });
  }
  try {
    return await openPage();
  } finally {
    if (!canSwitch) await context.unroute('**/batch-worker.js');
  }
}

for (const reading of READING) {
  test(`the batch panel runs offline once the page has loaded, ${reading.name}`, async () => {
    await openPageReading(reading);
    const offlineRequests = [];
    const note = (r) => { if (!r.url().startsWith('blob:')) offlineRequests.push(r.url()); };
    await context.setOffline(true);
    context.on('request', note);
    try {
      // A first file replaced by a second while it runs: its worker stops
      // that run (or, reading synchronously, a new worker is made), without
      // the server.
      const slow = join(work, 'slow.csv');
      writeFileSync(slow, '20,14\n'.repeat(2000000));
      await page.setInputFiles('#csvInput', slow);
      await page.waitForFunction(() => document.getElementById('csvProgress').value > 0);
      assert.equal(await page.getAttribute('body', 'data-batch-status'), null, 'the first run ended too soon');
      const run = await batchRun('offline.csv', Buffer.from('20,14\n25,18,95,10\n31.4,20\n'));
      assert.ok(run.got.equals(run.native.stdout), 'the download differs from the native output');
      assert.equal(run.statusText, 'Done: every row computed (3 rows).');
      assert.deepEqual(offlineRequests, []);
      if (reading.canSwitch) {
        // The stopped run's files do not stay behind in the page's storage.
        const kept = await page.evaluate(async () => {
          const folder = await (await navigator.storage.getDirectory()).getDirectoryHandle('aerimon-batch');
          const names = [];
          for await (const name of folder.keys()) names.push(name);
          return names;
        });
        assert.equal(kept.length, 2, `the page's storage holds ${kept.join(', ')}`);
      }
    } finally {
      context.off('request', note);
      await context.setOffline(false);
    }
    await page.close();
  });

  test(`a file changed while it is read fails the run, which says so, ${reading.name}`, async () => {
    await openPageReading(reading);
    const file = join(work, 'changing.csv');
    writeFileSync(file, '20,14\n'.repeat(2000000));
    await page.setInputFiles('#csvInput', file);
    await page.waitForFunction(() => document.getElementById('csvProgress').value > 0);
    writeFileSync(file, '21,15\n');
    await page.waitForSelector('body[data-batch-status]', { timeout: 60000 });
    assert.equal(await page.getAttribute('body', 'data-batch-status'), 'failed');
    assert.match(await page.textContent('#csvStatus'),
      /^The computation failed: the file could not be read \(.+\)\.$/);
    assert.equal(await page.isVisible('#csvResult'), false);
    await page.close();
  });
}

test('a batch panel that could not load its worker says why no run can start', async () => {
  await page.context().route('**/batch-worker.js', (route) => route.fulfill({ status: 404 }));
  try {
    await openPage();
    await page.waitForSelector('body[data-batch-status=failed]');
    const why = 'No run could start: the batch panel could not be prepared (batch-worker.js: 404 Not Found). ' +
      'Reload the page while its server can be reached.';
    assert.equal(await page.textContent('#csvStatus'), why);
    // A file chosen then gets the same answer, not a failure without a cause.
    const file = join(work, 'unprepared.csv');
    writeFileSync(file, '20,14\n');
    await page.evaluate(() => { delete document.body.dataset.batchStatus; });
    await page.setInputFiles('#csvInput', file);
    await page.waitForSelector('body[data-batch-status=failed]');
    assert.equal(await page.textContent('#csvStatus'), why);
  } finally {
    await page.context().unroute('**/batch-worker.js');
  }
  await page.close();
});

// The processes started by this one, each with those it started.
function processTree() {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      children.set(parent, [...(children.get(parent) ?? []), Number(entry)]);
    } catch { /* ended meanwhile */ }
  }
  return children;
}

// The proportional set size of a browser, summed over all its processes
// (those under the browser's own processes `roots`), in MB.
function browserPss(roots) {
  const children = processTree();
  let kib = 0;
  for (const stack = [...roots]; stack.length;) {
    const pid = stack.pop();
    stack.push(...(children.get(pid) ?? []));
    try {
      kib += Number(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8').match(/^Pss:\s+(\d+)/m)?.[1] ?? 0);
    } catch { /* ended meanwhile */ }
  }
  return kib / 1024;
}

test('a large file runs in bounded memory', async () => {
  // 64 MiB of rows: the page once held about 17 bytes per byte of input
  // (the results and the refusals as parts in memory), over 1 GB here.
  // A profile on disk, as a user's browser has: a private window keeps
  // even the page's private files in memory.
  const block = [];
  let seed = 7;
  const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  for (let size = 0; size < (1 << 20);) {
    const d = Math.floor(random() * 601);
    const row = `${(d / 10).toFixed(1)},${(Math.floor(random() * (d + 1)) / 10).toFixed(1)},101.325,${Math.floor(random() * 401) / 10}\n`;
    block.push(row);
    size += row.length;
  }
  const file = join(work, 'large.csv');
  writeFileSync(file, block.join('').repeat(64));
  const nativeBytes = Number(execFileSync('sh', ['-c', '"$0" --csv < "$1" | wc -c', calc, file]));
  const profile = mkdtempSync(join(tmpdir(), 'aerimon-profile-'));
  const before = new Set(processTree().get(process.pid));
  const own = await chromium.launchPersistentContext(profile, { executablePath, args: BROWSER_ARGS });
  const roots = processTree().get(process.pid).filter((pid) => !before.has(pid));
  try {
    const large = await own.newPage();
    await large.goto(`${server.origin}/index.html`);
    await large.waitForSelector('body[data-ready=true]');
    let peak = browserPss(roots);
    const sampler = setInterval(() => { peak = Math.max(peak, browserPss(roots)); }, 100);
    try {
      await large.setInputFiles('#csvInput', file);
      await large.waitForSelector('body[data-chart-drawn=true]', { timeout: 300000 });
    } finally {
      clearInterval(sampler);
    }
    console.log(`a 64 MiB file: the browser's PSS peaked at ${Math.round(peak)} MB`);
    assert.ok(peak < 600, `the browser's PSS peaked at ${Math.round(peak)} MB`);
    assert.equal(await large.textContent('#csvStatus'),
      `Done: every row computed (${(block.length * 64).toLocaleString('en-US')} rows).`);
    const offered = await large.evaluate(async () =>
      (await fetch(document.getElementById('csvResult').href)).headers.get('content-length'));
    assert.equal(Number(offered), nativeBytes);
  } finally {
    await own.close();
    rmSync(profile, { recursive: true, force: true });
  }
});

// The page's PNG of its chart against aerimon-calc's (cairo) for the same
// file. Two rasterisers agree on every pixel no edge comes near: where the
// tool's pixel and the 24 around it are one colour (the background, the
// density's cells, markers' and swatches' insides), the page's is that
// colour within one level. At edges (antialiased lines, markers' rims and
// above all the glyphs, which Chromium's FreeType setup and cairo's
// unhinted outlines cover differently) they may differ: at most 4 % of all
// pixels by more than 8 %.
function comparePngs(tool, pageImage) {
  assert.equal(pageImage.width, tool.width);
  assert.equal(pageImage.height, tool.height);
  const { width, height } = tool;
  const colour = (image, x, y) => {
    const i = (y * width + x) * 4;
    return image.rgba[i] << 16 | image.rgba[i + 1] << 8 | image.rgba[i + 2];
  };
  let calm = 0, calmApart = 0, apart = 0, equal = 0;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const i = (y * width + x) * 4;
      let d = 0;
      for (let k = 0; k < 3; ++k) d = Math.max(d, Math.abs(tool.rgba[i + k] - pageImage.rgba[i + k]));
      if (d === 0) equal += 1;
      if (d > 0.08 * 255) apart += 1;
      if (x < 2 || y < 2 || x >= width - 2 || y >= height - 2) continue;
      const c = colour(tool, x, y);
      let flat = true;
      for (let dy = -2; dy <= 2 && flat; ++dy) for (let dx = -2; dx <= 2 && flat; ++dx) flat = colour(tool, x + dx, y + dy) === c;
      if (!flat) continue;
      calm += 1;
      if (d > 1) calmApart += 1;
    }
  }
  const total = width * height;
  console.log(`chart PNG ${width}x${height}: ${(100 * equal / total).toFixed(1)} % of the pixels equal, ` +
    `${(100 * apart / total).toFixed(2)} % apart by more than 8 %; ${calm} pixels away from every edge, ` +
    `${calmApart} of them apart by more than one level`);
  assert.equal(calmApart, 0);
  assert.ok(calm > total / 2, 'most of the chart lies away from edges');
  assert.ok(apart <= 0.04 * total, `${apart} pixels apart by more than 8 %`);
}

test('the chart is the tool\'s chart of the same file: shown at full size at a click, saved as its SVG and PNG', async () => {
  await openPage();
  // Few states (markers, open ones at another pressure) and many (a
  // density that leaves out those at another pressure).
  let few = 'dry,wet,pressure\n';
  for (let i = 0; i < 300; ++i) few += `${(5 + (i % 250) / 10).toFixed(1)},${(3 + (i % 40) / 10).toFixed(1)},${i % 5 ? 101.325 : 95}\n`;
  let many = 'dry,wet,pressure\n';
  for (let i = 0; i < 6000; ++i) many += `${(15 + (i % 100) / 10).toFixed(1)},${(12 + (i % 30) / 10).toFixed(1)},${i % 3 !== 2 ? 109.9 : 80 + (i % 290) / 10}\n`;
  for (const [name, rows] of [['few.csv', few], ['many.csv', many]]) {
    const bytes = Buffer.from(rows);
    await batchRun(name, bytes);
    const saved = {};
    for (const [id, ext] of [['chartSvg', 'svg'], ['chartPng', 'png']]) {
      const download = page.waitForEvent('download');
      await page.click(`#${id}`);
      const d = await download;
      assert.equal(d.suggestedFilename(), `${name.replace('.csv', '')}-chart.${ext}`);
      saved[ext] = join(work, `page-${name}.${ext}`);
      await d.saveAs(saved[ext]);
      const tool = join(work, `tool-${name}.${ext}`);
      assert.equal(spawnSync(calc, ['--csv', '--chart', tool], { input: bytes }).status, 0);
      if (ext === 'svg') {
        assert.ok(readFileSync(saved.svg).equals(readFileSync(tool)), `${name}: the SVG differs from aerimon-calc's`);
      } else {
        comparePngs(readPng(readFileSync(tool)), readPng(readFileSync(saved.png)));
      }
    }
    // The chart shown is that SVG, with the tool's labels.
    const shown = await page.evaluate(() => [...document.querySelectorAll('#csvChart svg text')].map((t) => t.textContent));
    const toolTexts = [...readFileSync(saved.svg, 'utf8').matchAll(/<text[^>]*>([^<]*)<\/text>/g)]
      .map((m) => m[1].replace(/&quot;/g, '"').replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&'));
    assert.deepEqual(shown, toolTexts);
    assert.ok(shown.includes('0.000'));
    if (name === 'many.csv') {
      assert.ok(shown.some((t) => t.startsWith('2000 states were computed at another pressure than the chart\'s and are not shaded')), shown.join('\n'));
    }
  }
  // Fitted to the panel; a click shows it at its natural size, the panel
  // scrolling; another fits it again.
  const size = () => page.evaluate(() => {
    const place = document.getElementById('csvChart');
    return { svg: place.querySelector('svg').getBoundingClientRect().width, box: place.clientWidth, scroll: place.scrollWidth };
  });
  const fitted = await size();
  assert.ok(fitted.svg <= fitted.box);
  await page.click('#csvChart');
  const natural = await size();
  assert.equal(natural.svg, 1200);
  assert.ok(natural.scroll > natural.box);
  await page.keyboard.press('Enter');
  assert.deepEqual(await size(), fitted);
  await page.close();
});

test('no request leaves 127.0.0.1', () => {
  assert.ok(requests.length > 0);
  const away = requests.filter((u) => !/^(http:\/\/127\.0\.0\.1:\d+\/|blob:http:\/\/127\.0\.0\.1:\d+\/|data:)/.test(u));
  assert.deepEqual(away, []);
});
