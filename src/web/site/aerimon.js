// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's window in the page. The engine module (the calculator's
// own C++ compiled to WebAssembly) holds the window's definition (controls,
// places in pixels, menus, the About box's texts) and its controls' values,
// and runs its handlers; this script only builds and shows the controls and
// hands the user's actions to it as events of their controls. Every
// control's element carries the control's name as its id.
import AerimonEngine from './aerimon-engine.js';
import { setUpBatch } from './batch-panel.js';

const ENTER = 13;

// A scroll bar as the desktop window's style draws it: at each end an arrow
// button of 13 px and a 1 px divider, the groove between them, and in the
// groove a thumb whose length is the large change's share of the groove, at
// least 26 px. The thumb is drawn a pixel wider on each side than the part
// of the groove it stands for.
const BAR_END = 14;        // px, an arrow button with its divider
const THUMB_MIN = 26;      // px
const THUMB_OVERHANG = 1;  // px on each side

// The thumb's offset in the groove for a value, and the value at an offset,
// in the integers and with the rounding of the window's toolkit (to the
// nearest, halves up), so that the page's thumb stands where the window's
// does and a drag gives the window's values.
function offsetOfValue(min, max, value, span) {
  if (span <= 0 || value < min || max <= min) return 0;
  if (value > max) return span;
  const range = max - min;
  const p = value - min;
  if (range > span) return Math.floor((2 * p * span + range) / (2 * range));
  return p * Math.floor(span / range) + Math.floor((2 * p * (span % range) + range) / (2 * range));
}

function valueOfOffset(min, max, offset, span) {
  if (span <= 0 || offset <= 0) return min;
  if (offset >= span) return max;
  const range = max - min;
  if (span > range) return min + Math.floor((2 * offset * range + span) / (2 * span));
  return min + offset * Math.floor(range / span) +
    Math.floor((2 * offset * (range % span) + span) / (2 * span));
}

let engine;     // the module
let call;       // the module's functions by name
const elements = new Map();  // control name -> element
const bars = new Map();      // bar name -> its view

// The module answers every action with the controls it wrote, in order.
function apply(json) { applyChanges(JSON.parse(json)); }

function applyChanges(changes) {
  for (const change of changes) {
    const el = elements.get(change.name);
    if (!el) continue;
    if ('value' in change) bars.get(change.name).show(change.value);
    if ('text' in change && el.value !== change.text) el.value = change.text;
    if ('selStart' in change && document.activeElement === el) {
      el.setSelectionRange(change.selStart, change.selStart + change.selLength);
    }
    if ('caption' in change) {
      el.textContent = change.caption;
      el.setAttribute('aria-label', `${el.dataset.accessibleName} ${change.caption.trim()}`);
    }
    if ('colours' in change) {
      el.classList.remove('neutral', 'valid', 'error', 'as-created');
      el.classList.add(change.colours);
    }
  }
}

// A user's action on a control (Change, Scroll, KeyPress, GotFocus, Click,
// Wheel): shows what the model wrote and gives the handler's result (a
// KeyPress's key code as the handler left it, 0 when swallowed).
function send(name, kind, { value = 0, text = '', across = 0, byPage = false } = {}) {
  const answer = JSON.parse(call.event(name, kind, value, text, across, byPage ? 1 : 0));
  applyChanges(answer.changes);
  return answer.result;
}

// A label's line of text is centred in it as the window's toolkit centres
// it: the space left over halved, a half pixel rounded down the label.
const LINE_HEIGHT = 14;  // px, the window font's line (CSS line-height)
function centreLine(el, def, border) {
  const room = def.height - 2 * border - LINE_HEIGHT;
  el.style.paddingTop = `${Math.floor((room + 1) / 2)}px`;
}

// The module gives every place in pixels.
function place(el, def) {
  el.style.left = `${def.left}px`;
  el.style.top = `${def.top}px`;
  el.style.width = `${def.width}px`;
  el.style.height = `${def.height}px`;
}

// A horizontal scroll bar as the window's: the arrows step by the small
// change, a press in the track by the large change (both repeating while
// held), a drag of the thumb raises the scroll notification at each new
// position and the change notification at its end; the keyboard steps as
// the arrows and the track do; the mouse wheel goes to the model, which
// steps the bar by its own rule.
class ScrollBarView {
  constructor(def, el) {
    const range = def.bar;
    this.name = def.name;
    this.range = range;
    this.el = el;
    el.classList.add('scrollbar');
    el.setAttribute('role', 'scrollbar');
    el.setAttribute('aria-orientation', 'horizontal');
    el.setAttribute('aria-valuemin', range.min);
    el.setAttribute('aria-valuemax', range.max);
    const left = document.createElement('div');
    const track = document.createElement('div');
    const thumb = document.createElement('div');
    const right = document.createElement('div');
    left.className = 'sb-arrow sb-left';
    right.className = 'sb-arrow sb-right';
    track.className = 'sb-track';
    thumb.className = 'sb-thumb';
    track.append(thumb);
    el.append(left, track, right);
    this.track = track;
    this.thumb = thumb;
    this.value = range.value;
    // The groove between the arrows, and the thumb's length in it.
    this.grooveWidth = Math.max(0, def.width - 2 * BAR_END);
    const span = range.max - range.min;
    this.thumbWidth = span > 0
      ? Math.min(this.grooveWidth, Math.max(THUMB_MIN, Math.floor((range.large * this.grooveWidth) / (span + range.large))))
      : this.grooveWidth;
    this.travel = this.grooveWidth - this.thumbWidth;  // the thumb's offsets: 0 to travel
    this.repeat(left, () => this.step(-range.small));
    this.repeat(right, () => this.step(range.small));
    track.addEventListener('pointerdown', (e) => {
      if (e.target === thumb || e.button !== 0) return;
      const towards = e.clientX < thumb.getBoundingClientRect().left ? -1 : 1;
      this.pressTrack(e, towards);
    });
    thumb.addEventListener('pointerdown', (e) => this.beginDrag(e));
    el.addEventListener('keydown', (e) => this.key(e));
    el.addEventListener('wheel', (e) => this.wheel(e), { passive: false });
    this.show(range.value);
  }

  // The thumb's offset in the groove for the value shown.
  offset() {
    return offsetOfValue(this.range.min, this.range.max, this.value, this.travel);
  }

  show(value) {
    this.value = value;
    this.el.setAttribute('aria-valuenow', value);
    this.thumb.style.width = `${this.thumbWidth + 2 * THUMB_OVERHANG}px`;
    this.thumb.style.left = `${this.offset() - THUMB_OVERHANG}px`;
  }

  step(delta) {
    send(this.name, 'Change', { value: this.value + delta });
  }

  // The wheel's turn as the window takes it: 120 a notch, positive away
  // from the user and to the left (Chromium's wheelDelta; elsewhere from
  // the scroll distance, 3 lines or 100 pixels a notch).
  wheel(e) {
    e.preventDefault();
    let up = e.wheelDeltaY;
    let left = e.wheelDeltaX;
    if (up === undefined || left === undefined) {
      const perUnit = { [WheelEvent.DOM_DELTA_LINE]: 40, [WheelEvent.DOM_DELTA_PAGE]: 120 }[e.deltaMode] ?? 1.2;
      up = Math.round(-e.deltaY * perUnit);
      left = Math.round(-e.deltaX * perUnit);
    }
    if (up === 0 && left === 0) return;
    send(this.name, 'Wheel', { value: up, across: left, byPage: e.shiftKey || e.ctrlKey });
  }

  // Press and hold: one step at once, then repeats after a pause, until the
  // pointer is released (or, in the track, until the thumb reaches it).
  repeat(target, action, stillWanted = () => true) {
    target.addEventListener('pointerdown', (e) => {
      if (e.button !== 0) return;
      e.preventDefault();
      this.el.focus();
      action();
      let timer = setTimeout(function again() {
        if (!stillWanted()) return;
        action();
        timer = setTimeout(again, 50);
      }, 400);
      const stop = () => { clearTimeout(timer); window.removeEventListener('pointerup', stop); };
      window.addEventListener('pointerup', stop);
    });
  }

  pressTrack(e, towards) {
    e.preventDefault();
    this.el.focus();
    const pointerX = e.clientX;
    const beyondThumb = () => {
      const r = this.thumb.getBoundingClientRect();
      return towards < 0 ? pointerX < r.left : pointerX > r.right;
    };
    const page = () => { if (beyondThumb()) this.step(towards * this.range.large); };
    page();
    let timer = setTimeout(function again() {
      page();
      timer = setTimeout(again, 50);
    }, 400);
    const stop = () => { clearTimeout(timer); window.removeEventListener('pointerup', stop); };
    window.addEventListener('pointerup', stop);
  }

  beginDrag(e) {
    if (e.button !== 0) return;
    e.preventDefault();
    this.el.focus();
    const startX = e.clientX;
    const startOffset = this.offset();
    // Each new position is a Scroll; the release is the Change that ends the drag.
    const move = (m) => {
      const offset = startOffset + Math.round(m.clientX - startX);
      const position = valueOfOffset(this.range.min, this.range.max, offset, this.travel);
      if (position !== this.value) send(this.name, 'Scroll', { value: position });
    };
    const end = () => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', end);
      send(this.name, 'Change', { value: this.value });
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', end);
  }

  key(e) {
    const r = this.range;
    // As the window's bars take the keys: Right and Up step up, Left and
    // Down step down, Page Up pages up and Page Down pages down.
    const steps = {
      ArrowRight: r.small, ArrowUp: r.small, ArrowLeft: -r.small, ArrowDown: -r.small,
      PageUp: r.large, PageDown: -r.large,
    };
    if (e.key in steps) this.step(steps[e.key]);
    else if (e.key === 'Home') send(this.name, 'Change', { value: r.min });
    else if (e.key === 'End') send(this.name, 'Change', { value: r.max });
    else return;
    e.preventDefault();
  }
}

function makeTextBox(def, el) {
  el.classList.add('textbox');
  el.type = 'text';
  el.spellcheck = false;
  el.autocomplete = 'off';
  el.value = def.text ?? '';
  let focusedByPointer = false;
  el.addEventListener('pointerdown', () => { if (document.activeElement !== el) focusedByPointer = true; });
  el.addEventListener('focus', () => send(def.name, 'GotFocus'));
  // A click that gave the focus would otherwise put the caret where it
  // landed, undoing the selection the focus handler made.
  el.addEventListener('pointerup', (e) => {
    if (focusedByPointer) { e.preventDefault(); apply(call.box_focus_shown(def.name)); }
    focusedByPointer = false;
  });
  el.addEventListener('input', () => send(def.name, 'Change', { text: el.value }));
  el.addEventListener('keydown', (e) => {
    if (e.key !== 'Enter' || e.isComposing) return;
    if (send(def.name, 'KeyPress', { value: ENTER }) === 0) e.preventDefault();
  });
}

const LABEL_CLASSES = {
  ResultLabel: ['result'], Caption: ['caption'], CentredCaption: ['caption', 'centred'],
  PlainCaption: ['caption', 'plain'],
};

function buildWindow(definition) {
  document.title = definition.title;
  const frmMain = document.getElementById('frmMain');
  frmMain.setAttribute('aria-label', definition.title);
  frmMain.querySelector('.titlebar-text').textContent = definition.title;
  const client = document.getElementById('client');
  client.style.width = `${definition.clientWidth}px`;
  client.style.height = `${definition.clientHeight}px`;
  const frames = new Map();
  for (const f of definition.frames) {
    // A plain box: the frame's outline is drawn inside it, so that the
    // controls in it stand at their places relative to its corner.
    const el = document.createElement('div');
    el.id = f.name;
    el.className = 'frame';
    el.setAttribute('role', 'group');
    el.setAttribute('aria-label', f.caption);
    place(el, f);
    const caption = document.createElement('span');
    caption.className = 'frame-caption';
    caption.textContent = f.caption;
    caption.setAttribute('aria-hidden', 'true');
    el.append(caption);
    client.append(el);
    frames.set(f.name, el);
  }
  for (const c of definition.controls) {
    const parent = c.frame ? frames.get(c.frame) : client;
    const el = document.createElement({ TextBox: 'input', Button: 'button' }[c.kind] ?? 'div');
    el.id = c.name;
    el.classList.add('control');
    place(el, c);
    const labelClasses = LABEL_CLASSES[c.kind];
    if (!labelClasses) {
      el.tabIndex = c.tabIndex + 1;  // ascending tab index; 0 would mean "document order"
    }
    // Accessible names as the window gives them: a bar by its frame's
    // caption, a box and a result label by the caption and the unit (a
    // result label also by the value it shows), the others by their caption.
    const frameCaption = c.frame ? definition.frames.find((f) => f.name === c.frame).caption : '';
    const named = [frameCaption, c.accessibleName].filter(Boolean).join(' ');
    if (c.kind === 'ScrollBar') el.setAttribute('aria-label', frameCaption);
    else if (c.kind === 'TextBox' || c.kind === 'ResultLabel') el.setAttribute('aria-label', named);
    el.dataset.accessibleName = named;
    if (c.kind === 'ScrollBar') {
      bars.set(c.name, new ScrollBarView(c, el));
    } else if (c.kind === 'TextBox') {
      makeTextBox(c, el);
    } else if (c.kind === 'Button') {
      el.classList.add('button');
      el.type = 'button';
      el.textContent = c.caption;
      el.addEventListener('click', () => send(c.name, 'Click'));
      // A control of the client area lies over the frames (the button over Frame8).
      if (!c.frame) el.style.zIndex = 2;
    } else {
      el.textContent = c.caption;
      el.classList.add(...labelClasses);
      if (c.kind === 'ResultLabel') {
        el.classList.add('as-created');
        el.setAttribute('role', 'status');
      }
      centreLine(el, c, c.kind === 'ResultLabel' ? 1 : 0);
    }
    parent.append(el);
    elements.set(c.name, el);
  }
}

// ---- menus -------------------------------------------------------------

// What each menu item's command does on the page.
const COMMANDS = {
  Print: () => printReport(),
  Exit: () => exitProgram(),
  CopyPsych: () => copyBlock('psych'),
  CopyVeloc: () => copyBlock('veloc'),
  About: () => showAbout(),
};

// The menu tree of the definition: the bar's items, each with the items of
// its submenu.
function menuTree(rows) {
  const tops = rows.filter((r) => r.parent === null).map((r) => ({ ...r, items: [] }));
  for (const r of rows) {
    if (r.parent !== null) tops.find((t) => t.name === r.parent).items.push(r);
  }
  return tops;
}

// "&Psych": the letter after '&' is the access key, underlined, '&' not shown.
function captionWithAccessKey(el, caption) {
  const at = caption.indexOf('&');
  if (at < 0) { el.textContent = caption; return null; }
  const key = caption[at + 1];
  el.append(caption.slice(0, at));
  const u = document.createElement('span');
  u.className = 'access';
  u.textContent = key;
  el.append(u, caption.slice(at + 2));
  el.setAttribute('aria-keyshortcuts', key.toLowerCase());
  return key.toLowerCase();
}

function buildMenus(definition) {
  const bar = document.getElementById('menubar');
  const titles = [];
  const closeAll = () => {
    for (const t of titles) {
      t.setAttribute('aria-expanded', 'false');
      if (t.menu) t.menu.hidden = true;
    }
  };
  // A menu opened from the keyboard starts on its first item; one opened
  // with the mouse has no item lit until the pointer or a key chooses one,
  // as in the window.
  const open = (title, fromKeyboard) => {
    closeAll();
    if (!title.menu) return;
    title.setAttribute('aria-expanded', 'true');
    title.menu.hidden = false;
    if (fromKeyboard) title.menu.querySelector('button')?.focus();
    else title.menu.focus();
  };
  for (const top of menuTree(definition.menus)) {
    const holder = document.createElement('div');
    holder.className = 'menu-item';
    const title = document.createElement('button');
    title.type = 'button';
    title.id = top.name;
    title.className = 'menu-title';
    title.setAttribute('role', 'menuitem');
    title.textContent = top.caption;
    title.tabIndex = -1;
    holder.append(title);
    titles.push(title);
    if (top.kind === 'Menu') {
      title.setAttribute('aria-haspopup', 'menu');
      title.setAttribute('aria-expanded', 'false');
      const menu = document.createElement('div');
      menu.className = 'menu';
      menu.setAttribute('role', 'menu');
      menu.tabIndex = -1;
      menu.hidden = true;
      const keys = new Map();
      for (const item of top.items) {
        if (item.kind === 'Separator') {
          const hr = document.createElement('hr');
          hr.id = item.name;
          menu.append(hr);
          continue;
        }
        const b = document.createElement('button');
        b.type = 'button';
        b.id = item.name;
        b.setAttribute('role', 'menuitem');
        const key = captionWithAccessKey(b, item.caption);
        if (key) keys.set(key, b);
        b.addEventListener('click', () => { closeAll(); COMMANDS[item.command](); });
        menu.append(b);
      }
      menu.addEventListener('keydown', (e) => {
        const items = [...menu.querySelectorAll('button')];
        const at = items.indexOf(document.activeElement);  // -1: no item lit yet
        if (e.key === 'ArrowDown') items[(at + 1) % items.length].focus();
        else if (e.key === 'ArrowUp') items[(at < 0 ? items.length : at) - 1].focus();
        else if (e.key === 'Escape') { closeAll(); title.focus(); }
        else if (e.key === 'ArrowRight' || e.key === 'ArrowLeft') {
          const i = titles.indexOf(title);
          const next = titles[(i + (e.key === 'ArrowRight' ? 1 : titles.length - 1)) % titles.length];
          if (next.menu) open(next, true); else { closeAll(); next.focus(); }
        } else if (keys.has(e.key.toLowerCase())) keys.get(e.key.toLowerCase()).click();
        else return;
        e.preventDefault();
        // The menu bar's own keys must not act on it again: Escape closes
        // the menu and leaves the keyboard on its title.
        e.stopPropagation();
      });
      title.menu = menu;
      holder.append(menu);
      // A click opens the menu; a press of Enter or Space (a click with no
      // pointer) opens it as the keyboard does.
      title.addEventListener('click', (e) => (menu.hidden ? open(title, e.detail === 0) : closeAll()));
    } else {
      title.addEventListener('click', () => { closeAll(); COMMANDS[top.command](); });
    }
    bar.append(holder);
  }
  bar.addEventListener('keydown', (e) => {
    const i = titles.indexOf(document.activeElement);
    if (i < 0) return;
    if (e.key === 'ArrowRight' || e.key === 'ArrowLeft') {
      titles[(i + (e.key === 'ArrowRight' ? 1 : titles.length - 1)) % titles.length].focus();
    } else if (e.key === 'ArrowDown' && titles[i].menu) open(titles[i], true);
    else if (e.key === 'Escape') titles[i].blur();
    else return;
    e.preventDefault();
  });
  // Alt alone puts the keyboard on the menu bar, as in the window.
  let altAlone = false;
  window.addEventListener('keydown', (e) => { altAlone = e.key === 'Alt'; });
  window.addEventListener('keyup', (e) => {
    if (e.key === 'Alt' && altAlone && !document.getElementById('frmAbout').open) {
      e.preventDefault();
      titles[0].focus();
    }
    altAlone = false;
  });
  document.addEventListener('pointerdown', (e) => { if (!bar.contains(e.target)) closeAll(); });
}

// ---- commands ----------------------------------------------------------

async function copyBlock(which) {
  const text = call.block(which);
  try {
    await navigator.clipboard.writeText(text);
  } catch (error) {
    alert(`The clipboard did not take the text: ${error.message}`);
  }
}

function printReport() {
  const report = JSON.parse(call.report());
  const page = document.getElementById('report');
  page.replaceChildren();
  const title = document.createElement('div');
  title.className = 'title';
  title.textContent = report.title;
  const blank = document.createElement('div');
  blank.className = 'blank';
  blank.textContent = ' ';
  page.append(title, blank);
  for (const line of report.lines) {
    const row = document.createElement('div');
    row.className = 'line';
    const label = document.createElement('span');
    label.className = 'label';
    label.textContent = line.label;
    const value = document.createElement('span');
    value.className = 'value';
    // Print columns are as wide as the average character: column n starts
    // n - 1 of them from the left margin.
    value.style.left = `${line.column - 1}ch`;
    value.textContent = line.text;
    row.append(label, value);
    page.append(row);
  }
  window.print();
}

function exitProgram() {
  // A page may close only a tab that a script opened; elsewhere the
  // calculator ends in place and says so.
  window.close();
  setTimeout(() => {
    document.querySelector('.desk').replaceChildren(
      Object.assign(document.createElement('p'), {
        id: 'ended', className: 'ended',
        textContent: 'Aerimon has ended. Close this tab, or reload the page to start again.',
      }));
  }, 100);
}

// lround: to the nearest integer, halves away from zero.
const roundHalfAway = (x) => Math.sign(x) * Math.round(Math.abs(x));
const TWIPS_PER_PIXEL = 15;

// The About dialog's place: its outer frame centred over the calculator's
// outer frame, as the window centres the dialog over the main window (the
// sizes in twips, each result a single-precision store, then back to
// pixels), then moved as little as needed to lie inside the viewport, which
// a page, unlike a screen, must not leave.
function placeAbout(dialog) {
  const main = document.getElementById('frmMain').getBoundingClientRect();
  const twips = (pixels) => Math.fround(Math.round(pixels) * TWIPS_PER_PIXEL);
  const centre = (ownerStart, ownerSize, size) =>
    roundHalfAway(Math.fround((twips(ownerSize) - twips(size)) / 2 + twips(ownerStart)) / TWIPS_PER_PIXEL);
  const width = dialog.offsetWidth;
  const height = dialog.offsetHeight;
  const inside = (place, size, room) => Math.max(0, Math.min(place, room - size));
  const view = document.documentElement;
  dialog.style.left = `${inside(centre(main.left, main.width, width), width, view.clientWidth)}px`;
  dialog.style.top = `${inside(centre(main.top, main.height, height), height, view.clientHeight)}px`;
}

function showAbout() {
  const dialog = document.getElementById('frmAbout');
  if (dialog.open) return;
  dialog.showModal();
  placeAbout(dialog);
  document.body.classList.add('about-open');  // the calculator's frame shows it inactive
  document.getElementById('cmdExit').focus();
}

function setUpAbout(about) {
  const dialog = document.getElementById('frmAbout');
  dialog.setAttribute('aria-label', about.title);
  dialog.querySelector('.titlebar-text').textContent = about.title;
  document.getElementById('cmdExit').textContent = about.ok.text;
  document.getElementById('aboutVersion').textContent = about.version.text;
  dialog.querySelectorAll('.about-author').forEach((el, i) => { el.textContent = about.authors[i].text; });
  document.getElementById('cmdExit').addEventListener('click', () => dialog.close());
  document.getElementById('aboutClose').addEventListener('click', () => dialog.close());
  dialog.addEventListener('close', () => {
    document.body.classList.remove('about-open');
    document.getElementById('frmMain').focus();
  });
  // The calculator moves with the page's layout: the dialog follows it.
  window.addEventListener('resize', () => { if (dialog.open) placeAbout(dialog); });
}

// ---- start -------------------------------------------------------------

async function start() {
  engine = await AerimonEngine();
  const s = 'string';
  const n = 'number';
  call = {
    definition: engine.cwrap('aerimon_definition', s, []),
    start: engine.cwrap('aerimon_start', s, []),
    event: engine.cwrap('aerimon_event', s, [s, s, n, s, n, n]),
    box_focus_shown: engine.cwrap('aerimon_box_selection', s, [s]),
    block: engine.cwrap('aerimon_block', s, [s]),
    report: engine.cwrap('aerimon_report', s, []),
  };
  const definition = JSON.parse(call.definition());
  buildWindow(definition);
  buildMenus(definition);
  setUpAbout(definition.about);
  setUpBatch();
  apply(call.start());
  document.getElementById('frmMain').tabIndex = -1;
  document.body.dataset.ready = 'true';
}

start();
