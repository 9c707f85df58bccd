// The browser page in Chromium (Debian's, driven by playwright-core): its draw
// lists against the native renderer's, byte for byte, and the window's menus,
// keys and dialog on the page.
//   node page_test.mjs SITE_DIR MORVANT_RENDER MEASUREMENT_FILE
import {execFileSync, spawn} from 'node:child_process';
import {readFileSync} from 'node:fs';
import {chromium} from 'playwright-core';

const [siteDir, renderer, measurementFile] = process.argv.slice(2);
if (!siteDir || !renderer || !measurementFile) {
  console.error('usage: node page_test.mjs SITE_DIR MORVANT_RENDER MEASUREMENT_FILE');
  process.exit(2);
}

let failures = 0;
function check(ok, what, detail = '') {
  if (ok) return;
  ++failures;
  console.error(`FAIL: ${what}${detail ? '\n' + detail : ''}`);
}

// A static server of our own on a free port, as anyone would serve the folder.
function serve(dir) {
  const server = spawn('/usr/bin/python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir],
                       {stdio: ['ignore', 'pipe', 'ignore']});
  return new Promise((resolve, reject) => {
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const port = /port (\d+)/.exec(seen);
      if (port) resolve({server, url: `http://127.0.0.1:${port[1]}/`});
    });
    server.on('exit', () => reject(new Error('the static server ended: ' + seen)));
  });
}

const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
// The renderer's date stamp (yyyy-mm-dd) in the compiler's form the page takes.
function compilerDate(drawList) {
  const [, y, m, d] = /"text":"(\d{4})-(\d\d)-(\d\d)"/.exec(drawList);
  return `${MONTHS[Number(m) - 1]} ${String(Number(d)).padStart(2, ' ')} ${y}`;
}

function firstDifference(a, b) {
  const la = a.split('\n'), lb = b.split('\n');
  for (let i = 0; i < Math.max(la.length, lb.length); ++i) {
    if (la[i] !== lb[i]) return `line ${i + 1}:\n  native: ${la[i]}\n  page:   ${lb[i]}`;
  }
  return '';
}

// In the page: how many pixels of the canvas differ from the PNG (base64)
// outside the boxes of the texts of the draw list, and how many were compared.
async function differingPixels([png, analysis]) {
  const image = new Image();
  image.src = 'data:image/png;base64,' + png;
  await image.decode();
  const native = document.createElement('canvas');
  native.width = image.width;
  native.height = image.height;
  native.getContext('2d').drawImage(image, 0, 0);
  const picture = document.getElementById('picture');
  if (picture.width !== native.width || picture.height !== native.height) return [-1, 0];
  const a = native.getContext('2d').getImageData(0, 0, native.width, native.height).data;
  const b = picture.getContext('2d').getImageData(0, 0, picture.width, picture.height).data;
  const width = native.width, height = native.height, scale = 1.5;
  const text = new Uint8Array(width * height);
  for (const line of window.morvant.drawList(analysis, scale, '').split('\n')) {
    if (!line.includes('"op":"text"')) continue;
    const op = JSON.parse(line);
    let halves = 0;
    for (const ch of op.text) halves += ch.charCodeAt(0) < 0x100 || (ch >= '\uff61' && ch <= '\uff9f') ? 1 : 2;
    const cell = Math.round(op.height * scale), long = Math.round(op.width * scale) * halves;
    const x = Math.round(op.at[0] * scale), y = Math.round(op.at[1] * scale);
    const box = op.angle ? [x - cell, y - long, x + cell, y] : op.align === 'baseline' ? [x, y - cell, x + long, y + cell]
                                                                                         : [x, y, x + long, y + cell];
    for (let row = Math.max(0, box[1] - 2); row < Math.min(height, box[3] + 2); ++row)
      text.fill(1, row * width + Math.max(0, box[0] - 2), row * width + Math.min(width, box[2] + 2));
  }
  let differ = 0, total = 0;
  for (let i = 0; i < text.length; ++i) {
    if (text[i]) continue;
    ++total;
    if (a[4 * i] !== b[4 * i] || a[4 * i + 1] !== b[4 * i + 1] || a[4 * i + 2] !== b[4 * i + 2]) ++differ;
  }
  return [differ, total];
}

const {server, url} = await serve(siteDir);
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
         '--disable-sync', '--no-first-run'],
});
try {
  const context = await browser.newContext({viewport: {width: 1366, height: 768}, acceptDownloads: true});
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(url);
  await page.evaluate(() => window.morvant.ready);

  // ---- The draw lists, byte for byte --------------------------------------
  for (const analysis of ['gain-phase', 'gain', 'phase', 'locus']) {
    for (const magnification of ['0.5', '1', '1.5', '4']) {
      const native = execFileSync(renderer, ['--analysis', analysis, '--magnification', magnification,
                                             '--format', 'drawlist'], {encoding: 'utf8', maxBuffer: 1 << 26});
      const drawn = await page.evaluate(([a, m, d]) => window.morvant.drawList(a, Number(m), d),
                                        [analysis, magnification, compilerDate(native)]);
      check(drawn === native, `draw list of ${analysis} at ${magnification}`, firstDifference(native, drawn));
    }
  }

  // ---- The canvas against the native PNG, outside the texts' boxes ----------
  // (the browser anti-aliases its texts; every line, dot and box is the
  // window's to the pixel, within 0.5 % of the pixels)
  for (const [analysis, command] of [['gain-phase', 401], ['gain', 402], ['phase', 403], ['locus', 404]]) {
    const png = execFileSync(renderer, ['--analysis', analysis, '--format', 'png']).toString('base64');
    await page.evaluate((c) => window.morvant.command(c), command);
    const [differ, total] = await page.evaluate(differingPixels, [png, analysis]);
    console.log(`canvas against morvant-render, ${analysis}: ${differ} of ${total} pixels outside the texts differ`);
    check(total > 500000 && differ <= total * 0.005, `the canvas of ${analysis} against the native PNG`, `${differ} of ${total}`);
  }

  // ---- The window's menus on the page -------------------------------------
  const titles = await page.$$eval('#menubar .popup > .title', (all) => all.map((t) => t.textContent.trim()));
  check(titles.length === 8 && titles[0] === 'ファイル' && titles[3] === '解析特性' && titles[7] === '探索',
        'the eight menus with the window\'s labels', JSON.stringify(titles));
  const size = () => page.$eval('#picture', (c) => [c.width, c.height]);
  check(JSON.stringify(await size()) === '[960,720]', 'the first picture at magnification 1.5', JSON.stringify(await size()));

  // Key a: magnification 1, an erased picture of 640 x 480.
  await page.keyboard.press('a');
  check(JSON.stringify(await size()) === '[640,480]', 'key a shows the picture at magnification 1', JSON.stringify(await size()));
  // An analysis from its menu.
  await page.click('#menubar .popup:nth-child(4) .title');
  await page.click('#menubar .item[data-command="404"]');
  check(await page.evaluate(() => window.morvant.page().analysisCommand()) === 404, 'ベクトル軌跡 from the menu');

  // The magnification dialog: a refused display magnification, with its message; the print one kept.
  await page.click('#menubar .popup:nth-child(6) .title');
  await page.click('#menubar .item[data-command="603"]');
  await page.fill('#template input[data-id="3000"]', '30');
  await page.fill('#template input[data-id="3001"]', '0.8');
  await page.click('#template button[value="ok"]');
  const message = await page.textContent('#message .text');
  check(message.startsWith('表示倍率の値が使えません。'), 'the refusal of magnification 30', message);
  await page.click('#message button');
  check(await page.evaluate(() => [window.morvant.page().displayMagnification(), window.morvant.page().printMagnification()])
          .then((m) => m[0] === 1 && m[1] === 0.8), 'the refused magnification kept, the other stored');

  // The largest magnification the dialog takes: the canvas keeps to 4096
  // pixels a side (the top left of the picture), and the page answers.
  await page.click('#menubar .popup:nth-child(6) .title');
  await page.click('#menubar .item[data-command="603"]');
  await page.fill('#template input[data-id="3000"]', '25.6');
  await page.click('#template button[value="ok"]');
  check(JSON.stringify(await size()) === '[4096,4096]', 'magnification 25.6 on a canvas of 4096 x 4096', JSON.stringify(await size()));
  await page.keyboard.press('a');
  check(JSON.stringify(await size()) === '[640,480]', 'back to magnification 1 from 25.6');

  // Help and version texts.
  await page.click('#menubar .popup:nth-child(7) .title');
  await page.click('#menubar .item[data-command="702"]');
  check(await page.textContent('#message .text') === 'Ver. 0.2,  1999.8', 'the version text');
  await page.click('#message button');

  // 探索: the readout under the mouse, drawn over the picture and not into it.
  const pictureBytes = () => page.$eval('#picture', (c) => c.toDataURL());
  const overlayInk = () => page.$eval('#readout', (c) => {
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let ink = 0;
    for (let i = 3; i < d.length; i += 4) ink += d[i] !== 0;
    return ink;
  });
  await page.keyboard.press('c');
  await page.click('#menubar .popup:nth-child(4) .title');
  await page.click('#menubar .item[data-command="401"]');
  const before = await pictureBytes();
  await page.click('#menubar .popup:nth-child(8) .title');
  await page.click('#menubar .item[data-command="902"]');
  const box = await page.$eval('#picture', (c) => { const r = c.getBoundingClientRect(); return [r.left, r.top]; });
  await page.mouse.move(box[0] + 400, box[1] + 150);
  check(await overlayInk() > 100, 'the readout drawn under the mouse');
  check(/Hz$/.test(await page.textContent('#panel .frequency')) &&
        await page.$$eval('#panel tbody tr', (rows) => rows.length) === 6, 'the readout in the panel\'s table');
  check(await pictureBytes() === before, 'the readout leaves the picture as it was');
  await page.mouse.move(box[0] + 5, box[1] + 5);
  check(await overlayInk() === 0, 'no readout outside the plots');

  // 注釈 draws into the picture; the accessible palette changes it again.
  await page.click('#menubar .popup:nth-child(8) .title');
  await page.click('#menubar .item[data-command="903"]');
  const annotated = await pictureBytes();
  check(annotated !== before, '注釈 drawn into the picture');
  await page.click('#menubar .popup:nth-child(8) .title');
  await page.click('#menubar .item[data-command="907"]');
  check(await pictureBytes() !== annotated, 'the accessible palette redraws the picture');

  // A measurement file through the file input, and a refused one with its message.
  await page.setInputFiles('#measurement-file', measurementFile);
  check(await page.evaluate(() => !document.querySelector('#message').open), 'the sample measurement opens without a message');
  await page.setInputFiles('#measurement-file', {name: 'empty.csv', mimeType: 'text/csv', buffer: Buffer.from('')});
  await page.waitForSelector('#message[open]');
  check((await page.textContent('#message .text')).startsWith('empty.csv\n'), 'an empty file refused, named',
        await page.textContent('#message .text'));
  await page.click('#message button');
  await page.setInputFiles('#measurement-file', {name: 'huge.csv', mimeType: 'text/csv',
                                                 buffer: Buffer.alloc(5 * 1024 * 1024, '1,2\n')});
  await page.waitForSelector('#message[open]');
  check((await page.textContent('#message .text')).includes('大きすぎます'), 'a file past the limit refused',
        await page.textContent('#message .text'));
  await page.click('#message button');

  // SPICE照合 explains itself, then offers the netlist.
  await page.click('#menubar .popup:nth-child(8) .title');
  await page.click('#menubar .item[data-command="904"]');
  await page.waitForSelector('#message[open]');
  check((await page.textContent('#message .text')).includes('デスクトップ版'), 'SPICE照合 points to the desktop program');
  const [netlist] = await Promise.all([page.waitForEvent('download'), page.click('#message button')]);
  check(netlist.suggestedFilename() === 'morvant.cir', 'the netlist offered as morvant.cir');

  // The picture downloaded as PNG (a PNG of the canvas's size) and SVG (that parses).
  const saved = async (label) => {
    const [file] = await Promise.all([page.waitForEvent('download'), page.click(`#menubar .tools button:has-text("${label}")`)]);
    return {name: file.suggestedFilename(), bytes: readFileSync(await file.path())};
  };
  const png = await saved('PNG');
  check(png.name === 'morvant.png' && png.bytes.subarray(1, 4).toString() === 'PNG' &&
        png.bytes.readUInt32BE(16) === 960 && png.bytes.readUInt32BE(20) === 720, 'the PNG: 960 x 720', png.name);
  const svg = await saved('SVG');
  const svgCheck = await page.evaluate((text) => {
    const doc = new DOMParser().parseFromString(text, 'image/svg+xml');
    return {error: doc.querySelector('parsererror') !== null, lines: doc.querySelectorAll('line').length,
            texts: [...doc.querySelectorAll('text')].map((t) => t.textContent)};
  }, svg.bytes.toString('utf8'));
  check(svg.name === 'morvant.svg' && !svgCheck.error && svgCheck.lines > 1000 &&
        svgCheck.texts.includes('ＦＥＴ負帰還増幅器の利得、位相－周波数特性 '), 'the SVG parses and holds the picture',
        JSON.stringify({...svgCheck, texts: svgCheck.texts.slice(0, 3)}));

  // The browser's print: one page.
  const pdf = (await page.pdf({format: 'A4'})).toString('latin1');
  check((pdf.match(/\/Type\s*\/Page[^s]/g) || []).length === 1, 'printing gives one page');

  // The explore panel: a refused entry with the program's message, the picture
  // unchanged; a taken one redrawn; 設計値に戻す.
  await page.click('#menubar .popup:nth-child(8) .title');
  await page.click('#menubar .item[data-command="901"]');
  const unchanged = await pictureBytes();
  await page.fill('#field-feedback\\[1\\]', '12x');
  await page.press('#field-feedback\\[1\\]', 'Tab');
  const refusal = await page.textContent('#panel .status');
  check(refusal.length > 0 && await pictureBytes() === unchanged, 'a refused entry: its message, the picture kept', refusal);
  await page.fill('#field-feedback\\[1\\]', '2');
  await page.press('#field-feedback\\[1\\]', 'Tab');
  check(await page.textContent('#panel .status') === '' && await pictureBytes() !== unchanged, 'a taken entry redraws');
  check((await page.textContent('#panel pre')).length > 100, 'the 解説 text');
  await page.click('#panel [data-tab="comparison"]');
  check((await page.textContent('#panel .summary')).startsWith('帰還率 1.00 %、') &&
        await page.$$eval('#panel .tab[data-tab="comparison"] tbody tr', (rows) => rows.length) > 10,
        'the measurement against the model in 測定との比較', await page.textContent('#panel .summary'));
  // A scenario saved, the circuit changed, the scenario opened again.
  const [scenario] = await Promise.all([page.waitForEvent('download'), page.click('#panel .save')]);
  const scenarioBytes = readFileSync(await scenario.path());
  check(JSON.parse(scenarioBytes.toString('utf8')).format === 'morvant-scenario', 'the scenario saved in the desktop\'s format');
  await page.click('#panel .reset');
  check(await page.inputValue('#field-feedback\\[1\\]') === '1', '設計値に戻す');
  await page.setInputFiles('#panel .scenario-file', {name: 'saved.json', mimeType: 'application/json', buffer: scenarioBytes});
  // The file is read asynchronously: wait for the panel to answer before looking.
  await page.waitForFunction(() => document.querySelector('#panel .status').textContent !== '', null, {timeout: 10000})
    .catch(() => {});
  check(await page.inputValue('#field-feedback\\[1\\]') === '2' &&
        await page.textContent('#panel .status') === 'saved.json を開きました。', 'the saved scenario opened again');
  await page.setInputFiles('#panel .scenario-file', {name: 'bad.json', mimeType: 'application/json', buffer: Buffer.from('{')});
  check((await page.textContent('#panel .status')).startsWith('bad.json: '), 'a broken scenario refused, named');
  // 前回の値: what the last visit left, after a reload.
  await page.fill('#field-feedback\\[1\\]', '4');
  await page.press('#field-feedback\\[1\\]', 'Tab');
  await page.reload();
  await page.evaluate(() => window.morvant.ready);
  await page.click('#menubar .popup:nth-child(8) .title');
  await page.click('#menubar .item[data-command="901"]');
  check(await page.inputValue('#field-feedback\\[1\\]') === '1', 'a new visit starts at the design');
  await page.click('#panel .last');
  check(await page.inputValue('#field-feedback\\[1\\]') === '4', '前回の値 brings back the last visit\'s circuit');

  // No horizontal scrolling at the laptop's and the tablet's sizes.
  for (const viewport of [{width: 1366, height: 768}, {width: 768, height: 1024}]) {
    await page.setViewportSize(viewport);
    const wide = await page.evaluate(() => document.documentElement.scrollWidth > document.documentElement.clientWidth);
    check(!wide, `no horizontal scrolling at ${viewport.width} x ${viewport.height}`);
  }
  check(errors.length === 0, 'no script errors on the page', errors.join('\n'));

  // Once loaded, the page works with the network gone.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  await page.evaluate(() => window.morvant.ready);
  await context.setOffline(true);
  server.kill();
  await page.reload();
  await page.evaluate(() => window.morvant.ready);
  check(await page.$eval('#picture', (c) => c.width) === 960, 'the page draws offline');
} finally {
  await browser.close();
  server.kill();
}
if (failures) {
  console.error(`${failures} check(s) failed`);
  process.exit(1);
}
console.log('page_test: every check passed');
