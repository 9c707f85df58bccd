// The page: the window's menu bar, keys and dialogs in HTML, forwarding every
// command to the program's model (the module built from the C++ core), and
// the picture that model draws, replayed on the canvas. Nothing is computed
// here that the desktop program computes: the page only shows.
'use strict';

// The 極・零点 analysis: an analysis command like those of 解析, offered by 探索.
const POLES_COMMAND = 910;
// 講義モード: large type and thick curves, the page full screen.
const LECTURE_COMMAND = 915;

// The 探索 menu, as the window has it.
const EXPLORE_MENU = {
  caption: '探索',
  items: [
    {caption: '探索パネル...', id: 901}, {caption: '読み取り', id: 902, checkable: true},
    {caption: '注釈', id: 903, checkable: true}, {caption: 'SPICE照合', id: 904, checkable: true},
    {caption: '測定データ...', id: 905}, {caption: '測定データを消去', id: 906},
    {caption: '見分けやすい配色', id: 907, checkable: true},
    {caption: '極・零点', id: POLES_COMMAND}, {caption: '漸近線', id: 911, checkable: true},
    {caption: '方形波応答', id: 908}, {caption: '回路図', id: 914},
    {caption: '講義モード', id: LECTURE_COMMAND, checkable: true},
    {caption: '表示言語 / Language', id: 909},
  ],
};

// The operations of the module's picture (web/PageSurface.h) and their lengths.
const OP = {LINE: 1, PIXEL: 2, RECT: 3, TEXT: 4, CLIP: 5};
const OP_LENGTH = [0, 8, 4, 9, 9, 5];
// The Mincho face's ascent in its cell.
const ASCENT = 1802 / 2048;

let module = null;
let page = null;
const canvas = document.getElementById('picture');
const context = canvas.getContext('2d', {willReadFrequently: true});

// ---- The picture ---------------------------------------------------------

function css(colour) { return '#' + (colour & 0xffffff).toString(16).padStart(6, '0'); }

// Replays the module's picture: its lines, dots and boxes come as pixels the
// module wrote (web/PageRaster.h), put on the canvas in one go; then the
// texts over them, each in the clip it was drawn in.
// The canvas holds at most this many pixels a side: as the window shows the
// corner of a picture larger than the screen, the page shows the top left
// of one magnified beyond 6.4 (the dialog takes up to 25.6, 16384 pixels wide).
const MAX_CANVAS_SIDE = 4096;

function replay(picture, erase) {
  const width = Math.min(picture.width, MAX_CANVAS_SIDE), height = Math.min(picture.height, MAX_CANVAS_SIDE);
  if (canvas.width !== width || canvas.height !== height) {
    const kept = erase ? null : context.getImageData(0, 0, canvas.width, canvas.height);
    canvas.width = width;
    canvas.height = height;
    if (kept) context.putImageData(kept, 0, 0);
  }
  putPixels(context, page.rasterPicture(width, height, erase), erase ? 'white' : 'over');
  drawTexts(context, picture);
}

// A canvas of the picture's size for laying a pass's pixels over what the
// canvas shows: putImageData replaces pixels, drawImage lays opaque ones over.
let layer = null;

// The module's pixels onto `target`: 'white' makes the canvas white first,
// 'over' keeps what it shows under the unwritten pixels, 'clear' is for a
// canvas cleared just before. Only the region written is copied.
function putPixels(target, raster, mode) {
  const {width, height, left, top} = raster;
  const w = raster.right - left, h = raster.bottom - top;
  if (mode === 'white') {
    target.fillStyle = '#fff';
    target.fillRect(0, 0, width, height);
  }
  if (w <= 0 || h <= 0) return;
  const bytes = raster.pixels;
  const image = new ImageData(new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.length), width, height);
  if (mode !== 'over') {
    target.putImageData(image, 0, 0, left, top, w, h);
    return;
  }
  if (!layer || layer.width !== width || layer.height !== height) {
    layer = document.createElement('canvas');
    layer.width = width;
    layer.height = height;
  }
  layer.getContext('2d').putImageData(image, 0, 0, left, top, w, h);
  target.imageSmoothingEnabled = false;
  target.drawImage(layer, left, top, w, h, left, top, w, h);
}

// The texts of `picture`, each in the clip selected before it (cut to the
// canvas). A run of texts in one clip shares one save, clip and restore, and
// the face and colour are set only when they change: the canvas's state
// changes are what texts cost most.
function drawTexts(target, picture) {
  const {width, height} = target.canvas;
  const c = picture.commands;
  let clip = [0, 0, width, height];
  let clipped = false, font = '', colour = -1;
  for (let i = 0; i < c.length; i += OP_LENGTH[c[i]]) {
    if (c[i] === OP.CLIP) {
      clip = [Math.max(c[i + 1], 0), Math.max(c[i + 2], 0), Math.min(c[i + 3], width), Math.min(c[i + 4], height)];
      if (clipped) target.restore();
      clipped = false;
    } else if (c[i] === OP.TEXT) {
      if (!clipped) {
        target.save();
        target.beginPath();
        target.rect(clip[0], clip[1], clip[2] - clip[0], clip[3] - clip[1]);
        target.clip();
        target.textBaseline = 'alphabetic';
        clipped = true;
        font = '';
        colour = -1;
      }
      const [x, y, cell, half, angle] = [c[i + 1], c[i + 2], c[i + 3], c[i + 4], c[i + 5]];
      if (font !== `${cell}px IPAMincho`) target.font = font = `${cell}px IPAMincho`;
      if (colour !== c[i + 6]) target.fillStyle = css(colour = c[i + 6]);
      target.setTransform(1, 0, 0, 1, 0, 0);
      target.translate(x, y);
      if (angle) target.rotate(-angle * Math.PI / 180);
      // The font is stretched to the half-width cell asked for; its half-width glyphs are half an em wide.
      if (half > 0) target.scale(half / (cell / 2), 1);
      target.fillText(picture.texts[c[i + 8]], 0, c[i + 7] === 1 ? 0 : Math.round(cell * ASCENT));
    } else if (!OP_LENGTH[c[i]]) {
      throw new Error('unknown picture operation ' + c[i]);
    }
  }
  if (clipped) target.restore();
}

// What the canvas shows since it was last erased, pass by pass (an overlay
// pile holds several), for the SVG file.
let shownPasses = [];

function repaint(erase) {
  const picture = page.paint(erase);
  if (erase) shownPasses = [];
  shownPasses.push({width: picture.width, height: picture.height, commands: picture.commands.slice(),
                    texts: picture.texts});
  replay(picture, erase);
  clearReadout();
}

// ---- The picture as files ------------------------------------------------

function savePng() { canvas.toBlob((blob) => download('morvant.png', blob), 'image/png'); }

const DASHES = {1: '4 2', 2: '1 2', 3: '4 2 1 2'};

function escapeXml(text) {
  return text.replace(/[&<>"]/g, (c) => ({'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'}[c]));
}

// The passes on the canvas as SVG: each pixel-wide line through the middle of
// its pixels, the texts in the Mincho face, every clip as the pass selected it.
function pictureSvg() {
  const {width, height} = {width: canvas.width, height: canvas.height};
  const out = [`<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" ` +
               `viewBox="0 0 ${width} ${height}" shape-rendering="crispEdges">`,
               `<rect width="${width}" height="${height}" fill="#fff"/>`];
  let clips = 0;
  const stroke = (x0, y0, x1, y1, colour, w, style) => {
    const shift = w >= 2 && w % 2 === 0 ? 0 : 0.5;
    const dash = DASHES[style] ? ` stroke-dasharray="${DASHES[style].split(' ').map((v) => v * Math.max(w, 1)).join(' ')}"` : '';
    out.push(`<line x1="${x0 + shift}" y1="${y0 + shift}" x2="${x1 + shift}" y2="${y1 + shift}" stroke="${css(colour)}" ` +
             `stroke-width="${Math.max(w, 1)}" stroke-linecap="square"${dash}/>`);
  };
  for (const pass of shownPasses) {
    const c = pass.commands;
    let open = false;
    for (let i = 0; i < c.length; i += OP_LENGTH[c[i]]) {
      switch (c[i]) {
        case OP.LINE: stroke(c[i + 1], c[i + 2], c[i + 3], c[i + 4], c[i + 5], c[i + 6], c[i + 7]); break;
        case OP.PIXEL: out.push(`<rect x="${c[i + 1]}" y="${c[i + 2]}" width="1" height="1" fill="${css(c[i + 3])}"/>`); break;
        case OP.RECT: {
          const [l, t, r, b] = [c[i + 1], c[i + 2], c[i + 3], c[i + 4]];
          if (r === l || b === t) break;
          out.push(`<rect x="${l}" y="${t}" width="${r - l}" height="${b - t}" fill="${css(c[i + 5])}"/>`);
          for (const [x0, y0, x1, y1] of [[l, t, r - 1, t], [r - 1, t, r - 1, b - 1], [l, b - 1, r - 1, b - 1], [l, t, l, b - 1]])
            stroke(x0, y0, x1, y1, c[i + 6], c[i + 7], c[i + 8]);
          break;
        }
        case OP.TEXT: {
          const [x, y, cell, half, angle, colour] = [c[i + 1], c[i + 2], c[i + 3], c[i + 4], c[i + 5], c[i + 6]];
          const down = c[i + 7] === 1 ? 0 : Math.round(cell * ASCENT);
          const stretch = half > 0 ? ` scale(${half / (cell / 2)} 1)` : '';
          out.push(`<text transform="translate(${x} ${y}) rotate(${-angle})${stretch}" y="${down}" ` +
                   `font-family="IPAMincho" font-size="${cell}" fill="${css(colour)}" xml:space="preserve">` +
                   `${escapeXml(pass.texts[c[i + 8]])}</text>`);
          break;
        }
        case OP.CLIP: {
          if (open) out.push('</g>');
          const id = `clip${++clips}`;
          out.push(`<clipPath id="${id}"><rect x="${c[i + 1]}" y="${c[i + 2]}" width="${c[i + 3] - c[i + 1]}" ` +
                   `height="${c[i + 4] - c[i + 2]}"/></clipPath><g clip-path="url(#${id})">`);
          open = true;
          break;
        }
      }
    }
    if (open) out.push('</g>');
  }
  out.push('</svg>');
  return out.join('\n');
}

function saveSvg() { download('morvant.svg', new Blob([pictureSvg()], {type: 'image/svg+xml'})); }

// ---- The readout (読み取り) under the mouse or a finger ---------------------
// Drawn on a layer over the picture, never into it: moving it or switching
// it off leaves the picture as it is.

const overlay = document.getElementById('readout');
const overlayContext = overlay.getContext('2d', {willReadFrequently: true});
let readoutOn = false;
// Whether the layer shows anything: clearing an empty layer is skipped, as
// the first clear of a layer read back often costs a software canvas's
// allocation, and the first picture would wait for it.
let overlayDrawn = false;

function clearReadout() {
  if (overlay.width !== canvas.width || overlay.height !== canvas.height) {
    overlay.width = canvas.width;
    overlay.height = canvas.height;
  } else if (overlayDrawn) {
    overlayContext.clearRect(0, 0, overlay.width, overlay.height);
  }
  overlayDrawn = false;
}

function showReadout(event) {
  if (!readoutOn || !page) return;
  const box = canvas.getBoundingClientRect();
  const x = Math.floor((event.clientX - box.left) * canvas.width / box.width);
  const y = Math.floor((event.clientY - box.top) * canvas.height / box.height);
  const readout = page.readout(x, y);
  clearReadout();
  if (readout) {
    putPixels(overlayContext, page.rasterReadout(overlay.width, overlay.height), 'clear');
    drawTexts(overlayContext, readout);
    overlayDrawn = true;
  }
  showReadoutTable(readout);
}

// The panel's 読み取り table: the frequency, and a row a shown curve.
function showReadoutTable(readout) {
  const tab = document.querySelector('#panel .tab[data-tab="readout"]');
  tab.querySelector('.frequency').textContent = readout ? readout.frequency : '';
  fillTable(tab.querySelector('tbody'), readout ? readout.rows : []);
}

canvas.addEventListener('pointermove', showReadout);
canvas.addEventListener('pointerdown', showReadout);

// 回路図: a click on a part puts the keyboard into its field of the panel.
canvas.addEventListener('click', (event) => {
  if (!page) return;
  const box = canvas.getBoundingClientRect();
  const key = page.schematicFieldAt(Math.floor((event.clientX - box.left) * canvas.width / box.width),
                                    Math.floor((event.clientY - box.top) * canvas.height / box.height));
  if (!key) return;
  openPanel();
  const input = document.getElementById(`field-${key}`);
  if (!input) return;
  input.focus();
  input.select();
});
canvas.addEventListener('pointerleave', (event) => {
  if (event.pointerType !== 'mouse') return;
  clearReadout();
  showReadoutTable(null);
});

// ---- Messages and dialogs ------------------------------------------------

function showMessage(caption, text) {
  const box = document.getElementById('message');
  box.querySelector('.caption').textContent = caption;
  box.querySelector('.text').textContent = text;
  return new Promise((done) => {
    box.addEventListener('close', () => done(), {once: true});
    box.showModal();
  });
}

// A dialog from its template (resources/dialogs.json): its controls placed in
// dialog units as the window places them. Resolves to the edits' texts by
// control id on OK, null on cancel.
function runTemplate(template, edits) {
  const box = document.getElementById('template');
  box.querySelector('.caption').textContent = template.caption;
  const controls = box.querySelector('.controls');
  controls.replaceChildren();
  const [, , w, h] = template.rect;
  const unitX = 1.75, unitY = 1.875;
  controls.style.width = `${w * unitX}px`;
  controls.style.height = `${h * unitY}px`;
  for (const control of template.controls) {
    const [x, y, cw, ch] = control.rect;
    let element;
    if (control.kind === 'edit') {
      element = document.createElement('input');
      element.value = edits[control.id] ?? control.text;
      element.dataset.id = control.id;
      element.setAttribute('aria-label', template.controls.find((c) => c.kind === 'ltext' && Math.abs(c.rect[1] - y) <= 5)?.text ?? '');
    } else if (control.kind === 'ltext') {
      element = document.createElement('span');
      element.textContent = control.text;
    } else if (control.kind === 'groupbox') {
      element = document.createElement('fieldset');
      const legend = document.createElement('legend');
      legend.textContent = control.text;
      element.append(legend);
    } else {
      element = document.createElement('button');
      element.textContent = control.text;
      element.value = control.id === 1 ? 'ok' : 'cancel';
    }
    Object.assign(element.style, {left: `${x * unitX}px`, top: `${y * unitY}px`, width: `${cw * unitX}px`, height: `${ch * unitY}px`});
    controls.append(element);
  }
  translateTexts(box);
  return new Promise((done) => {
    box.addEventListener('close', () => {
      if (box.returnValue !== 'ok') return done(null);
      const out = {};
      for (const input of controls.querySelectorAll('input')) out[input.dataset.id] = input.value;
      done(out);
    }, {once: true});
    box.returnValue = '';
    box.showModal();
  });
}

// ---- Commands ------------------------------------------------------------

// The dialogs' templates by name (resources/dialogs.json), once fetched.
let templates = null;

async function follow(reply) {
  for (const text of reply.messages) await showMessage(reply.caption, text);
  if (reply.downloadName) {
    const binary = reply.downloadBytes && reply.downloadBytes.length > 0;
    download(reply.downloadName, binary ? new Blob([reply.downloadBytes], {type: 'application/octet-stream'})
                                        : new Blob([reply.downloadText], {type: 'text/plain'}));
  }
  if (reply.fileRequest === 'open-data') return chooseDataFile();
  if (reply.fileRequest === 'save-data') return nameDataFile();
  if (reply.dialog) return runDialog(reply.dialog);
  if (reply.print) printPicture();
  if (reply.exit) window.close();
  if (reply.repaint) repaint(reply.erase);
}

async function runDialog(name) {
  const texts = name === 'DLG3' ? page.magnificationTexts() : [];
  const edits = name === 'DLG3' ? {3000: texts[0], 3001: texts[1]} : {};
  const result = await runTemplate((await templates)[name], edits);
  if (name === 'DLG3' && result) return follow(page.setMagnifications(result[3000], result[3001]));
  repaint(true);
}

// ---- Printing: the print pass, not the screen's picture ---------------------
// The window prints by drawing the analysis once more onto the printer's page
// with the print's pens and sizes; the page draws that pass onto a canvas of
// its own, which is all the browser prints: one page, at its size on paper
// (the logical 640 units are 640 x m pixels of 1/96 inch, as the window's).

const printCanvas = document.getElementById('print-picture');
let printDrawn = false;

function drawPrintPicture() {
  const picture = page.print();
  printCanvas.width = Math.min(picture.width, MAX_CANVAS_SIDE);
  printCanvas.height = Math.min(picture.height, MAX_CANVAS_SIDE);
  // The texts' operations copied first: a raster that grows the module's memory leaves its old views empty.
  const texts = {texts: picture.texts, commands: picture.commands.slice()};
  const target = printCanvas.getContext('2d');
  putPixels(target, page.rasterPrint(printCanvas.width, printCanvas.height), 'white');
  drawTexts(target, texts);
  printCanvas.style.width = `${printCanvas.width * 96 / picture.dpi}px`;
  printCanvas.style.height = `${printCanvas.height * 96 / picture.dpi}px`;
}

function printPicture() {
  drawPrintPicture();
  printDrawn = true;
  window.print();
}

// The browser's own print command prints the print pass too.
window.addEventListener('beforeprint', () => { if (page && !printDrawn) drawPrintPicture(); });
window.addEventListener('afterprint', () => { printDrawn = false; });

// ---- The data file (読出し, 保存): the desktop's .dat bytes, both ways ------------

const dataInput = document.getElementById('data-file');

function chooseDataFile() {
  dataInput.value = '';
  dataInput.click();
}

dataInput.addEventListener('change', async () => {
  const file = dataInput.files[0];
  dataInput.value = '';
  if (!file) return follow(page.dataFileNotChosen(false));
  let bytes;
  try {
    bytes = new Uint8Array(await file.slice(0, page.dataFileBytes()).arrayBuffer());
  } catch {
    return follow(page.dataFileUnreadable());
  }
  return follow(page.openDataFile(bytes));
});
dataInput.addEventListener('cancel', () => follow(page.dataFileNotChosen(false)));

// The name to save under, asked as the window's save dialog asks it.
function nameDataFile() {
  const box = document.getElementById('data-name');
  const name = box.querySelector('input');
  name.value = 'morvant.dat';
  return new Promise((done) => {
    box.addEventListener('close', () => {
      const given = box.returnValue === 'ok' ? name.value : null;
      done(follow(given === null ? page.dataFileNotChosen(true) : page.saveDataFile(given)));
    }, {once: true});
    box.returnValue = '';
    box.showModal();
  });
}

function download(name, blob) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

function command(id, entry = null) {
  if (id >= 900 && id !== POLES_COMMAND) return exploreCommand(id, entry);
  return follow(page.command(id));
}

// The 探索 items: a checkable one turns over its mark first.
function exploreCommand(id, entry) {
  let checked = false;
  if (entry && entry.getAttribute('role') === 'menuitemcheckbox' && id !== 904) {
    checked = entry.getAttribute('aria-checked') !== 'true';
    entry.setAttribute('aria-checked', String(checked));
  }
  if (id === LANGUAGE_COMMAND) return switchLanguage();
  if (id === 901) return openPanel();
  if (id === 902) {
    readoutOn = checked;
    if (!checked) clearReadout();
    return;
  }
  if (id === 905) return measurementInput.click();
  if (id === LECTURE_COMMAND) fillScreen(checked);
  const reply = page.explore(id, checked);
  if (!panel.hidden) showPanelFields();  // the switches in the palette's colours
  showComparison();
  return follow(reply);
}

// 講義モード fills the screen while it is on; leaving the full screen (Escape,
// the browser's own way out) ends it. A browser that refuses the full screen
// (no click to answer, or a frame) keeps the large picture in the page.
function fillScreen(on) {
  if (on && !document.fullscreenElement) document.documentElement.requestFullscreen?.().catch(() => {});
  if (!on && document.fullscreenElement) document.exitFullscreen?.().catch(() => {});
}

document.addEventListener('fullscreenchange', () => {
  if (document.fullscreenElement || !page || !page.lectureMode()) return;
  document.querySelector(`#menubar .item[data-command="${LECTURE_COMMAND}"]`)?.setAttribute('aria-checked', 'false');
  follow(page.explore(LECTURE_COMMAND, false));
});

// ---- The explore panel: the circuit's fields, read and refused by the program -------

const panel = document.getElementById('panel');
const panelFields = panel.querySelector('.fields');
const panelStatus = panel.querySelector('.status');

function openPanel() {
  panel.hidden = false;
  showPanelFields();
  showExplanation();
}

// The message beside each field, by the field's key: a refusal stays beside
// the field it refused until that field takes a value or the whole circuit
// is replaced, as the window's panel keeps it.
const fieldMessages = new Map();

// The form from the program's fields: in each of the window's boxes a row a
// field (its name, the entry and its unit; a feedback ratio's name is the
// switch that shows its curve; an amplifier constant has its decade steps),
// the field's message line under it, the warning under the ratios while a
// curve latches, and the derived values under the amplifier's constants.
// Built once a language; a change only updates it, so that the keyboard's
// focus stays where it is (Tab from a changed field goes on to the next one).
let panelControls = null;

function buildPanelFields(fields) {
  panelFields.replaceChildren();
  panelControls = {language: page.language(), fields: new Map()};
  let group = '';
  const steps = page.decadeSteps();
  const lastCurve = Math.max(...fields.map((f) => f.curve));
  const derived = document.createElement('div');
  derived.className = 'derived-values';
  panelControls.derived = derived;
  const latch = document.createElement('p');
  latch.className = 'latch';
  latch.setAttribute('role', 'status');
  panelControls.latch = latch;
  for (const field of fields) {
    if (!field.steps && !derived.isConnected && group !== '') panelFields.append(derived);
    if (field.group !== group) {
      group = field.group;
      const heading = document.createElement('h3');
      heading.textContent = group;
      panelFields.append(heading);
    }
    const id = `field-${field.key}`;
    const controls = {};
    const input = document.createElement('input');
    input.id = id;
    input.name = field.key;
    input.autocomplete = 'off';
    input.addEventListener('change', () => panelChanged(field.key, page.setPanelField(field.key, input.value)));
    // The field being edited lights its part on 回路図.
    input.addEventListener('focus', () => follow(page.highlightField(field.key)));
    input.addEventListener('blur', () => follow(page.highlightField('')));
    controls.input = input;
    const label = document.createElement('label');
    if (field.curve >= 0) {
      // 曲線 n: shows or hides the curve, as the window's switch beside the ratio does.
      label.className = 'switch';
      const shown = document.createElement('input');
      shown.type = 'checkbox';
      shown.className = 'curve-switch';
      shown.id = `switch-${field.curve}`;
      shown.dataset.curve = field.curve;
      shown.addEventListener('change', () => panelChanged(field.key, page.showPanelCurve(field.curve, shown.checked)));
      label.append(shown, ' ' + field.label);
      input.setAttribute('aria-label', field.label);
      controls.switch = shown;
      controls.label = label;
    } else {
      label.textContent = field.label;
      label.htmlFor = id;
    }
    const unit = document.createElement('span');
    unit.textContent = field.unit;
    panelFields.append(label, input, unit);
    if (field.steps) {
      for (const step of steps) {
        const button = document.createElement('button');
        button.type = 'button';
        button.className = 'step';
        button.id = `step-${field.key}-${step.decades}`;
        button.textContent = step.label;
        button.dataset.key = field.key;
        button.dataset.decades = step.decades;
        button.setAttribute('aria-label', `${field.label} ${step.label}`);
        button.addEventListener('click', () => panelChanged(field.key, page.stepPanelField(field.key, step.decades)));
        panelFields.append(button);
      }
    } else {
      unit.className = 'wide';
    }
    const message = document.createElement('span');
    message.className = 'message';
    message.id = `message-${field.key}`;
    message.dataset.key = field.key;
    input.setAttribute('aria-describedby', message.id);
    controls.message = message;
    panelFields.append(message);
    if (field.curve >= 0 && field.curve === lastCurve) panelFields.append(latch);
    panelControls.fields.set(field.key, controls);
  }
  if (!derived.isConnected) panelFields.append(derived);
}

// The fields, switches, messages, warning and derived values of the circuit the program holds.
function showPanelFields() {
  const fields = page.panelFields();
  if (!panelControls || panelControls.language !== page.language()) buildPanelFields(fields);
  const colours = page.curveColours();
  for (const field of fields) {
    const controls = panelControls.fields.get(field.key);
    controls.input.value = field.text;
    const message = fieldMessages.get(field.key) ?? '';
    controls.message.textContent = message;
    if (message) controls.input.setAttribute('aria-invalid', 'true');
    else controls.input.removeAttribute('aria-invalid');
    if (controls.switch) {
      controls.switch.checked = field.shown;
      controls.label.style.color = css(colours[field.curve]);
    }
  }
  const latch = page.latchWarning();
  panelControls.latch.textContent = latch;
  panelControls.latch.hidden = !latch;
  // R', C_o, R_in, A_0 and C_in as the program words them.
  panelControls.derived.replaceChildren(...page.derivedValues().map((value) => {
    const line = document.createElement('p');
    line.className = 'derived';
    line.dataset.name = value.name;
    line.textContent = value.text;
    return line;
  }));
}

// The circuit kept for the next visit, as the desktop keeps its last values;
// 前回の値 takes what the last visit left.
const LAST_SESSION_KEY = 'morvant.lastSession';
let lastSession = '';
try { lastSession = localStorage.getItem(LAST_SESSION_KEY) ?? ''; } catch { /* storage refused: nothing kept */ }

function keepSession() {
  try { localStorage.setItem(LAST_SESSION_KEY, page.scenarioText()); } catch { /* storage full or refused */ }
}

// A reply of the panel: its status line, the fields and 解説 of the circuit now held.
function followPanel(reply) {
  panelStatus.textContent = reply.status;
  if (reply.repaint) fieldMessages.clear();  // another circuit: the old refusals go
  showPanelFields();
  showExplanation();
  if (reply.repaint) keepSession();
  return follow(reply);
}

// A field's change answered: refused, the field shows the circuit's value
// again with why beside it; taken, the picture, 解説 and the fields follow.
function panelChanged(key, reply) {
  if (reply.error) {
    fieldMessages.set(key, reply.messages.join('\n'));
    showPanelFields();
    return;
  }
  fieldMessages.delete(key);
  keepSession();
  panelStatus.textContent = '';
  showPanelFields();
  showExplanation();
  follow(reply);
}

function showExplanation() {
  panel.querySelector('pre.tab').textContent = page.explanation();
  showComparison();
}

// The 測定との比較 tab: the measurement against the model's curve it is compared with.
function showComparison() {
  const tab = panel.querySelector('.tab[data-tab="comparison"]');
  const comparison = page.comparison();
  tab.querySelector('.summary').textContent = comparison ? comparison.summary : translated('測定データを開くと、ここにモデルとの比較が出ます。');
  fillTable(tab.querySelector('tbody'), comparison ? comparison.rows : []);
  // The ratio compared, typed in percent; disabled without a measurement, as the window's tab is.
  comparedRatio.disabled = !comparison;
  comparedRatio.value = comparison ? comparison.comparedPercent : '';
  comparedMessage.textContent = '';
}

const comparedRatio = panel.querySelector('.compared-ratio');
const comparedMessage = panel.querySelector('.compared-message');
comparedRatio.addEventListener('change', () => {
  const reply = page.setComparedRatio(comparedRatio.value);
  showComparison();
  // Refused: the message below the field, the ratio compared kept in it.
  if (reply.error) comparedMessage.textContent = reply.messages.join('\n');
  return follow({...reply, messages: []});
});

function fillTable(body, rows) {
  body.replaceChildren(...rows.map((row) => {
    const line = document.createElement('tr');
    for (const cell of row) {
      const item = document.createElement('td');
      item.textContent = cell;
      line.append(item);
    }
    return line;
  }));
}

panel.querySelector('.reset').addEventListener('click', () => followPanel(page.resetCircuit()));
panel.querySelector('.last').addEventListener('click', () => followPanel(page.restoreLastSession(lastSession)));
const scenarioInput = panel.querySelector('.scenario-file');
panel.querySelector('.open').addEventListener('click', () => scenarioInput.click());
scenarioInput.addEventListener('change', async () => {
  const file = scenarioInput.files[0];
  scenarioInput.value = '';
  if (!file) return;
  const bytes = new Uint8Array(await file.slice(0, page.scenarioBytesRead()).arrayBuffer());
  followPanel(page.openScenario(bytes, file.name));
});
panel.querySelector('.save').addEventListener('click', () => {
  download('morvant-scenario.json', new Blob([page.scenarioText()], {type: 'application/json'}));
  panelStatus.textContent = translated('morvant-scenario.json に保存しました。');
});
panel.querySelector('.close').addEventListener('click', () => { panel.hidden = true; });
panelFields.addEventListener('submit', (event) => event.preventDefault());
for (const tab of panel.querySelectorAll('[role="tab"]')) {
  tab.addEventListener('click', () => {
    for (const other of panel.querySelectorAll('[role="tab"]')) other.setAttribute('aria-selected', String(other === tab));
    for (const body of panel.querySelectorAll('.tab')) body.hidden = body.dataset.tab !== tab.dataset.tab;
  });
}

// 測定データ: a file picked, or dropped on the picture.
const measurementInput = document.getElementById('measurement-file');
async function openMeasurement(file) {
  if (!file) return;
  // Never more than the reader takes: a huge file is refused, not loaded whole.
  const bytes = new Uint8Array(await file.slice(0, page.measurementBytesRead()).arrayBuffer());
  const reply = page.openMeasurement(bytes, file.name, file.size);
  showComparison();
  return follow(reply);
}
measurementInput.addEventListener('change', () => {
  openMeasurement(measurementInput.files[0]);
  measurementInput.value = '';
});
canvas.addEventListener('dragover', (event) => event.preventDefault());
canvas.addEventListener('drop', (event) => {
  event.preventDefault();
  openMeasurement(event.dataTransfer.files[0]);
});

function key(text) { return follow(page.keyText(text)); }

// ---- The menu bar ----------------------------------------------------------

function buildMenuBar(popups) {
  const bar = document.getElementById('menubar');
  const closeAll = () => bar.querySelectorAll('.popup.open').forEach((p) => {
    p.classList.remove('open');
    p.querySelector('.title').setAttribute('aria-expanded', 'false');
  });
  for (const popup of popups) {
    const holder = document.createElement('div');
    holder.className = 'popup';
    const title = document.createElement('button');
    title.className = 'title';
    title.textContent = popup.caption;
    title.setAttribute('aria-haspopup', 'true');
    title.setAttribute('aria-expanded', 'false');
    const items = document.createElement('div');
    items.className = 'items';
    items.setAttribute('role', 'menu');
    for (const item of popup.items) {
      const entry = document.createElement('button');
      entry.className = 'item';
      entry.textContent = item.caption;
      entry.dataset.command = item.id;
      entry.setAttribute('role', item.checkable ? 'menuitemcheckbox' : 'menuitem');
      if (item.checkable) entry.setAttribute('aria-checked', 'false');
      entry.addEventListener('click', () => {
        closeAll();
        canvas.focus();
        command(item.id, entry);
      });
      items.append(entry);
    }
    title.addEventListener('click', () => {
      const open = !holder.classList.contains('open');
      closeAll();
      if (open) { holder.classList.add('open'); title.setAttribute('aria-expanded', 'true'); }
    });
    holder.append(title, items);
    bar.append(holder);
  }
  document.addEventListener('click', (event) => { if (!bar.contains(event.target)) closeAll(); });
  // The picture as files, beside the window's menus.
  const tools = document.createElement('div');
  tools.className = 'tools';
  for (const [label, save] of [['PNG で保存', savePng], ['SVG で保存', saveSvg]]) {
    const button = document.createElement('button');
    button.className = 'title';
    button.textContent = label;
    button.addEventListener('click', () => { closeAll(); save(); });
    tools.append(button);
  }
  bar.append(tools);
}

// A typed character goes to the program as the window takes it; keys with
// Ctrl, Alt or Meta stay the browser's, and so do keys typed into a dialog.
document.addEventListener('keydown', (event) => {
  if (!page || event.ctrlKey || event.altKey || event.metaKey || event.key.length !== 1) return;
  if (document.querySelector('dialog[open]') || event.target.closest('input, textarea, select')) return;
  event.preventDefault();
  key(event.key);
});

// ---- The page's language -----------------------------------------------------
// The page is written in Japanese; in English each of its texts is looked up
// in the program's catalogue, the one the picture's texts come from. The
// browser's first language picks it at the first visit, 探索 > 表示言語 /
// Language switches it at once, and the choice is kept for the next visit.

const LANGUAGE_KEY = 'morvant.language';
const LANGUAGE_COMMAND = 909;
const JAPANESE = /[\u3000-\u30ff\u3400-\u9fff\uf900-\ufaff\uff00-\uffef]/;

function firstLanguage() {
  try {
    const kept = localStorage.getItem(LANGUAGE_KEY);
    if (kept === 'ja' || kept === 'en') return kept;
  } catch { /* storage refused: the browser's choice */ }
  const asked = navigator.languages?.length ? navigator.languages : [navigator.language ?? ''];
  return String(asked[0] ?? '').toLowerCase().startsWith('ja') ? 'ja' : 'en';
}

// A Japanese text of the page in the page's language.
function translated(japanese) { return page ? page.translate(japanese) : japanese; }

// The Japanese each shown text was written in, by node (and attribute): a
// text the page has rewritten since is its new Japanese.
const writtenTexts = new WeakMap();

function translateOne(key, current, show) {
  let written = writtenTexts.get(key);
  if (!written || current !== written.shown) written = {japanese: current};
  const japanese = written.japanese;
  const core = japanese.trim();
  // The classic captions' padding (full-width blanks) stays with the Japanese.
  written.shown = JAPANESE.test(core) && page.language() === 'en'
    ? japanese.match(/^[ \t\n]*/)[0] + translated(core) + japanese.match(/[ \t\n]*$/)[0]
    : japanese;
  writtenTexts.set(key, written);
  if (written.shown !== current) show(written.shown);
}

// Every text and label under `root` in the page's language.
function translateTexts(root) {
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (node.parentElement.closest('pre')) continue;  // the 解説 comes in its language
    translateOne(node, node.nodeValue, (text) => { node.nodeValue = text; });
  }
  for (const element of root.querySelectorAll('[aria-label]')) {
    const labels = writtenTexts.get(element) ?? {};
    writtenTexts.set(element, labels);
    translateOne(labels, element.getAttribute('aria-label'), (text) => element.setAttribute('aria-label', text));
  }
}

function applyLanguage(code) {
  page.setLanguage(code);
  document.documentElement.lang = code;
  translateOne(document, document.title, (text) => { document.title = text; });
  translateTexts(document.body);
  panelStatus.textContent = '';  // a status line of the other language
  fieldMessages.clear();          // and its messages
  if (!panel.hidden) {
    showPanelFields();
    showExplanation();
  }
}

function switchLanguage() {
  const next = page.language() === 'ja' ? 'en' : 'ja';
  try { localStorage.setItem(LANGUAGE_KEY, next); } catch { /* not kept: this visit only */ }
  applyLanguage(next);
  repaint(true);
}

// ---- Start -----------------------------------------------------------------

// The picture waits only for the program and the face it is drawn in; the
// menus and the dialogs' templates come beside it, and the menu bar is made
// once the program can answer it.
const ready = (async () => {
  const menu = fetch('menu.json').then((r) => r.json());
  templates = fetch('dialogs.json').then((r) => r.json()).then((dialogs) => dialogs.dialogs);
  // The module compiled by index.html as it arrived (a server that does not
  // send .wasm as application/wasm costs the streaming, not the page).
  const instantiateWasm = (imports, receive) => {
    window.morvantCompiled.then((compiled) => WebAssembly.instantiate(compiled, imports))
      .then((instance) => receive(instance));
    return {};
  };
  [module] = await Promise.all([createMorvant({instantiateWasm}), document.fonts.load('16px IPAMincho', '電子回路')]);
  page = new module.Page();
  page.setLanguage(firstLanguage());
  repaint(true);
  performance.mark('morvant-first-picture');
  buildMenuBar([...(await menu).popups, EXPLORE_MENU]);
  await templates;
  applyLanguage(page.language());
  canvas.focus();
})();

// For tests and the curious: the page's program, from the console.
window.morvant = {
  ready,
  command,
  key,
  // The draw list of the page opened at `magnification` with the analysis
  // named as morvant-render names it, the date stamp drawn from a date in the
  // compiler's form ("Oct 30 1999"): the renderer's --format drawlist text.
  drawList: (analysis, magnification, compilerDate = '') => module.drawList(analysis, magnification, compilerDate),
  // The native benchmark's recording pass (morvant-bench's Pass/recording
  // rows) run `runs` times here: the mean time of one [ms].
  passMilliseconds: (analysis, runs) => module.recordingPassMilliseconds(analysis, runs),
  page: () => page,
};

// The offline cache is filled after the first picture: its downloads would
// otherwise take the network and the processor from it.
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  ready.then(() => navigator.serviceWorker.register('sw.js')).catch(() => {});
}
