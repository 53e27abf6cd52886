// How long the page takes to show the game, and where the time goes: a few first visits (a fresh
// visitor, nothing cached) and second visits (the page closed and opened again, served by the
// service worker) of the site on a loopback gzip host, in one or more browser engines. Prints the
// median time of each step of the start, from navigation, on the page's clock, and the bytes of a
// first visit:
//   node startup.mjs SITE [SITE...] [--runs=N] [--engines=chromium,firefox,webkit] [--limit=MS]
// chromium runs as a visitor's would, with no driver watching its requests and workers: a session
// on the page only asks it every 50 ms whether its first frame is drawn, and then reads the page's
// own records. chromium+playwright is the same browser as the site's tests drive it, to see what
// that watching costs. Firefox and WebKit run under their tests' drivers, which are not told of
// requests either (puppeteer's BiDi is asked for none; WebDriver classic has none).
// With more than one site (two builds to compare), their visits take turns, run by run, so that
// each meets the same load of the machine.
// A measurement, not a test of speed: it fails (exit status 1) only when even the fastest of the
// first visits in some engine took longer than --limit from navigation to the first frame (a
// gross regression: a busy machine only ever makes a start slower, and it would have to slow down
// every run), or when the game does not start at all.
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import * as lib from './lib.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => args.find((a) => a.startsWith(`--${name}=`))?.split('=')[1] ?? fallback;
const sites = args.filter((a) => !a.startsWith('--')).map((a) => path.resolve(a));
if (!sites.length) sites.push(path.join(lib.repo, 'build-web/site'));
const RUNS = Number(option('runs', 5));
const ENGINES = option('engines', 'chromium').split(',');
const LIMIT = Number(option('limit', 0));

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
  const { parent, seconds } = lib.processes();
  const browser = new Map();
  for (const [pid, used] of seconds) {
    let p = pid;
    while (p > 1 && p !== process.pid && p !== host) p = parent.get(p);
    if (p === process.pid && pid !== process.pid) browser.set(pid, used);
  }
  return browser;
}
// The CPU seconds of each thread of process `pid` so far, summed by the thread's name (a pool's
// threads share one).
function threadsOf(pid) {
  const threads = new Map();
  let tids = [];
  try {
    tids = readdirSync(`/proc/${pid}/task`);
  } catch {
    // gone already
  }
  for (const tid of tids) {
    const thread = lib.stat(`/proc/${pid}/task/${tid}/stat`);
    if (thread) threads.set(thread.name, (threads.get(thread.name) ?? 0) + thread.seconds);
  }
  return threads;
}
// Waits until the browser is idle: its processes used no more than a tenth of a core over a
// quarter of a second (at most 15 s). A window it has just opened goes on working for a while,
// and so does the process chromium makes ready for the next tab (over half a second of CPU on a
// busy machine), which would otherwise be counted as the visit's.
async function settle(host) {
  const end = Date.now() + 15000;
  let before = browserCpu(host);
  while (Date.now() < end) {
    await lib.sleep(250);
    const now = browserCpu(host);
    let used = 0;
    for (const [pid, seconds] of now) used += seconds - (before.get(pid) ?? 0);
    if (used <= 0.025) return;
    before = now;
  }
}
// What kind of process of the browser `pid` is: chromium's --type (with its utility's
// sub-type, such as the network service; none for its main process), firefox's kind of child
// process, else the program's name.
function kindOf(pid) {
  try {
    // (chromium's processes rewrite their command line into one string)
    const args = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split(/[\0 ]/);
    const flag = (name) => args.find((a) => a.startsWith(`--${name}=`))?.split('=')[1];
    const type = flag('type');
    if (type === 'utility') return `utility: ${flag('utility-sub-type') ?? '?'}`;
    if (type) return type;
    // firefox's child processes name their kind last (tab, socket, rdd, ...)
    if (args.includes('-contentproc')) return `${path.basename(args[0])}: ${args.filter(Boolean).at(-1)}`;
    return path.basename(args[0]);
  } catch {
    return 'gone';
  }
}
// What the browser's processes and their threads have used so far, for cpuSince.
function cpuNow(host) {
  const used = browserCpu(host);
  return { used, threads: new Map([...used.keys()].map((pid) => [pid, threadsOf(pid)])) };
}
// What the browser's processes have used since `before` (from cpuNow), in ms: in all, by kind of
// process (marked "(new)" when it started meanwhile), and by kind of process and name of thread (a
// process that ended meanwhile is left out: the one a closed page had).
function cpuSince(before, host) {
  let total = 0;
  const kinds = new Map();
  const threads = new Map();
  const add = (map, key, ms) => map.set(key, (map.get(key) ?? 0) + ms);
  for (const [pid, seconds] of browserCpu(host)) {
    const used = (seconds - (before.used.get(pid) ?? 0)) * 1000;
    total += used;
    if (used <= 0) continue;
    const now = threadsOf(pid);
    // chromium's renderer that runs the game's worker is the page's; another one (the blank
    // page's, or the one chromium keeps ready for the next tab) works beside it
    let kind = kindOf(pid);
    if (kind === 'renderer') kind += now.has('DedicatedWorker') ? ', the page\'s' : ', another';
    if (!before.used.has(pid)) kind += ' (new)';
    add(kinds, kind, used);
    const earlier = before.threads.get(pid) ?? new Map();
    for (const [name, s] of now) {
      const ms = (s - (earlier.get(name) ?? 0)) * 1000;
      if (ms > 0) add(threads, `${kind}: ${name}`, ms);
    }
  }
  return { total, kinds, threads };
}

// The steps of one start, in milliseconds from navigation, from what the page recorded
// (vorankaFigures.startup()), by name. A second visit's worker reads the files from the site's
// cache, not through fetches: their fetches' steps are missing there ('-').
function steps({ page, worker, fetched }) {
  const of = (test) => fetched.filter(([name]) => test(new URL(name).pathname));
  const first = (entries, i) => Math.min(...entries.map((e) => e[i]));
  const last = (entries, i) => Math.max(...entries.map((e) => e[i]));
  const html = of((p) => p.endsWith('/') || p.endsWith('/index.html'));
  const wasm = of((p) => p.endsWith('/voranka.wasm'));
  const files = of((p) => /\/(obr|fonts)\//.test(p));
  return new Map([
    ['the page arrived', last(html, 3)],
    ['the worker is made', page.made],
    ['the page\'s script runs', page.page],
    ['worker.js runs', worker.worker],
    ['the module\'s loader has run', worker.loader],
    ['voranka.wasm: first byte', wasm.length ? last(wasm, 2) : NaN],
    ['voranka.wasm: last byte', wasm.length ? last(wasm, 3) : NaN],
    ['voranka.wasm compiled', worker.compiled],
    ['the module started', worker.module],
    ['the game made (the page\'s first messages handled)', worker.built],
    ['the module warmed up', worker.warm],
    ['pictures and font: first asked for', files.length ? first(files, 1) : NaN],
    ['pictures and font: last byte', files.length ? last(files, 3) : NaN],
    ['pictures and font: the last one read', worker.read],
    ['pictures and font in the module\'s files', worker.files],
    ['ImageBitmap probe done', worker.bitmaps],
    ['first tick begins (loads the catalogue)', worker.tick],
    ['first tick ends', worker.ticked],
    ['first frame posted', worker.posted],
    ['first frame reaches the page', page.tick],
    ['canvas placed', page.placed],
    ['first frame on the canvas', page.drawn],
  ]);
}

// The phases of a start: how long each took, between two of its steps.
const PHASES = [
  ['navigation to the page', null, 'the page arrived'],
  ['the worker starts (script fetched and run)', 'the worker is made', 'worker.js runs'],
  ['the module: fetched, compiled, started', 'worker.js runs', 'the module started'],
  ['making the game (its frames written the first time)', 'the module started', 'the game made (the page\'s first messages handled)'],
  ['pictures and font: first asked for to last byte', 'pictures and font: first asked for', 'pictures and font: last byte'],
  ['pictures and font: last byte to the module\'s files', 'pictures and font: last byte', 'pictures and font in the module\'s files'],
  ['pictures and font: asked for to all read', 'worker.js runs', 'pictures and font: the last one read'],
  ['the first tick (checks the pictures, draws the menu)', 'first tick begins (loads the catalogue)', 'first tick ends'],
  ['the first frame to the page and drawn', 'first tick ends', 'first frame on the canvas'],
];
const DRAWN = 'first frame on the canvas';

// One first visit and one second visit of the site on `server`; adds their steps and CPU to
// `into` ({ first, second, bytes }).
async function visitTwice(browser, server, into) {
  // A start's steps, and the browser's CPU ms from navigation to the first frame.
  const measure = async (visit, cpu) => {
    await lib.firstFrame(visit);
    const { total, kinds, threads } = cpuSince(cpu, server.pid);
    return { steps: steps(await visit.evaluate(() => vorankaFigures.startup())), cpu: total, kinds, threads };
  };
  // A fresh visitor, whose window has settled before the address is opened: the browser's own
  // start is not the page's.
  const visit = await browser.visit('about:blank');
  try {
    await settle(server.pid);
    const logged = server.log.length;
    let cpu = cpuNow(server.pid);
    await visit.goto(server.url);
    into.first.push(await measure(visit, cpu));
    // The service worker has kept the site once it is ready; every byte of the visit by then.
    await visit.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await lib.sleep(300);
    into.bytes.push(server.log.slice(logged).reduce((sum, [, n]) => sum + n, 0));
    // The page closed and the site opened again.
    await visit.nextPage();
    await settle(server.pid);
    cpu = cpuNow(server.pid);
    await visit.goto(server.url);
    into.second.push(await measure(visit, cpu));
  } finally {
    await visit.close().catch(() => {});
  }
}

// The yardstick under a first visit: how long a light page of the same host (the licences, which
// runs no script of its own) takes to fetch the files the first tick reads, all at once and past
// the browser's cache, from the first request to the last byte read. On a slow machine each
// request costs the browser milliseconds of work, whatever its size.
async function filesAlone(browser, server, site, into) {
  const names = ['obr', 'fonts'].flatMap((folder) => readdirSync(path.join(site, folder)).map((name) => `${folder}/${name}`));
  const visit = await browser.visit('about:blank');
  try {
    await settle(server.pid);
    await visit.goto(server.url + 'licencie.html');
    into.alone.push(await visit.evaluate((names) => {
      const start = performance.now();
      return Promise.all(names.map((name) => fetch(name, { cache: 'no-store' }).then((r) => r.arrayBuffer())))
        .then(() => performance.now() - start);
    }, names));
  } finally {
    await visit.close().catch(() => {});
  }
}

const servers = [];
const results = []; // [label, { first, second, bytes, alone }]
let failed = false;
try {
  for (const site of sites) servers.push(await lib.serve(site));
  for (const engine of ENGINES) {
    const into = sites.map(() => ({ first: [], second: [], bytes: [], alone: [] }));
    try {
      const browser = engine === 'chromium' ? await lib.launchBareChromium() : await lib.launch(engine.replace(/\+playwright$/, ''));
      try {
        for (let run = 0; run < RUNS; run++)
          for (const [i, server] of servers.entries()) {
            await visitTwice(browser, server, into[i]);
            await filesAlone(browser, server, sites[i], into[i]);
          }
      } finally {
        await browser.close();
      }
      for (const [i, site] of sites.entries())
        results.push([sites.length > 1 ? `${engine}, ${path.relative(process.cwd(), site) || site}` : engine, into[i]]);
    } catch (error) {
      console.log(`${engine}: the game did not start: ${error.message}`);
      failed = true;
    }
  }
} finally {
  for (const server of servers) await server.stop();
}

const pad = (value, width) => String(Number.isFinite(value) ? value.toFixed(0) : '-').padStart(width);
const drawn = (runs) => runs.map((run) => run.steps.get(DRAWN));
for (const [engine, { first, second, bytes, alone }] of results) {
  console.log(`\n${engine}: medians of ${RUNS} runs, ms from navigation (first visit | second visit, by the service worker)`);
  for (const name of first[0].steps.keys()) {
    const at = (runs) => median(runs.map((run) => run.steps.get(name)));
    console.log(`  ${name.padEnd(50)}${pad(at(first), 6)} |${pad(at(second), 6)}`);
  }
  console.log(`${engine}: the phases, medians of each run's ms`);
  for (const [name, from, to] of PHASES) {
    const took = (runs) => median(runs.map((run) => run.steps.get(to) - (from ? run.steps.get(from) : 0)));
    console.log(`  ${name.padEnd(50)}${pad(took(first), 6)} |${pad(took(second), 6)}`);
  }
  const cpu = (runs) => median(runs.map((run) => run.cpu));
  console.log(`  the browser's CPU, navigation to the first frame ${pad(cpu(first), 6)} |${pad(cpu(second), 6)}`);
  // by kind of process, and then by thread, the threads that took 20 ms or more
  for (const key of ['kinds', 'threads']) {
    const names = new Set([...first, ...second].flatMap((run) => [...run[key].keys()]));
    const of = (runs, name) => median(runs.map((run) => run[key].get(name) ?? 0));
    for (const name of [...names].sort((a, b) => of(first, b) - of(first, a)))
      if (key === 'kinds' || Math.max(of(first, name), of(second, name)) >= 20)
        console.log(`    ${name.padEnd(48)}${pad(of(first, name), 6)} |${pad(of(second, name), 6)}`);
    if (key === 'kinds') console.log('  by thread');
  }
  for (const [visit, runs] of [['first visit', first], ['second visit', second]])
    console.log(`  ${engine}, navigation to the first frame, ${visit}: median ${pad(median(drawn(runs)), 0)} ms ` +
      `(${drawn(runs).map((t) => pad(t, 0)).join(', ')})`);
  console.log(`  bytes of a first visit (gzip host, the service worker's copies included): median ${median(bytes)}`);
  console.log(`  the pictures and the font alone, fetched at once by a light page of the host: median ${pad(median(alone), 0)} ms ` +
    `(${alone.map((t) => pad(t, 0)).join(', ')})`);
  // Each first visit against the files alone in the same run, which met about the same load of
  // the machine.
  const ratios = drawn(first).map((t, run) => t / alone[run]);
  console.log(`  first visit / the files alone, run by run: median ${median(ratios).toFixed(2)} ` +
    `(${ratios.map((r) => r.toFixed(2)).join(', ')})`);
  if (LIMIT && !(Math.min(...drawn(first)) <= LIMIT)) {
    console.log(`  ${engine}: the first frame of every first visit came more than ${LIMIT} ms after navigation`);
    failed = true;
  }
}
if (results.length > 1) {
  const [label, base] = results[0];
  console.log(`\nnavigation to the first frame, medians in ms (first visit | second visit; times ${label}'s)`);
  for (const [engine, { first, second }] of results) {
    const [a, b] = [median(drawn(first)), median(drawn(second))];
    const times = (value, of) => (value / median(drawn(of))).toFixed(2);
    console.log(`  ${engine.padEnd(30)}${pad(a, 6)} |${pad(b, 6)}   (${times(a, base.first)} | ${times(b, base.second)})`);
  }
}
process.exit(failed ? 1 : 0);
