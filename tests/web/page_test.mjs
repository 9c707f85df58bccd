// The browser page in Chromium (Debian's, driven by playwright-core): its draw
// lists against the native renderer's, byte for byte, its numbers against the
// renderer's to 1e-12, every menu command and key, the data file, printing,
// the panel, and the page offline and installable.
//   node page_test.mjs SITE_DIR MORVANT_RENDER MEASUREMENT_FILE
import {execFileSync, spawn} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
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

// The text of an element the page fills after an event it handles later (a
// file read, a dialog closing): waits up to 10 s for it to start with (or
// include) the expected text, then returns what is there either way.
async function settledText(page, selector, expected, how = 'startsWith') {
  await page.waitForFunction(([sel, text, method]) => {
    const element = document.querySelector(sel);
    return element !== null && element.textContent[method](text);
  }, [selector, expected, how], {timeout: 10000}).catch(() => {});
  return page.textContent(selector);
}

const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
// The renderer's date stamp (yyyy-mm-dd) in the compiler's form the page
// takes; '' for a picture without one (the circuit diagram).
function compilerDate(drawList) {
  const stamp = /"text":"(\d{4})-(\d\d)-(\d\d)"/.exec(drawList);
  if (!stamp) return '';
  const [, y, m, d] = stamp;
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

// Every text of the page that holds Japanese: the title, the texts of the
// document (the menus' items, the panel and the dialogs, shown or not) and
// the labels read aloud, and the texts of the picture.
function japaneseLeft() {
  const japanese = /[\u3000-\u30ff\u3400-\u9fff\uf900-\ufaff\uff00-\uffef]/;
  const texts = [document.title, ...[...document.querySelectorAll('[aria-label]')].map((e) => e.getAttribute('aria-label'))];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) texts.push(node.nodeValue);
  texts.push(...window.morvant.page().paint(false).texts);
  return texts.filter((t) => japanese.test(t));
}

// The panel's parts beside its fields, on `page` with the panel open at the
// design's circuit, in the page's language (`language`: 'ja' or 'en'): the
// curve switches (the picture as the renderer draws the same circuit from a
// scenario file), the decade steps, the derived values that follow them, and
// each refusal beside the field it refuses and nowhere else.
async function checkPanelParts(page, language) {
  const english = language === 'en';
  const field = (key) => `[id="field-${key}"]`;
  const message = (key) => `[id="message-${key}"]`;
  const messages = () => page.$$eval('#panel .fields .message', (all) =>
    Object.fromEntries(all.filter((m) => m.textContent !== '').map((m) => [m.dataset.key, m.textContent])));
  const derived = (name) => page.textContent(`#panel .derived[data-name="${name}"]`);
  const pictureBytes = () => page.$eval('#picture', (c) => c.toDataURL());
  const drawList = (date) => page.evaluate((d) => window.morvant.page().circuitDrawList('gain-phase', 1.5, d), date);
  const native = (args) => execFileSync(renderer, ['--analysis', 'gain-phase', '--magnification', '1.5', '--format', 'drawlist',
                                                   '--language', language, ...args], {encoding: 'utf8', maxBuffer: 1 << 26});

  // 曲線 3 hidden: the picture loses it as the renderer's does from the page's scenario; shown again, the design's.
  const designList = native([]);
  const shownPicture = await pictureBytes();
  check(await drawList(compilerDate(designList)) === designList, `${language}: the page's circuit drawn as the renderer's`);
  const curveSwitch = '#panel .curve-switch[data-curve="2"]';
  check(await page.isChecked(curveSwitch), `${language}: 曲線 3 switched on at first`);
  await page.click(curveSwitch);
  check(!(await page.isChecked(curveSwitch)) &&
        JSON.parse(await page.evaluate(() => window.morvant.page().scenarioText())).feedback[2].shown === false,
        `${language}: 曲線 3 switched off`);
  const folder = mkdtempSync(join(tmpdir(), 'morvant-hidden-'));
  try {
    const scenario = join(folder, 'hidden.json');
    writeFileSync(scenario, await page.evaluate(() => window.morvant.page().scenarioText()));
    const hiddenList = native(['--scenario', scenario]);
    const drawn = await drawList(compilerDate(hiddenList));
    check(drawn === hiddenList, `${language}: a hidden curve drawn as the renderer draws the scenario`,
          firstDifference(hiddenList, drawn));
    check(hiddenList !== designList && await pictureBytes() !== shownPicture, `${language}: hiding a curve redraws`);
  } finally {
    rmSync(folder, {recursive: true, force: true});
  }
  await page.click(curveSwitch);
  check(await page.isChecked(curveSwitch) && await drawList(compilerDate(designList)) === designList &&
        await pictureBytes() === shownPicture, `${language}: 曲線 3 shown again, the design's picture`);

  // The switches in their curves' colours: 曲線 2 (1 %) as the legend's "1.00" in the renderer's
  // picture, in the classic palette and in 見分けやすい配色.
  const switchColours = () => page.$$eval('#panel .switch', (all) => all.map((s) => getComputedStyle(s).color));
  const legendColour = (palette) => {
    const op = native(['--palette', palette]).split('\n').find((line) => line.includes('"text":"1.00 "'));
    const hex = JSON.parse(op).colour;
    return `rgb(${[1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16)).join(', ')})`;
  };
  const classic = await switchColours();
  check(classic.length === 6 && new Set(classic).size === 6 && classic[1] === legendColour('classic'),
        `${language}: the switches in the classic curves' colours`, JSON.stringify(classic));
  const palette = async () => {
    await page.click('#menubar .popup:nth-child(8) .title');
    await page.click('#menubar .item[data-command="907"]');
  };
  await palette();
  const accessible = await switchColours();
  check(accessible[1] === legendColour('accessible') && JSON.stringify(accessible) !== JSON.stringify(classic),
        `${language}: the switches follow 見分けやすい配色`, JSON.stringify(accessible));
  await palette();
  check(JSON.stringify(await switchColours()) === JSON.stringify(classic), `${language}: the classic colours again`);

  // ×10 then ÷10: the field's text back; the derived values follow the constant.
  const step = (key, decades) => page.click(`#panel .step[data-key="${key}"][data-decades="${decades}"]`);
  check(await page.inputValue(field('couplingCapacitance')) === '10n', `${language}: Cc at the design's 10n`);
  await step('couplingCapacitance', 1);
  check(await page.inputValue(field('couplingCapacitance')) === '0.1u', `${language}: ×10 makes 0.1u`,
        await page.inputValue(field('couplingCapacitance')));
  await step('couplingCapacitance', -1);
  check(await page.inputValue(field('couplingCapacitance')) === '10n', `${language}: ÷10 gives 10n back`,
        await page.inputValue(field('couplingCapacitance')));
  // A_0 = -gm (r_d || R_D) = -0.01 x 8k = -80, 38.06 dB; gm x10: -800, 58.06 dB, Miller factor 801.
  const [open, close] = english ? [' (', ')'] : ['（', '）'];
  const miller = english ? 'Miller factor ' : 'ミラー係数 ';
  check(await derived('R\'') === 'R\' = r_d ∥ R_D = 8 kΩ' && await derived('A_0') === `A_0 = −gm·R' = -80${open}38.06 dB${close}`,
        `${language}: the derived values of the design`, await derived('A_0'));
  await step('transconductance', 1);
  check(await page.inputValue(field('transconductance')) === '0.1' &&
        await derived('A_0') === `A_0 = −gm·R' = -800${open}58.06 dB${close}` &&
        await derived('C_in') === `C_in = (1 + |A_0|)·C_gd + C_gs = 801 × 3 pF + 20 pF = 2.423 nF${open}${miller}801${close}` &&
        await derived('R\'') === 'R\' = r_d ∥ R_D = 8 kΩ', `${language}: the derived values follow gm ×10`,
        [await derived('A_0'), await derived('C_in')].join('\n'));
  await step('drainResistance', -1);  // r_d 4k: R' = 4k || 10k = 2.857 k
  check(await derived('R\'') === 'R\' = r_d ∥ R_D = 2.85714 kΩ', `${language}: R' follows r_d ÷10`, await derived('R\''));
  await page.click('#panel .reset');
  check(await derived('A_0') === `A_0 = −gm·R' = -80${open}38.06 dB${close}`, `${language}: 設計値に戻す brings A_0 back`);

  // Positive feedback that latches: the warning under the ratios, as the window's; gone with the curve hidden.
  check(!(await page.isVisible('#panel .latch')), `${language}: no latch warning for the design`);
  await page.fill(field('feedback[5]'), '-5');  // beta A_0 = 0.05 x 80 = 4
  await page.press(field('feedback[5]'), 'Tab');
  const latch = await page.textContent('#panel .latch').catch(() => '');
  check(english ? latch.includes('4.0') && !/[\u3000-\u30ff\u4e00-\u9fff]/.test(latch)
                : latch === '正帰還 β = -5 %、βA₀ = 4.0：ラッチ（不安定）、この曲線は実在しない',
        `${language}: the latch warning under the ratios`, latch);
  await page.click('#panel .curve-switch[data-curve="5"]');
  check(!(await page.isVisible('#panel .latch')), `${language}: no warning for a hidden curve`);
  await page.click('#panel .reset');

  // Refusals: each beside the field it refuses, in the page's language; the field shows its value again.
  const before = await pictureBytes();
  await page.fill(field('feedback[1]'), '12x');
  await page.press(field('feedback[1]'), 'Tab');
  check(await page.evaluate(() => document.activeElement.id) === 'switch-2', `${language}: Tab goes on to the next control`,
        await page.evaluate(() => document.activeElement.id));
  const typed = await messages();
  check(Object.keys(typed).length === 1 && typed['feedback[1]']?.length > 0 && await page.textContent('#panel .status') === '' &&
        await page.inputValue(field('feedback[1]')) === '1' && await pictureBytes() === before,
        `${language}: a refused entry's message beside its field only`, JSON.stringify(typed));
  check(/[\u3000-\u30ff\u4e00-\u9fff]/.test(typed['feedback[1]'] ?? '') === !english, `${language}: the refusal in the page's language`,
        typed['feedback[1]']);
  await page.fill(field('couplingCapacitance'), '1P');
  await page.press(field('couplingCapacitance'), 'Tab');
  const atTop = await pictureBytes();
  await step('couplingCapacitance', 1);
  const stepped = await messages();
  const expected = english ? 'couplingCapacitance (Cc) = 10P is too large' : '結合コンデンサ Cc の値 10P F は';
  check(Object.keys(stepped).length === 2 && stepped['feedback[1]'] === typed['feedback[1]'] &&
        stepped.couplingCapacitance?.startsWith(expected) && await page.inputValue(field('couplingCapacitance')) === '1P' &&
        await pictureBytes() === atTop, `${language}: a refused step's message beside its field, the other kept`,
        JSON.stringify(stepped));
  check(await page.getAttribute(field('couplingCapacitance'), 'aria-invalid') === 'true' &&
        await page.$eval(message('couplingCapacitance'), (m) => m.id) ===
        await page.getAttribute(field('couplingCapacitance'), 'aria-describedby'), `${language}: the message read with its field`);
  await page.fill(field('feedback[1]'), '2');
  await page.press(field('feedback[1]'), 'Tab');
  check(JSON.stringify(Object.keys(await messages())) === '["couplingCapacitance"]', `${language}: a taken entry clears its message`);
  await page.click('#panel .reset');
  check(Object.keys(await messages()).length === 0, `${language}: 設計値に戻す clears the messages`);
}

// An English browser: the page in English from the first visit, every menu,
// dialog, message and the panel without a Japanese character; 表示言語 /
// Language switches to the Japanese labels at once and the choice is kept.
async function checkEnglish(browser, url) {
  const context = await browser.newContext({viewport: {width: 1366, height: 768}, locale: 'en-US'});
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(url);
  await page.evaluate(() => window.morvant.ready);
  const titles = () => page.$$eval('#menubar .popup > .title', (all) => all.map((t) => t.textContent.trim()));
  check(JSON.stringify(await titles()) === JSON.stringify(['File', 'Drawing', 'FET amplifier', 'Analysis', 'Step',
                                                          'Constants', 'Help', 'Explore']),
        'the eight menus in English', JSON.stringify(await titles()));
  const menu = async (popup, id) => {
    await page.click(`#menubar .popup:nth-child(${popup}) .title`);
    await page.click(`#menubar .item[data-command="${id}"]`);
  };
  const left = async (what) => {
    const found = await page.evaluate(japaneseLeft);
    check(found.length === 0, `no Japanese left: ${what}`, JSON.stringify(found.slice(0, 5)));
  };
  await left('the menus');
  // The panel with a refused entry, annotations and a measurement in the picture.
  await menu(8, 901);
  await page.fill('#field-feedback\\[1\\]', '12x');
  await page.press('#field-feedback\\[1\\]', 'Tab');
  check((await page.textContent('[id="message-feedback[1]"]')).length > 0, 'an English refusal of a panel entry');
  await page.click('#panel .reset');
  await checkPanelParts(page, 'en');
  await page.fill('#field-feedback\\[1\\]', '12x');
  await page.press('#field-feedback\\[1\\]', 'Tab');
  await menu(8, 903);
  await page.setInputFiles('#measurement-file', measurementFile);
  await page.click('#panel [data-tab="comparison"]');
  const englishSummary = await settledText(page, '#panel .summary', 'Feedback 1.00 %, ');
  check(englishSummary.startsWith('Feedback 1.00 %, '), 'the comparison in English', englishSummary);
  await left('the panel, its tabs and the picture with its parts');
  // Each dialog, and the messages of the help, the version and a refusal.
  for (const id of [601, 602]) {
    await menu(6, id);
    await left(`the dialog of command ${id}`);
    await page.click('#template button[value="cancel"]');
  }
  await menu(6, 603);
  await left('the magnification dialog');
  await page.fill('#template input[data-id="3000"]', '30');
  await page.click('#template button[value="ok"]');
  const englishRefusal = await settledText(page, '#message .text', 'The display magnification cannot be used.');
  check(englishRefusal.startsWith('The display magnification cannot be used.'),
        'the refusal of magnification 30 in English', englishRefusal);
  await left('the refusal of a magnification');
  await page.click('#message button');
  for (const id of [701, 702]) {
    await menu(7, id);
    await left(`the message of command ${id}`);
    await page.click('#message button');
  }
  await menu(8, 904);
  await page.waitForSelector('#message[open]');
  await left('the SPICE check\'s message');
  await Promise.all([page.waitForEvent('download'), page.click('#message button')]);

  // Back to Japanese at once, and still Japanese on the next visit.
  await menu(8, 909);
  const japanese = ['ファイル', 'グラフ描画', 'ＦＥＴ増幅器', '解析特性', '定数増減', '定数設定', '説明', '探索'];
  check(JSON.stringify(await titles()) === JSON.stringify(japanese), 'the Japanese labels back', JSON.stringify(await titles()));
  check(await page.textContent('#panel [data-tab="explanation"]') === '解説' &&
        await page.title() === '電子回路解析（Ｍｏｒｖａｎｔ）', 'the panel and the title in Japanese again');
  check((await page.textContent('#panel pre')).includes('帰還で利得が下がり'), 'the 解説 in Japanese again');
  await page.reload();
  await page.evaluate(() => window.morvant.ready);
  check(JSON.stringify(await titles()) === JSON.stringify(japanese), 'the language kept for the next visit');
  check(errors.length === 0, 'no script errors on the English page', errors.join('\n'));
  await context.close();
}

const {server, url} = await serve(siteDir);
const BROWSER_ARGS = ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
                      '--disable-sync', '--no-first-run'];
const browser = await chromium.launch({executablePath: '/usr/bin/chromium', headless: true, args: BROWSER_ARGS});
try {
  // A Japanese browser: the page in Japanese, as the window is.
  const context = await browser.newContext({viewport: {width: 1366, height: 768}, acceptDownloads: true, locale: 'ja-JP'});
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(url);
  await page.evaluate(() => window.morvant.ready);

  // ---- The draw lists, byte for byte --------------------------------------
  for (const analysis of ['gain-phase', 'gain', 'phase', 'locus', 'schematic']) {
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
  const message = await settledText(page, '#message .text', '表示倍率の値が使えません。');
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
  const emptyRefusal = await settledText(page, '#message .text', 'empty.csv\n');
  check(emptyRefusal.startsWith('empty.csv\n'), 'an empty file refused, named', emptyRefusal);
  await page.click('#message button');
  await page.setInputFiles('#measurement-file', {name: 'huge.csv', mimeType: 'text/csv',
                                                 buffer: Buffer.alloc(5 * 1024 * 1024, '1,2\n')});
  await page.waitForSelector('#message[open]');
  const hugeRefusal = await settledText(page, '#message .text', '大きすぎます', 'includes');
  check(hugeRefusal.includes('大きすぎます'), 'a file past the limit refused', hugeRefusal);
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
  const refusal = await page.textContent('[id="message-feedback[1]"]');
  check(refusal.length > 0 && await pictureBytes() === unchanged, 'a refused entry: its message, the picture kept', refusal);
  await page.fill('#field-feedback\\[1\\]', '2');
  await page.press('#field-feedback\\[1\\]', 'Tab');
  check(await page.textContent('[id="message-feedback[1]"]') === '' && await page.textContent('#panel .status') === '' &&
        await pictureBytes() !== unchanged, 'a taken entry redraws');
  check((await page.textContent('#panel pre')).length > 100, 'the 解説 text');
  await page.click('#panel [data-tab="comparison"]');
  check((await settledText(page, '#panel .summary', '帰還率 1.00 %、')).startsWith('帰還率 1.00 %、') &&
        await page.$$eval('#panel .tab[data-tab="comparison"] tbody tr', (rows) => rows.length) > 10,
        'the measurement against the model in 測定との比較', await page.textContent('#panel .summary'));
  // A scenario saved, the circuit changed, the scenario opened again.
  const [scenario] = await Promise.all([page.waitForEvent('download'), page.click('#panel .save')]);
  const scenarioBytes = readFileSync(await scenario.path());
  check(JSON.parse(scenarioBytes.toString('utf8')).format === 'morvant-scenario', 'the scenario saved in the desktop\'s format');
  await page.click('#panel .reset');
  check(await page.inputValue('#field-feedback\\[1\\]') === '1', '設計値に戻す');
  await page.setInputFiles('#panel .scenario-file', {name: 'saved.json', mimeType: 'application/json', buffer: scenarioBytes});
  const opened = await settledText(page, '#panel .status', 'saved.json を開きました。');
  check(await page.inputValue('#field-feedback\\[1\\]') === '2' && opened === 'saved.json を開きました。',
        'the saved scenario opened again', opened);
  await page.setInputFiles('#panel .scenario-file', {name: 'bad.json', mimeType: 'application/json', buffer: Buffer.from('{')});
  const scenarioRefusal = await settledText(page, '#panel .status', 'bad.json: ');
  check(scenarioRefusal.startsWith('bad.json: '), 'a broken scenario refused, named', scenarioRefusal);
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

  // ---- Every menu command, as the window carries it out ---------------------
  const menuItem = async (id) => {
    const popup = await page.$eval(`#menubar .item[data-command="${id}"]`,
                                   (e) => [...document.querySelectorAll('#menubar .popup')].indexOf(e.closest('.popup')) + 1);
    await page.click(`#menubar .popup:nth-child(${popup}) .title`);
    await page.click(`#menubar .item[data-command="${id}"]`);
  };
  const messageShown = () => page.evaluate(() => document.querySelector('#message').open);
  const closeMessage = async () => {
    await page.waitForSelector('#message[open]');
    const text = [await page.textContent('#message .caption'), await page.textContent('#message .text')];
    await page.click('#message button');
    return text;
  };
  const pageState = () => page.evaluate(() => {
    const p = window.morvant.page();
    return {analysis: p.analysisCommand(), display: p.displayMagnification(), print: p.printMagnification()};
  });
  // The browser's print dialog would hold headless Chromium: count its calls instead.
  await page.evaluate(() => { window.printCalls = 0; window.print = () => { ++window.printCalls; }; });
  await page.evaluate(() => window.morvant.command(401));
  await menuItem(201);
  await menuItem(403);
  const phaseOnly = await pictureBytes();
  check((await pageState()).analysis === 403, '位相周波数特性 from its menu');
  await menuItem(202);
  await menuItem(402);
  const piled = await pictureBytes();
  await menuItem(201);
  const gainOnly = await pictureBytes();
  check((await pageState()).analysis === 402 && piled !== gainOnly && gainOnly !== phaseOnly,
        '重ね描き piles the gain graph on the phase graph; 描画更新 draws it alone');
  await menuItem(202);
  await menuItem(403);
  const piledAgain = await pictureBytes();
  await menuItem(203);
  const cleared = await pictureBytes();
  await menuItem(204);
  check(cleared !== piledAgain && await pictureBytes() !== cleared, 'クリア erases the pile; データの描画 piles again');
  await menuItem(201);
  await menuItem(402);
  check(await pictureBytes() === gainOnly, '描画更新 after the pile: the gain graph alone');
  for (const id of [301, 501, 502, 503]) {
    await menuItem(id);
    check(await pictureBytes() === gainOnly && !(await messageShown()), `command ${id} repaints the same picture`);
  }
  for (const [id, caption] of [[601, '回路定数'], [602, 'グラフ定数']]) {
    await menuItem(id);
    await page.waitForSelector('#template[open]');
    check((await page.textContent('#template .caption')).includes(caption), `command ${id} shows its dialog`,
          await page.textContent('#template .caption'));
    await page.keyboard.press('Escape');
    check(!(await page.evaluate(() => document.querySelector('#template').open)), `command ${id}'s dialog closes`);
  }
  await menuItem(603);
  await page.waitForSelector('#template[open]');
  check(await page.inputValue('#template input[data-id="3000"]') === '1.5', 'グラフ倍率 shows the magnification');
  await page.keyboard.press('Escape');
  await menuItem(701);
  check((await closeMessage())[0] === '回路と使い方の説明', 'ヘルプ');
  await menuItem(702);
  check((await closeMessage())[1] === 'Ver. 0.2,  1999.8', 'バージョン');
  // 終了 asks the page to close its tab (the test's tab stays: only its reply is read).
  check(await page.evaluate(() => window.morvant.page().command(104).exit), '終了 closes the page');

  // ---- The .dat data file: opened, saved, opened again -------------------------
  const dataBytes = Buffer.alloc(8016);
  for (let i = 0; i < 1002; ++i) dataBytes.writeDoubleLE(i * 0.25 - 7 + 1 / 3, 8 * i);
  const openData = async (files) => {
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), menuItem(101)]);
    await chooser.setFiles(files);
  };
  const saveData = async (name) => {
    await menuItem(102);
    await page.waitForSelector('#data-name[open]');
    await page.fill('#data-name input', name);
    await page.click('#data-name button[value="ok"]');
  };
  await openData({name: 'in.dat', mimeType: 'application/octet-stream', buffer: dataBytes});
  check(!(await messageShown()), 'a .dat file opens without a message');
  const [savedData] = await Promise.all([page.waitForEvent('download'), saveData('kept.dat')]);
  const keptBytes = readFileSync(await savedData.path());
  check(savedData.suggestedFilename() === 'kept.dat' && keptBytes.equals(dataBytes), 'the .dat saved holds the bytes opened');
  await openData({name: 'short.dat', mimeType: 'application/octet-stream', buffer: dataBytes.subarray(0, 13)});
  const [shortData] = await Promise.all([page.waitForEvent('download'), saveData('short.dat')]);
  const shortBytes = readFileSync(await shortData.path());
  check(shortBytes.length === 8016 && shortBytes.subarray(0, 13).equals(dataBytes.subarray(0, 13)) &&
        shortBytes.subarray(13).every((b) => b === 0), 'a short .dat opened: its bytes, then zeros');
  await openData({name: 'kept.dat', mimeType: 'application/octet-stream', buffer: keptBytes});
  const [againData] = await Promise.all([page.waitForEvent('download'), saveData('again.dat')]);
  check(readFileSync(await againData.path()).equals(dataBytes), 'the saved .dat opened again');
  await saveData('data.DAT');
  check(JSON.stringify(await closeMessage()) === JSON.stringify(['File', 'DATファイルではありません']),
        'a name without .dat refused as the window refuses it');
  await menuItem(102);
  await page.waitForSelector('#data-name[open]');
  await page.keyboard.press('Escape');
  check((await closeMessage())[1] === 'GetSaveFileName Error', 'the save cancelled, as the window says it');
  await openData([]);
  check((await closeMessage())[1] === 'GetOpenFileName Error', 'the open cancelled, as the window says it');

  // ---- Printing: one page, the print pass at the print magnification -----------
  const printSize = () => page.$eval('#print-picture', (c) => [c.width, c.height, c.style.width]);
  await menuItem(103);
  check(JSON.stringify(await printSize()) === '[2400,1800,"768px"]', '印刷 draws the print pass at 1.2',
        JSON.stringify(await printSize()));
  for (const [key, display, shown] of [['a', 1, [640, 480]], ['b', 1.2, [768, 576]], ['c', 1.5, [960, 720]]]) {
    await page.keyboard.press(key);
    check((await pageState()).display === display && JSON.stringify(await size()) === JSON.stringify(shown),
          `key ${key}: magnification ${display}`, JSON.stringify(await size()));
  }
  for (const [key, print, width] of [['p', 1.2, 2400], ['q', 1, 2000], ['r', 0.8, 1600]]) {
    await page.keyboard.press(key);
    check((await pageState()).print === print && (await printSize())[0] === width,
          `key ${key}: the print pass at ${print}`, JSON.stringify(await printSize()));
  }
  check(await page.evaluate(() => window.printCalls) === 4, '印刷 and p, q, r each open the browser\'s print once');
  // What the print pass draws: its pens are the print's, wider than the screen's
  // one-pixel lines, and it is the only thing printed.
  const printInk = await page.$eval('#print-picture', (c) => {
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let ink = 0;
    for (let i = 0; i < d.length; i += 4) ink += d[i] !== 255 || d[i + 1] !== 255 || d[i + 2] !== 255;
    return ink;
  });
  check(printInk > 20000, 'the print pass drawn', String(printInk));
  await page.emulateMedia({media: 'print'});
  const printed = await page.evaluate(() => ['#picture', '#print-picture', '#menubar', '#panel']
    .map((s) => getComputedStyle(document.querySelector(s)).display));
  await page.emulateMedia({media: null});
  check(JSON.stringify(printed) === '["none","block","none","none"]', 'only the print pass is printed', JSON.stringify(printed));
  const printPdf = (await page.pdf({format: 'A4'})).toString('latin1');
  check((printPdf.match(/\/Type\s*\/Page[^s]/g) || []).length === 1, 'the print pass printed on one page');
  await page.keyboard.press('c');

  // ---- Numbers against the native program's, to 1e-12 relative ------------------
  const close = (a, b) => a === b || Math.abs(a - b) <= 1e-12 * Math.max(Math.abs(a), Math.abs(b));
  const csvRows = (text) => text.trim().split('\n').slice(1).map((line) => line.split(','));
  const sameCsv = (what, pageCsv, nativeCsv, skipped = []) => {
    const a = csvRows(pageCsv), b = csvRows(nativeCsv);
    let bad = a.length === b.length && a.length > 0 ? '' : `${a.length} rows against ${b.length}`;
    for (let r = 0; !bad && r < a.length; ++r) {
      for (let c = 0; c < b[r].length; ++c) {
        if (skipped.includes(c)) continue;
        const ok = a[r][c] === b[r][c] || close(Number(a[r][c]), Number(b[r][c]));
        if (!ok) { bad = `row ${r + 1} column ${c + 1}: page ${a[r][c]}, native ${b[r][c]}`; break; }
      }
    }
    check(!bad, what, bad);
  };
  // The readout at a point of the gain plot: every curve's gain and phase at its frequency.
  await page.click('#panel .reset');
  await page.evaluate(() => window.morvant.command(402));
  const reading = await page.evaluate(() => {
    const r = window.morvant.page().readout(500, 200);
    return r && {hz: r.hz, values: r.values, frequency: r.frequency, rows: r.rows};
  });
  check(reading && reading.values.length === 6, 'the readout reads six curves', JSON.stringify(reading));
  if (reading) {
    const native = csvRows(execFileSync(renderer, ['--format', 'csv', '--sweep', `${reading.hz}:${reading.hz * 10}:1`],
                                        {encoding: 'utf8'})).filter((row) => row[1] === '0');
    const bad = reading.values.map(([beta, gain, phase], i) => {
      const row = native[i];
      return row && Number(row[0]) === beta && Number(row[2]) === reading.hz && close(gain, Number(row[5])) &&
             (close(phase, Number(row[7])) || close(phase, Number(row[6]))) ? '' : `curve ${i}: page ${[beta, gain, phase]}, native ${row}`;
    }).filter(Boolean);
    check(bad.length === 0, `the readout at ${reading.hz} Hz against the native program`, bad.join('\n'));
    check(reading.rows.every((row, i) => Math.abs(Number(row[1]) - reading.values[i][1]) <= 0.005 + 1e-9),
          'the readout shows its numbers', JSON.stringify(reading.rows));
  }
  // 解説's figures, for the design and for a changed circuit. The frequency of
  // the midband gain (column 3) is not shown: it is where a curve flat to the
  // last bits peaks, and an ulp of the C library's log10 moves it by 1e-12.
  const explanationFigures = () => page.evaluate(() => window.morvant.page().explanationFigures());
  sameCsv('解説\'s figures against the native summary', await explanationFigures(),
          execFileSync(renderer, ['--format', 'summary'], {encoding: 'utf8'}), [2]);
  const midband = csvRows(execFileSync(renderer, ['--format', 'summary'], {encoding: 'utf8'}))[0][1];
  check((await page.textContent('#panel pre')).includes(Number(midband).toFixed(2) + ' dB'), '解説 shows the midband gain',
        Number(midband).toFixed(2));
  await page.fill('#field-feedback\\[1\\]', '2');
  await page.press('#field-feedback\\[1\\]', 'Tab');
  sameCsv('解説\'s figures of a changed circuit', await explanationFigures(),
          execFileSync(renderer, ['--format', 'summary', '--feedback', '0,2,3,10,30,100'], {encoding: 'utf8'}), [2]);
  await page.click('#panel .reset');
  // The comparison table, at the default compared ratio and at one typed into its field.
  await page.setInputFiles('#measurement-file', measurementFile);
  await page.waitForFunction(() => window.morvant.page().comparison() !== null);
  const nativeComparison = (percent) => execFileSync(renderer, ['--format', 'comparison', '--measured', measurementFile,
                                                                '--compare-feedback', percent], {encoding: 'utf8'});
  const pageComparison = () => page.evaluate(() => window.morvant.page().comparison().csv);
  sameCsv('the comparison at 1 % against the native program', await pageComparison(), nativeComparison('1'));
  check(await page.$$eval('#panel .tab[data-tab="comparison"] tbody tr', (rows) => rows.length) ===
        csvRows(nativeComparison('1')).length, 'the comparison table shows a row a point');

  // ---- 測定との比較: the compared curve chosen in its field -------------------
  await page.click('#panel [data-tab="comparison"]');
  check(await page.inputValue('#panel .compared-ratio') === '1', 'the compared ratio shown');
  const beforeRatio = await pictureBytes();
  await page.fill('#panel .compared-ratio', '101');
  await page.press('#panel .compared-ratio', 'Tab');
  check(await page.textContent('#panel .compared-message') === '0 から 100 までの数を % で入力してください。' &&
        await page.inputValue('#panel .compared-ratio') === '1' && await pictureBytes() === beforeRatio,
        'a compared ratio past 100 % refused with the window\'s message', await page.textContent('#panel .compared-message'));
  await page.fill('#panel .compared-ratio', '10%');
  await page.press('#panel .compared-ratio', 'Tab');
  check(await page.inputValue('#panel .compared-ratio') === '10' && await page.textContent('#panel .compared-message') === '' &&
        (await page.textContent('#panel .summary')).startsWith('帰還率 10.00 %'),
        'the 10 % curve compared', await page.textContent('#panel .summary'));
  sameCsv('the comparison at 10 % against the native program', await pageComparison(), nativeComparison('10'));

  // ---- The axis ranges in the panel, refused as the window refuses them -------------
  check(await page.inputValue('#field-axes\\.gainMax') !== '', 'the axis ranges in the panel');
  const beforeAxis = await pictureBytes();
  await page.fill('#field-axes\\.gainMax', '-1000');
  await page.press('#field-axes\\.gainMax', 'Tab');
  check((await page.textContent('[id="message-axes.gainMax"]')).length > 0 && await pictureBytes() === beforeAxis,
        'an axis maximum below its minimum refused', await page.textContent('[id="message-axes.gainMax"]'));
  await page.fill('#field-axes\\.gainMax', '80');
  await page.press('#field-axes\\.gainMax', 'Tab');
  check(await page.textContent('[id="message-axes.gainMax"]') === '' && await pictureBytes() !== beforeAxis,
        'a new axis maximum redraws');
  await page.click('#panel .reset');

  // ---- The panel's curve switches, decade steps, derived values and messages ----------
  await checkPanelParts(page, 'ja');

  // ---- The rest of 探索 -----------------------------------------------------------
  await menuItem(906);
  check(await page.evaluate(() => window.morvant.page().comparison() === null), '測定データを消去 removes the measurement');
  const [chosen] = await Promise.all([page.waitForEvent('filechooser'), menuItem(905)]);
  await chosen.setFiles(measurementFile);
  await page.waitForFunction(() => window.morvant.page().comparison() !== null, null, {timeout: 5000}).catch(() => {});
  check(await page.evaluate(() => window.morvant.page().comparison() !== null), '測定データ... opens a measurement');
  // 講義モード: the picture in large type; chosen again, the picture as it was.
  const pictureNow = () => page.$eval('#picture', (c) => c.toDataURL());
  const lectureMode = () => page.evaluate(() => window.morvant.page().lectureMode());
  const beforeLecture = await pictureNow();
  await menuItem(915);
  check(await lectureMode() && await pictureNow() !== beforeLecture, '講義モード draws the picture for a projector');
  await menuItem(915);
  check(!await lectureMode() && await pictureNow() === beforeLecture, '講義モード off draws the picture as before');

  // 回路図: the diagram from the menu; a click on R_D puts the keyboard into its field, which lights it.
  await menuItem(914);
  check(await page.evaluate(() => window.morvant.page().analysisCommand()) === 914, '回路図 from the 探索 menu');
  const beforeClick = await pictureBytes();
  const rdAt = await page.evaluate(() => {
    const canvas = document.getElementById('picture');
    const box = canvas.getBoundingClientRect();
    const m = window.morvant.page().displayMagnification();
    return {x: 358 * m * box.width / canvas.width, y: 100 * m * box.height / canvas.height};
  });
  await page.click('#picture', {position: rdAt});
  check(await page.evaluate(() => document.activeElement && document.activeElement.id) === 'field-drainResistor',
        'a click on R_D focuses its field', await page.evaluate(() => document.activeElement && document.activeElement.id));
  check(await pictureBytes() !== beforeClick, 'the focused field lights its part');
  await menuItem(401);

  // No horizontal scrolling at the laptop's and the tablet's sizes.
  for (const viewport of [{width: 1366, height: 768}, {width: 768, height: 1024}]) {
    await page.setViewportSize(viewport);
    const wide = await page.evaluate(() => document.documentElement.scrollWidth > document.documentElement.clientWidth);
    check(!wide, `no horizontal scrolling at ${viewport.width} x ${viewport.height}`);
  }
  check(errors.length === 0, 'no script errors on the page', errors.join('\n'));

  await checkEnglish(browser, url);

  // Installable as an app: Chromium finds nothing missing, and the manifest's icons are there.
  // (A profile of its own: Chromium installs nothing from an incognito context.)
  const profile = mkdtempSync(join(tmpdir(), 'morvant-profile-'));
  const installing = await chromium.launchPersistentContext(profile, {executablePath: '/usr/bin/chromium', headless: true,
                                                                      args: BROWSER_ARGS});
  try {
    const app = await installing.newPage();
    await app.goto(url);
    await app.evaluate(() => window.morvant.ready);
    await app.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await installing.newCDPSession(app);
    const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0, 'the page is installable', JSON.stringify(installabilityErrors));
  } finally {
    await installing.close();
    rmSync(profile, {recursive: true, force: true});
  }
  await page.evaluate(() => navigator.serviceWorker.ready);
  const icons = await page.evaluate(async () => {
    const manifest = await (await fetch(document.querySelector('link[rel="manifest"]').href)).json();
    return Promise.all(manifest.icons.map(async (icon) => {
      const answer = await fetch(new URL(icon.src, location.href));
      return [icon.src, answer.ok, answer.headers.get('content-type'), (await answer.arrayBuffer()).byteLength];
    }));
  });
  check(icons.length > 0 && icons.every(([, ok, , bytes]) => ok && bytes > 100), 'the manifest\'s icons exist', JSON.stringify(icons));

  // Once loaded, the page works with the network gone.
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
