// Helpers for the browser tests: a loopback host for a site folder, Debian's chromium driven by
// playwright-core, screenshots of the game's canvas and touch input through the DevTools protocol.
import { spawn, execFileSync } from 'node:child_process';
import { once } from 'node:events';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import pngjs from 'pngjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, '../..');
export const BAR = 32; // the page's bar above the stage, in CSS pixels

// Serves `root` on a free loopback port; resolves to { url, log, stop }. `log` lists every
// response: [status, body bytes, path]. With maxAge (seconds) the browser may keep each file that
// long without asking the host again.
export async function serve(root, { maxAge = 0 } = {}) {
  const options = ['--log', ...(maxAge ? [`--max-age=${maxAge}`] : [])];
  const server = spawn('node', [path.join(repo, 'tools/serve.mjs'), root, '0', ...options], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const log = [];
  let url = null;
  let buffered = '';
  const ready = new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      buffered += chunk;
      let end;
      while ((end = buffered.indexOf('\n')) >= 0) {
        const line = buffered.slice(0, end);
        buffered = buffered.slice(end + 1);
        if (!url) {
          url = line.trim();
          resolve();
        } else log.push(JSON.parse(line));
      }
    });
    server.on('exit', (code) => reject(new Error(`the server ended with ${code}`)));
  });
  await ready;
  return {
    url,
    log,
    stop: async () => {
      server.kill();
      await once(server, 'exit').catch(() => {});
    },
  };
}

export function launch() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
  });
}

// A fresh visitor (own cache, own service workers) with the given window size.
// With countTones, window.tones counts the tones the page starts; with requests (an array), the
// address of every request the visitor makes is added to it, from the first.
export async function visit(browser, url,
                            { width = 1022, height = 760 + BAR, touch = false, countTones = false, requests = null } = {}) {
  const context = await browser.newContext({ viewport: { width, height }, hasTouch: touch });
  if (requests) context.on('request', (request) => requests.push(request.url()));
  if (countTones)
    await context.addInitScript(() => {
      window.tones = 0;
      const start = OscillatorNode.prototype.start;
      OscillatorNode.prototype.start = function (...args) {
        window.tones++;
        return start.apply(this, args);
      };
    });
  const page = await context.newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await page.goto(url);
  return { context, page };
}

export const firstFrame = (page, timeout = 15000) =>
  page.waitForFunction(() => window.vorankaFigures && window.vorankaFigures.firstFrame !== null, null, {
    timeout,
  });

// [MouseX, MouseY, MousePressed, ScreenState], as the game in the worker has them.
export const latch = (page) => page.evaluate(() => window.vorankaFigures.latch());

// How many pixels of the canvas differ from the frame the core painted last.
export const unshown = (page) => page.evaluate(() => window.vorankaFigures.unshown());

// The canvas as shown, decoded: { width, height, at(x, y) -> 'RRGGBB' }.
export async function shot(page) {
  return decode(await page.locator('#frame').screenshot());
}

export function decode(buffer) {
  const png = pngjs.PNG.sync.read(buffer);
  const at = (x, y) => {
    const i = (y * png.width + x) * 4;
    return [png.data[i], png.data[i + 1], png.data[i + 2]]
      .map((v) => v.toString(16).padStart(2, '0'))
      .join('')
      .toUpperCase();
  };
  return { width: png.width, height: png.height, data: png.data, at };
}

export const readPng = (file) => decode(readFileSync(file));

// How many pixels of two images of the same size differ.
export function differing(a, b) {
  if (a.width !== b.width || a.height !== b.height) return Infinity;
  let count = 0;
  for (let i = 0; i < a.data.length; i += 4)
    if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] || a.data[i + 2] !== b.data[i + 2])
      count++;
  return count;
}

export function countColour(image, x, y, w, h, colour) {
  let n = 0;
  for (let j = y; j < y + h; j++) for (let i = x; i < x + w; i++) if (image.at(i, j) === colour) n++;
  return n;
}

// Polls `probe` until it returns something truthy; returns that, or throws after `seconds`.
export async function poll(seconds, probe, what) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const result = await probe();
    if (result) return result;
    if (Date.now() > end) throw new Error(`timed out: ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Touch input as a touch screen sends it, through the DevTools protocol.
export async function fingers(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  return {
    down: (x, y) => send('touchStart', [{ x, y }]),
    move: (x, y) => send('touchMove', [{ x, y }]),
    up: () => send('touchEnd', []),
    // A tap far shorter than a tick: both sent at once, about a millisecond apart in the page.
    tap: (x, y) => Promise.all([send('touchStart', [{ x, y }]), send('touchEnd', [])]),
  };
}

// A pen on the screen, through the DevTools protocol: a mouse event with the pen's pointer type.
export async function pen(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, x, y) =>
    cdp.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1, pointerType: 'pen' });
  return {
    // A tap far shorter than a tick, as fingers(page).tap.
    tap: (x, y) => Promise.all([send('mousePressed', x, y), send('mouseReleased', x, y)]),
  };
}

// Fixture picture k's flat colour, from the window tests' tool.
export function fixtureColours(tool) {
  const colours = [];
  for (let k = 0; k < 35; k++) colours.push(execFileSync(tool, ['colour', String(k)]).toString().trim().toUpperCase());
  return colours;
}
