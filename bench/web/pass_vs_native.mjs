// The drawing pass in the browser against the native one, on the same machine
// in the same run: morvant-bench's Pass/recording rows (the pass of each
// analysis onto a recording surface, the program started first), then the
// same code built into the page's module and run there (window.morvant.
// passMilliseconds) in headless Chromium. The two take turns, five rounds of
// each (a busy machine's speed drifts within seconds); prints both, as medians
// of the rounds, and the median of the rounds' ratios (the page's budget: at
// most 2).
//   node bench/web/pass_vs_native.mjs SITE_DIR MORVANT_BENCH [PASSES]
// playwright-core comes from tests/web (npm ci there first).
import {execFileSync, spawn} from 'node:child_process';
import {createRequire} from 'node:module';

const require = createRequire(new URL('../../tests/web/package.json', import.meta.url));
const {chromium} = require('playwright-core');
const [siteDir, benchProgram, passesText = '200'] = process.argv.slice(2);
if (!siteDir || !benchProgram) {
  console.error('usage: node bench/web/pass_vs_native.mjs SITE_DIR MORVANT_BENCH [PASSES]');
  process.exit(2);
}
const ANALYSES = ['gain-phase', 'gain', 'phase', 'locus'];
const REPETITIONS = 5;
const median = (v) => [...v].sort((a, b) => a - b)[v.length >> 1];

// One round of morvant-bench's rows: the time of a pass by analysis [ms].
function nativeRound() {
  const out = execFileSync(benchProgram, ['--benchmark_filter=^Pass/recording/', '--benchmark_min_time=0.2',
                                          '--benchmark_format=json'],
                           {env: {...process.env, QT_QPA_PLATFORM: 'offscreen'}, stdio: ['ignore', 'pipe', 'ignore']});
  const figures = {};
  for (const row of JSON.parse(out).benchmarks) {
    const scale = {ns: 1e-6, us: 1e-3, ms: 1, s: 1e3}[row.time_unit];
    figures[row.run_name.split('/')[2]] = row.real_time * scale;
  }
  return figures;
}

async function openPage() {
  const server = spawn('/usr/bin/python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', siteDir],
                       {stdio: ['ignore', 'pipe', 'ignore']});
  const url = await new Promise((resolve) => {
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const port = /port (\d+)/.exec(seen);
      if (port) resolve(`http://127.0.0.1:${port[1]}/`);
    });
  });
  const browser = await chromium.launch({executablePath: '/usr/bin/chromium', headless: true,
                                         args: ['--no-sandbox', '--disable-gpu', '--no-first-run']});
  const page = await browser.newPage();
  await page.goto(url);
  await page.evaluate(() => window.morvant.ready);
  // The code compiled at its best first.
  await page.evaluate((analyses) => { for (const a of analyses) window.morvant.passMilliseconds(a, 200); }, ANALYSES);
  return {
    round: () => page.evaluate(([analyses, passes]) =>
      Object.fromEntries(analyses.map((a) => [a, window.morvant.passMilliseconds(a, passes)])), [ANALYSES, Number(passesText)]),
    close: async () => {
      await browser.close();
      server.kill();
    },
  };
}

const page = await openPage();
const native = {}, wasm = {}, ratios = {};
try {
  for (let round = 0; round < REPETITIONS; ++round) {
    const n = nativeRound();
    const w = await page.round();
    for (const a of ANALYSES) {
      (native[a] ??= []).push(n[a]);
      (wasm[a] ??= []).push(w[a]);
      (ratios[a] ??= []).push(w[a] / n[a]);
    }
  }
} finally {
  await page.close();
}
let worst = 0;
console.log('the pass onto a recording surface [ms]: native (morvant-bench), in the page (wasm), ratio');
for (const analysis of ANALYSES) {
  const ratio = median(ratios[analysis]);
  worst = Math.max(worst, ratio);
  console.log(`  ${analysis.padEnd(10)} ${median(native[analysis]).toFixed(3).padStart(8)} ` +
              `${median(wasm[analysis]).toFixed(3).padStart(8)}   ${ratio.toFixed(2)}x ` +
              `(rounds ${Math.min(...ratios[analysis]).toFixed(2)}-${Math.max(...ratios[analysis]).toFixed(2)})`);
}
console.log(`largest ratio ${worst.toFixed(2)}x (budget 2x)`);
