// Figures of the web version in headless chromium, printed one per line:
//   node measure.mjs SITE [DESKTOP_PID]
// bytes of a first visit from a gzip host, start to first frame on loopback, ticks per second and
// the time per tick while the sorting game plays, and the browser's CPU beside the desktop game's
// (DESKTOP_PID, playing at the same time) over the same seconds, then the browser's floor: its CPU
// for a canvas with one small change at the game's pace.
import { readFileSync } from 'node:fs';
import * as lib from './lib.mjs';

const [site, desktopPid] = process.argv.slice(2);
const SECONDS = 10;
const median = (list) => list.slice().sort((a, b) => a - b)[Math.floor(list.length / 2)];
const p95 = (list) => list.slice().sort((a, b) => a - b)[Math.floor(list.length * 0.95)];

// CPU seconds (user + system) of a process and all its descendants.
function cpuSeconds(root) {
  const { parent, seconds } = lib.processes();
  const inTree = (pid) => {
    for (let p = pid; p > 1; p = parent.get(p)) if (p === root) return true;
    return false;
  };
  let total = 0;
  for (const [pid, used] of seconds) if (inTree(pid)) total += used;
  return total;
}

const server = await lib.serve(site);
const browser = await lib.launch('chromium');
// The browser is this script's child that runs chromium; its renderers and helpers are its own.
const browserPid = [...lib.processes().parent].find(([pid, ppid]) => {
  try {
    return ppid === process.pid && readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('chromium');
  } catch {
    return false;
  }
})?.[0];
try {
  // A first visit: every byte the host sends, the service worker's copies included.
  const first = await browser.visit(server.url);
  await lib.firstFrame(first);
  const firstFrameMs = await first.evaluate(() => vorankaFigures.firstFrame);
  await first.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await lib.sleep(1000);
  const sent = server.log.reduce((sum, [, bytes]) => sum + bytes, 0);
  console.log(`first visit: ${sent} bytes in ${server.log.length} responses (gzip host)`);
  console.log(`start to first frame, first visit: ${firstFrameMs.toFixed(0)} ms`);
  await first.reload();
  await lib.firstFrame(first);
  const again = await first.evaluate(() => vorankaFigures.firstFrame);
  console.log(`start to first frame, second visit (service worker): ${again.toFixed(0)} ms`);
  await first.close();

  // The sorting game, playing by itself (items fall and are missed) for SECONDS seconds.
  const visit = await browser.visit(server.url);
  const { page } = visit;
  await lib.firstFrame(visit);
  await lib.click(visit, 500, 550 + lib.BAR);
  await lib.sleep(200);
  await lib.click(visit, 500, 720 + lib.BAR);
  await lib.sleep(200);
  await page.mouse.move(1000, 10);
  await page.evaluate(() => {
    vorankaFigures.tickMs.length = 0;
    vorankaFigures.wasmMs.length = 0;
    vorankaFigures.showMs.length = 0;
  });
  const ticks0 = await page.evaluate(() => vorankaFigures.ticks);
  const cpuBrowser0 = browserPid ? cpuSeconds(browserPid) : NaN;
  const cpuDesktop0 = desktopPid ? cpuSeconds(Number(desktopPid)) : NaN;
  const start = Date.now();
  await lib.sleep(SECONDS * 1000);
  const wall = (Date.now() - start) / 1000;
  const cpuBrowser = (browserPid ? cpuSeconds(browserPid) : NaN) - cpuBrowser0;
  const cpuDesktop = (desktopPid ? cpuSeconds(Number(desktopPid)) : NaN) - cpuDesktop0;
  const { ticks, tickMs, wasmMs, showMs } = await page.evaluate(() => vorankaFigures);
  console.log(`ticks per second, sorting game: ${((ticks - ticks0) / wall).toFixed(2)}`);
  console.log(`wasm time per tick (worker): median ${median(wasmMs).toFixed(2)} ms, p95 ${p95(wasmMs).toFixed(2)} ms`);
  console.log(`whole tick with the changed rectangles drawn or packed (worker): median ${median(tickMs).toFixed(2)} ms, ` +
    `p95 ${p95(tickMs).toFixed(2)} ms`);
  console.log(`putting a tick's rectangles on the canvas (page, where the worker cannot): median ${median(showMs).toFixed(2)} ms, ` +
    `p95 ${p95(showMs).toFixed(2)} ms`);
  console.log(`CPU over ${wall.toFixed(1)} s: browser ${((100 * cpuBrowser) / wall).toFixed(1)} %, ` +
    `desktop game ${((100 * cpuDesktop) / wall).toFixed(1)} % (of one core)`);
  await visit.close();

  // The browser's floor, in the same browser: a canvas of the frame's size with one small square
  // changed every 27 ms, and nothing else.
  const floor = await browser.visit('about:blank');
  await floor.page.setContent(`<body style="margin:0;background:#000"><canvas width="1022" height="760"></canvas><script>
    const context = document.querySelector('canvas').getContext('2d', { alpha: false });
    let n = 0;
    setInterval(() => { context.fillStyle = n++ % 2 ? '#fff' : '#888'; context.fillRect(500, 380, 16, 16); }, 27);
  </script></body>`);
  await lib.sleep(1000);
  const floor0 = browserPid ? cpuSeconds(browserPid) : NaN;
  const floorStart = Date.now();
  await lib.sleep(SECONDS * 1000);
  const floorWall = (Date.now() - floorStart) / 1000;
  const floorCpu = (browserPid ? cpuSeconds(browserPid) : NaN) - floor0;
  console.log(`CPU over ${floorWall.toFixed(1)} s, the browser's floor (a 16 x 16 change every 27 ms): ` +
    `${((100 * floorCpu) / floorWall).toFixed(1)} % (of one core)`);
  await floor.close();
} finally {
  await browser.close();
  await server.stop();
}
