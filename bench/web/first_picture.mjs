// The browser page's first complete picture: from the start of navigation to
// the picture on the canvas (the page's mark "morvant-first-picture"), in
// headless Chromium against a local static server, a fresh browser profile a
// run (nothing cached), with the files' sizes gzipped as a server would send
// them; then a switch of analysis, a panel change and a readout move, each
// from the command to its finished picture once the page has settled (the
// page draws synchronously; reading one pixel back makes the canvas finish
// its drawing within the time).
// The machine's load average is printed with the figures: the figures of a
// busy machine are no budget's.
//   node bench/web/first_picture.mjs SITE_DIR [RUNS]
// playwright-core comes from tests/web (npm ci there first).
import {readdirSync, readFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {loadavg} from 'node:os';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';
import {serveFolder} from './static_server.mjs';

const require = createRequire(new URL('../../tests/web/package.json', import.meta.url));
const {chromium} = require('playwright-core');
const [siteDir, runsText = '7'] = process.argv.slice(2);
const SETTLE_MS = 2000;

const server = await serveFolder(siteDir);
const url = server.url;
// Chromium's trace of the page's tasks, for the time its main thread worked
// until the first picture: a figure a busy machine changes less than the
// time on the clock (it leaves out the waits for the server and the
// compiling threads).
async function startTrace(page) {
  const session = await page.context().newCDPSession(page);
  const events = [];
  session.on('Tracing.dataCollected', ({value}) => events.push(...value));
  await session.send('Tracing.start', {traceConfig: {includedCategories:
    ['disabled-by-default-devtools.timeline', 'blink.user_timing']}});
  return {
    stop: async () => {
      const done = new Promise((resolve) => session.once('Tracing.tracingComplete', resolve));
      await session.send('Tracing.end');
      await done;
      return events;
    },
  };
}

// The thread time of the top-level tasks of the thread that marked the first
// picture, from the navigation's start to that mark [ms].
function mainThreadMilliseconds(events) {
  const mark = events.find((e) => e.name === 'morvant-first-picture');
  const start = events.filter((e) => e.name === 'navigationStart' && e.pid === mark?.pid)
    .map((e) => e.ts).filter((ts) => ts <= mark.ts).sort((a, b) => b - a)[0];
  if (!mark || start === undefined) return NaN;
  let spent = 0, end = 0;
  const tasks = events.filter((e) => e.name === 'RunTask' && e.ph === 'X' && e.pid === mark.pid && e.tid === mark.tid)
    .sort((a, b) => a.ts - b.ts);
  for (const task of tasks) {
    if (task.ts < start || task.ts > mark.ts || task.ts < end) continue;  // outside, or inside one counted
    spent += task.tdur ?? task.dur;
    end = task.ts + task.dur;
  }
  return spent / 1000;
}

const loadBefore = loadavg()[0];
const times = [];
const mainThread = [];
const work = {analysis: [], panel: [], readout: []};
try {
  for (let run = 0; run < Number(runsText); ++run) {
    const browser = await chromium.launch({executablePath: '/usr/bin/chromium', headless: true,
                                           args: ['--no-sandbox', '--disable-gpu', '--no-first-run']});
    const page = await browser.newPage();
    const trace = await startTrace(page);
    await page.goto(url);
    await page.evaluate(() => window.morvant.ready);
    times.push(await page.evaluate(() => performance.getEntriesByName('morvant-first-picture')[0].startTime));
    mainThread.push(mainThreadMilliseconds(await trace.stop()));
    // Then the work of a command to its finished picture, as medians of a
    // run, once the page has settled: for a second or so after the first
    // picture Chromium compiles the wasm's optimising tier and the script's
    // hot functions on both cores, and a command then takes two to three
    // times as long; a student's first change comes after reading the
    // picture.
    await page.waitForTimeout(SETTLE_MS);
    const figures = await page.evaluate(async () => {
      const median = (v) => v.sort((a, b) => a - b)[v.length >> 1];
      const finish = (id) => document.getElementById(id).getContext('2d').getImageData(0, 0, 1, 1);
      const timed = (f, id = 'picture') => {
        const t = performance.now();
        f();
        finish(id);
        return performance.now() - t;
      };
      const analysis = [], panel = [], readout = [];
      for (let i = 0; i < 40; ++i) analysis.push(timed(() => window.morvant.command(401 + (i % 4))));
      await window.morvant.command(401);
      await window.morvant.command(901);
      const input = document.getElementById('field-feedback[1]');
      for (let i = 0; i < 40; ++i) {
        input.value = String(1 + (i % 5));
        panel.push(timed(() => input.dispatchEvent(new Event('change'))));
      }
      document.querySelector('#menubar .item[data-command="902"]').click();
      const canvas = document.getElementById('picture');
      const box = canvas.getBoundingClientRect();
      for (let i = 0; i < 40; ++i) {
        const event = new PointerEvent('pointermove', {clientX: box.left + 150 + 10 * i, clientY: box.top + 150});
        readout.push(timed(() => canvas.dispatchEvent(event), 'readout'));
      }
      return {analysis: median(analysis), panel: median(panel), readout: median(readout)};
    });
    for (const k of Object.keys(work)) work[k].push(figures[k]);
    await browser.close();
  }
} finally {
  server.close();
}
times.sort((a, b) => a - b);
const median = (v) => v.sort((a, b) => a - b)[v.length >> 1].toFixed(1);
const spread = (v) => `${Math.min(...v).toFixed(1)}-${Math.max(...v).toFixed(1)}`;
console.log(`load average ${loadBefore.toFixed(2)} before, ${loadavg()[0].toFixed(2)} after (2 cores)`);
console.log(`to the finished picture, medians of each run's median (range over the runs): ` +
            `switching analysis ${median(work.analysis)} ms (${spread(work.analysis)}); ` +
            `a panel change ${median(work.panel)} ms (${spread(work.panel)}); ` +
            `a readout move ${median(work.readout)} ms (${spread(work.readout)})`);
const firstLoad = ['index.html', 'page.css', 'page.js', 'morvant.js', 'morvant.wasm', 'menu.json', 'dialogs.json',
                   'ipam-subset.woff'];
let gzipped = 0;
for (const name of readdirSync(siteDir).filter((n) => firstLoad.includes(n))) {
  gzipped += gzipSync(readFileSync(join(siteDir, name)), {level: 9}).length;
}
console.log(`first picture: median ${times[times.length >> 1].toFixed(0)} ms, ` +
            `range ${times[0].toFixed(0)}-${times[times.length - 1].toFixed(0)} ms over ${times.length} runs; ` +
            `the page's main thread worked ${median(mainThread)} ms of it (${spread(mainThread)})`);
console.log(`transferred for it: ${(gzipped / 1000).toFixed(0)} kB gzipped ` +
            `(wasm ${(gzipSync(readFileSync(join(siteDir, 'morvant.wasm')), {level: 9}).length / 1000).toFixed(0)} kB)`);
