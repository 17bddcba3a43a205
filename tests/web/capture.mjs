// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the page in Debian's Chromium (headless), one CSS pixel to the
// device pixel, in the views the desktop window is captured in: the
// window's menu bar and client area at the start state, with each menu
// opened by the mouse, and with the About dialog up.
//   node capture.mjs SITE OUTDIR [--with-textless] [VIEW...]
// writes OUTDIR/page-VIEW.png for each view (default: every view); with
// --with-textless also OUTDIR/page-VIEW-textless.png, the same view with
// every text transparent. The view "page" is the whole page as the README
// shows it, written as OUTDIR/page.png.
import { execFileSync } from 'node:child_process';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { serveFolder } from './serve.mjs';

export const VIEWS = ['start', 'menu-file', 'menu-copy', 'about'];

// Where a click opens each menu: the middle of its title.
async function clickMenu(page, id) {
  const box = await page.locator(`#${id}`).boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
}

// Brings the page into a view; the page is freshly loaded.
async function enter(page, view) {
  if (view === 'menu-file') await clickMenu(page, 'mnufile');
  else if (view === 'menu-copy') await clickMenu(page, 'mnucopy');
  else if (view === 'about') {
    await clickMenu(page, 'mnuabout');
    await page.waitForSelector('#frmAbout[open]');
  }
  // A pointer resting on the page would light what it lies over; the
  // desktop capture's pointer rests where the click was made too, which
  // lights nothing in the window's menus after a click.
  await page.mouse.move(0, 0);
}

// The window's menu bar and client area, as a clip in CSS pixels.
async function windowClip(page) {
  return page.evaluate(() => {
    const a = document.getElementById('menubar').getBoundingClientRect();
    const b = document.getElementById('client').getBoundingClientRect();
    return { x: b.left, y: a.top, width: b.width, height: b.bottom - a.top };
  });
}

export async function launch() {
  const executablePath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
  return chromium.launch({
    executablePath,
    args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run', '--force-device-scale-factor=1'],
  });
}

export async function openPage(browser, origin, viewport = { width: 1200, height: 800 }) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: 1 });
  const page = await context.newPage();
  await page.goto(`${origin}/index.html`);
  await page.waitForSelector('body[data-ready=true]', { timeout: 15000 });
  // Fonts are in use once the first frame with them has been drawn.
  await page.evaluate(() => document.fonts.ready);
  return { context, page };
}

// Every text drawn transparent: what is left is the page without its glyphs.
const TEXTLESS = `* { color: transparent !important; -webkit-text-fill-color: transparent !important;
  text-shadow: none !important; text-decoration-color: transparent !important;
  caret-color: transparent !important; }`;

// Captures a view into `file`, and with `textless` the same view without
// its text into that file.
export async function capture(browser, origin, view, file, textless) {
  const viewport = view === 'page' ? { width: 1180, height: 440 } : { width: 1200, height: 800 };
  const { context, page } = await openPage(browser, origin, viewport);
  try {
    if (view === 'page') {
      await page.screenshot({ path: file });
      return;
    }
    await enter(page, view);
    const clip = await windowClip(page);
    await page.screenshot({ path: file, clip });
    if (textless) {
      // A rule added to the page's own style sheet (its policy refuses
      // style elements).
      await page.evaluate((rule) => document.styleSheets[0].insertRule(rule, document.styleSheets[0].cssRules.length), TEXTLESS);
      await page.screenshot({ path: textless, clip });
    }
  } finally {
    await context.close();
  }
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [site, out, ...rest] = process.argv.slice(2);
  const withTextless = rest[0] === '--with-textless';
  const asked = withTextless ? rest.slice(1) : rest;
  if (!site || !out) {
    console.error('usage: node capture.mjs SITE OUTDIR [--with-textless] [VIEW...]');
    process.exit(2);
  }
  const server = await serveFolder(site);
  const browser = await launch();
  try {
    for (const view of asked.length ? asked : VIEWS) {
      const file = view === 'page' ? `${out}/page.png` : `${out}/page-${view}.png`;
      await capture(browser, server.origin, view, file,
        withTextless && view !== 'page' ? `${out}/page-${view}-textless.png` : null);
      console.log(file);
    }
  } finally {
    await browser.close();
    await server.close();
  }
}
