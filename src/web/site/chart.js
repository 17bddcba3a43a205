// SPDX-License-Identifier: GPL-3.0-or-later
// Paints a chart's layout (the engine's Scene, as JSON) as an SVG element:
// the same lines, labels, markers, legend and density as the batch tool's
// chart files, in the browser's own fonts.
const SVG = 'http://www.w3.org/2000/svg';

const rgb = ([r, g, b]) => `rgb(${Math.round(r * 255)},${Math.round(g * 255)},${Math.round(b * 255)})`;

function element(name, attributes, parent) {
  const el = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) el.setAttribute(key, value);
  parent?.append(el);
  return el;
}

function strokeOf(stroke) {
  const a = { fill: 'none', stroke: rgb(stroke.colour), 'stroke-width': stroke.width,
    'stroke-linejoin': 'round', 'stroke-linecap': 'butt' };
  if (stroke.colour[3] < 1) a['stroke-opacity'] = stroke.colour[3];
  if (stroke.dashes.length) a['stroke-dasharray'] = stroke.dashes.join(' ');
  return a;
}

function polyline(line, parent, clip) {
  const points = [];
  for (let i = 0; i < line.points.length; i += 2) points.push(`${line.points[i]},${line.points[i + 1]}`);
  const attributes = { points: points.join(' '), 'data-kind': line.kind, 'data-value': line.value,
    ...strokeOf(line.stroke) };
  if (line.clip) attributes['clip-path'] = clip;
  element('polyline', attributes, parent);
}

// The density raster (premultiplied 0xAARRGGBB) as an image over its area.
function densityImage(density, pixels, parent) {
  const canvas = document.createElement('canvas');
  canvas.width = density.width;
  canvas.height = density.height;
  const context = canvas.getContext('2d');
  const image = context.createImageData(density.width, density.height);
  for (let i = 0; i < pixels.length; ++i) {
    const p = pixels[i];
    const a = p >>> 24;
    if (a === 0) continue;
    const un = (c) => Math.min(255, Math.round((c * 255) / a));
    image.data[4 * i] = un((p >>> 16) & 255);
    image.data[4 * i + 1] = un((p >>> 8) & 255);
    image.data[4 * i + 2] = un(p & 255);
    image.data[4 * i + 3] = a;
  }
  context.putImageData(image, 0, 0);
  const [left, top, right, bottom] = density.area;
  element('image', { href: canvas.toDataURL('image/png'), x: left, y: top,
    width: right - left, height: bottom - top, preserveAspectRatio: 'none' }, parent);
}

function markers(list, colour, parent, kind) {
  for (const [x, y, r, filled] of list) {
    element('circle', { cx: x, cy: y, r, fill: filled ? rgb(colour) : 'none', stroke: rgb(colour),
      'stroke-width': 1, class: kind }, parent);
  }
}

export function paintScene(scene, pixels) {
  const svg = element('svg', { viewBox: `0 0 ${scene.width} ${scene.height}`, width: scene.width,
    height: scene.height, role: 'img', 'aria-label': 'Psychrometric chart of the computed states' });
  const [left, top, right, bottom] = scene.plot;
  const clip = element('clipPath', { id: 'plotClip' }, element('defs', {}, svg));
  element('rect', { x: left, y: top, width: right - left, height: bottom - top }, clip);
  element('rect', { x: 0, y: 0, width: scene.width, height: scene.height, fill: rgb(scene.background) }, svg);
  // The grid first, then the density, then every other line, as the layout orders them.
  const lines = scene.lines;
  const grid = lines.filter((l) => l.kind === 'grid');
  for (const line of grid) polyline(line, svg, 'url(#plotClip)');
  if (scene.density) densityImage(scene.density, pixels, svg);
  for (const line of lines) if (line.kind !== 'grid') polyline(line, svg, 'url(#plotClip)');
  markers(scene.markers, scene.markerColour, svg, 'state');
  for (const panel of scene.panels) {
    const [l, t, r, b] = panel.box;
    const a = { x: l, y: t, width: r - l, height: b - t, fill: rgb(panel.fill) };
    if (panel.fill[3] < 1) a['fill-opacity'] = panel.fill[3];
    if (panel.stroke) Object.assign(a, strokeOf(panel.stroke), { fill: rgb(panel.fill) });
    element('rect', a, svg);
  }
  for (const line of scene.panelLines) polyline(line, svg, null);
  markers(scene.panelMarkers, scene.markerColour, svg, 'legend');
  for (const label of scene.labels) {
    if (label.knockout) {
      const [l, t, r, b] = label.box;
      element('rect', { x: l, y: t, width: r - l, height: b - t, fill: rgb(scene.background) }, svg);
    }
    const text = element('text', { x: label.x, y: label.y, 'text-anchor': label.align,
      'font-size': label.size, 'font-family': '"DejaVu Sans", Verdana, sans-serif',
      'font-weight': label.bold ? 'bold' : 'normal', fill: rgb(label.colour) }, svg);
    if (label.vertical) text.setAttribute('transform', `rotate(-90 ${label.x} ${label.y})`);
    text.textContent = label.text;
  }
  return svg;
}
