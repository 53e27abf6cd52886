// How long the page takes to show the game, and where the time goes: a few first visits (a fresh
// visitor, nothing cached) and second visits (the page closed and opened again, served by the
// service worker) of the site on a loopback gzip host, in one or more browser engines. Prints the
// median time of each step of the start, from navigation, on the page's clock, and the bytes of a
// first visit:
//   node startup.mjs SITE [--runs=N] [--engines=chromium,firefox,webkit] [--limit=MS]
// A measurement, not a test of speed: it fails (exit status 1) only when the median from navigation
// to the first frame of a first visit passes --limit in some engine (a gross regression; the
// machine's noise stays far below it), or when the game does not start at all.
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import * as lib from './lib.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => args.find((a) => a.startsWith(`--${name}=`))?.split('=')[1] ?? fallback;
const site = path.resolve(args.find((a) => !a.startsWith('--')) || path.join(lib.repo, 'build-web/site'));
const RUNS = Number(option('runs', 5));
const ENGINES = option('engines', 'chromium').split(',');
const LIMIT = Number(option('limit', 0));
const SETTLE = 500; // ms between opening a window and the visit

const median = (list) => {
  const sorted = list.filter((v) => Number.isFinite(v)).sort((a, b) => a - b);
  if (!sorted.length) return NaN;
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// The CPU seconds (user and system) each process of the browser has used so far: every process
// below this one but the host's. On a busy machine the time to the first frame follows the work
// more than anything.
function browserCpu(host) {
  const parent = new Map();
  const used = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(name), Number(fields[1]));
      used.set(Number(name), Number(fields[11]) + Number(fields[12]));
    } catch {
      // gone already
    }
  }
  const browser = new Map();
  for (const [pid, ticks] of used) {
    let p = pid;
    while (p > 1 && p !== process.pid && p !== host) p = parent.get(p);
    if (p === process.pid && pid !== process.pid) browser.set(pid, ticks / 100); // ticks of 10 ms
  }
  return browser;
}
// What the browser's processes have used since `before` (a process that ended meanwhile is left
// out: the one a closed page had).
function cpuSince(before, host) {
  let total = 0;
  for (const [pid, seconds] of browserCpu(host)) total += seconds - (before.get(pid) ?? 0);
  return total;
}

// The steps of one start, in milliseconds from navigation, from what the page recorded
// (vorankaFigures.startup()).
function steps({ page, worker, fetched }) {
  const of = (test) => fetched.filter(([name]) => test(new URL(name).pathname));
  const first = (entries, i) => Math.min(...entries.map((e) => e[i]));
  const last = (entries, i) => Math.max(...entries.map((e) => e[i]));
  const html = of((p) => p.endsWith('/') || p.endsWith('/index.html'));
  const wasm = of((p) => p.endsWith('/voranka.wasm'));
  const loader = of((p) => p.endsWith('/voranka.js'));
  const files = of((p) => /\/(obr|fonts)\//.test(p));
  return [
    ['the page arrived', last(html, 3)],
    ['page.js runs, the worker is made', page.page],
    ['worker.js runs', worker.worker],
    ['voranka.js fetched', loader.length ? last(loader, 3) : NaN],
    ['voranka.js run', worker.loader],
    ['voranka.wasm: first byte', wasm.length ? last(wasm, 2) : NaN],
    ['voranka.wasm: last byte', wasm.length ? last(wasm, 3) : NaN],
    ['voranka.wasm compiled', worker.compiled],
    ['the module started', worker.module],
    ['pictures and font: first asked for', files.length ? first(files, 1) : NaN],
    ['pictures and font: last byte', files.length ? last(files, 3) : NaN],
    ['pictures and font in the module\'s files', worker.files],
    ['ImageBitmap probe done', worker.bitmaps],
    ['first tick begins (loads the catalogue)', worker.tick],
    ['first tick ends', worker.ticked],
    ['first frame posted', worker.posted],
    ['first frame reaches the page', page.tick],
    ['canvas placed', page.placed],
    ['first frame drawn (drawImage)', page.drawn],
  ];
}

async function start(engine, server) {
  const browser = await lib.launch(engine);
  const first = [];
  const second = [];
  const bytes = [];
  // A start's steps, and the browser's CPU seconds from navigation to the first frame.
  const measure = async (visit, cpu) => {
    await lib.firstFrame(visit);
    const used = cpuSince(cpu, server.pid);
    return [...steps(await visit.evaluate(() => vorankaFigures.startup())), ['the browser\'s CPU by then (ms)', used * 1000]];
  };
  try {
    for (let run = 0; run < RUNS; run++) {
      // A fresh visitor, whose window has settled before the address is opened: the browser's own
      // start is not the page's.
      const visit = await browser.visit('about:blank');
      try {
        await lib.sleep(SETTLE);
        const logged = server.log.length;
        let cpu = browserCpu(server.pid);
        await visit.goto(server.url);
        first.push(await measure(visit, cpu));
        // The service worker has kept the site once it is ready; every byte of the visit by then.
        await visit.evaluate(() => navigator.serviceWorker.ready.then(() => true));
        await lib.sleep(300);
        bytes.push(server.log.slice(logged).reduce((sum, [, n]) => sum + n, 0));
        // The page closed and the site opened again.
        await visit.nextPage();
        await lib.sleep(SETTLE);
        cpu = browserCpu(server.pid);
        await visit.goto(server.url);
        second.push(await measure(visit, cpu));
      } finally {
        await visit.close().catch(() => {});
      }
    }
  } finally {
    await browser.close();
  }
  return { first, second, bytes };
}

const server = await lib.serve(site);
const results = {};
let failed = false;
try {
  for (const engine of ENGINES) {
    try {
      results[engine] = await start(engine, server);
    } catch (error) {
      console.log(`${engine}: the game did not start: ${error.message}`);
      failed = true;
    }
  }
} finally {
  await server.stop();
}

const pad = (text, width) => String(text).padStart(width);
for (const [engine, { first, second, bytes }] of Object.entries(results)) {
  console.log(`\n${engine}: medians of ${RUNS} runs, ms from navigation (first visit | second visit, service worker)`);
  first[0].forEach(([name], i) => {
    const a = median(first.map((run) => run[i][1]));
    const b = median(second.map((run) => run[i][1]));
    console.log(`  ${name.padEnd(44)}${pad(Number.isFinite(a) ? a.toFixed(0) : '-', 7)} |${pad(Number.isFinite(b) ? b.toFixed(0) : '-', 6)}`);
  });
  const drawn = (runs) => runs.map((run) => run.at(-2)[1]);
  console.log(`  navigation to the first frame, first visit: median ${median(drawn(first)).toFixed(0)} ms ` +
    `(${drawn(first).map((t) => t.toFixed(0)).join(', ')})`);
  console.log(`  navigation to the first frame, second visit: median ${median(drawn(second)).toFixed(0)} ms ` +
    `(${drawn(second).map((t) => t.toFixed(0)).join(', ')})`);
  console.log(`  bytes of a first visit (gzip host, the service worker's copies included): median ${median(bytes)}`);
  if (LIMIT && !(median(drawn(first)) <= LIMIT)) {
    console.log(`  ${engine}: the first frame of a first visit came after more than ${LIMIT} ms`);
    failed = true;
  }
}
process.exit(failed ? 1 : 0);
