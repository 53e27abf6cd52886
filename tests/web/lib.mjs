// Helpers for the browser tests: a loopback host for a site folder, and one small driver for each
// of the three browser engines, all with the same face, so that the suite is written once:
//   chromium  Debian's chromium, driven by playwright-core (and its DevTools protocol);
//   firefox   Debian's firefox-esr, driven by puppeteer-core over WebDriver BiDi;
//   webkit    Debian's WebKitGTK MiniBrowser through WebKitWebDriver (webdriverio, WebDriver
//             classic), on an Xvfb display of its own.
// None of them downloads a browser. Screenshots are decoded here, in the test's own process.
import { spawn, execFileSync } from 'node:child_process';
import { once } from 'node:events';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import pngjs from 'pngjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, '../..');

// A process's or thread's /proc stat file: its name, its parent, and the CPU seconds (user and
// system) it has used so far; null once it is gone.
export function stat(file) {
  try {
    const text = readFileSync(file, 'utf8');
    const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
    return {
      name: text.slice(text.indexOf('(') + 1, text.lastIndexOf(')')),
      parent: Number(fields[1]),
      seconds: (Number(fields[11]) + Number(fields[12])) / 100, // ticks of 10 ms
    };
  } catch {
    return null;
  }
}

// The machine's processes now: each one's parent, and the CPU seconds it has used so far, by
// process id.
export function processes() {
  const parent = new Map();
  const seconds = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const entry = stat(`/proc/${name}/stat`);
    if (!entry) continue;
    parent.set(Number(name), entry.parent);
    seconds.set(Number(name), entry.seconds);
  }
  return { parent, seconds };
}
export const BAR = 32; // the page's bar above the stage, in CSS pixels

export const ENGINE = process.env.VORANKA_ENGINE || 'chromium';

// What each engine's driver cannot do, by name: the tests that need it are skipped with the reason.
const CANNOT = {
  chromium: {},
  firefox: {
    pen: 'Firefox\'s WebDriver BiDi makes no pen input ("Unimplemented pointerMove for pointerType pen")',
    devtools: 'only chromium has the DevTools protocol (long tasks, the manifest as read, focus emulation, pixel ratio)',
    requests: 'the driver does not see the requests of the page\'s workers',
  },
  webkit: {
    touch: 'WebKitWebDriver\'s touch actions reach the page as a mouse',
    devtools: 'only chromium has the DevTools protocol (long tasks, the manifest as read, focus emulation, pixel ratio)',
    requests: 'WebDriver classic reports no requests',
  },
};

// Test options for a test that needs `what` of the driver: skipped, with the reason, where the
// engine's driver cannot do it.
export const needs = (...what) => {
  const reasons = what.map((w) => CANNOT[ENGINE][w]).filter(Boolean);
  return reasons.length ? { skip: `${ENGINE}: ${reasons.join('; ')}` } : {};
};
export const can = (what) => !CANNOT[ENGINE][what];

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls `probe` until it returns something truthy; returns that, or throws after `seconds`.
export async function poll(seconds, probe, what) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const result = await probe();
    if (result) return result;
    if (Date.now() > end) throw new Error(`timed out: ${what}`);
    await sleep(50);
  }
}

// A free port on loopback (for a driver that cannot pick its own).
async function freePort() {
  const probe = createServer().listen(0, '127.0.0.1');
  await once(probe, 'listening');
  const { port } = probe.address();
  probe.close();
  await once(probe, 'close');
  return port;
}

// Serves `root` on a free loopback port; resolves to { url, pid, log, down, up, stop }. `log` lists
// every response: [status, body bytes, path]. With maxAge (seconds) the browser may keep each file
// that long without asking the host again. down() takes the host off the network (the browser's
// requests fail as they do offline) and up() brings it back at the same address.
export async function serve(root, { maxAge = 0 } = {}) {
  const options = ['--log', ...(maxAge ? [`--max-age=${maxAge}`] : [])];
  const log = [];
  let server = null;
  let url = null;
  const start = async (port) => {
    server = spawn('node', [path.join(repo, 'tools/serve.mjs'), root, String(port), ...options], {
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    let buffered = '';
    let first = true;
    await new Promise((resolve, reject) => {
      server.stdout.on('data', (chunk) => {
        buffered += chunk;
        let end;
        while ((end = buffered.indexOf('\n')) >= 0) {
          const line = buffered.slice(0, end);
          buffered = buffered.slice(end + 1);
          if (first) {
            first = false;
            url = line.trim();
            resolve();
          } else log.push(JSON.parse(line));
        }
      });
      server.on('exit', (code) => reject(new Error(`the server ended with ${code}`)));
    });
  };
  const stop = async () => {
    if (!server) return;
    const ending = once(server, 'exit').catch(() => {});
    server.kill();
    await ending;
    server = null;
  };
  await start(0);
  return {
    get url() {
      return url;
    },
    get pid() {
      return server?.pid;
    },
    log,
    down: stop,
    up: () => start(new URL(url).port),
    stop,
  };
}

// An image of RGBA bytes: { width, height, data, at(x, y) -> 'RRGGBB' }.
function image(width, height, data) {
  const at = (x, y) => {
    const i = (y * width + x) * 4;
    return [data[i], data[i + 1], data[i + 2]]
      .map((v) => v.toString(16).padStart(2, '0'))
      .join('')
      .toUpperCase();
  };
  return { width, height, data, at };
}

// A PNG, decoded.
export function decode(buffer) {
  const png = pngjs.PNG.sync.read(buffer);
  return image(png.width, png.height, png.data);
}

export const readPng = (file) => decode(readFileSync(file));

// The part (x, y, w, h) of an image.
function crop(whole, x, y, w, h) {
  const data = Buffer.alloc(w * h * 4);
  for (let row = 0; row < h; row++) {
    const from = ((y + row) * whole.width + x) * 4;
    whole.data.copy(data, row * w * 4, from, from + w * 4);
  }
  return image(w, h, data);
}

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

// Fixture picture k's flat colour, from the window tests' tool.
export function fixtureColours(tool) {
  const colours = [];
  for (let k = 0; k < 35; k++) colours.push(execFileSync(tool, ['colour', String(k)]).toString().trim().toUpperCase());
  return colours;
}

// ---- The drivers. Each browser has visit(url, options) -> a visit, and close(). A visit is one
// fresh visitor (own cache, own service workers) in a window of the given size with:
//   evaluate(fn, arg)        runs fn in the page (it may return a promise) and returns its result
//   shot()                   the canvas as shown, decoded
//   mouse.move(x, y), mouse.down(button), mouse.up(button)   button: 'left' or 'right'
//   finger(id) -> { down(x, y), move(x, y), up() }, tap(x, y)   touch, as a touch screen sends it
//   pen.tap(x, y)            a pen's quick tap
//   key(name)                'Tab' or 'Enter'
//   goto(url), reload(), nextPage()   nextPage: the page closed and another opened, same visitor
//   errors                   the page's uncaught errors, where the driver reports them
//   close()
// A tap sends its press and release at once, about a millisecond apart in the page: far quicker
// than a tick. Positions are CSS pixels of the window.

// Options: width, height (the window's inner size), touch (chromium: a touch screen), scale (the
// device pixel ratio, chromium), countTones (window.tones counts the tones the page starts),
// requests (an array: the address of every request the visitor makes is added to it).
// The browser's own option: autoplay false (chromium) leaves sound to wait for a press, as a
// visitor's browser does.
export async function launch(engine = ENGINE, { autoplay = true } = {}) {
  if (engine === 'chromium') return launchChromium(autoplay);
  if (engine === 'firefox') return launchFirefox();
  if (engine === 'webkit') return launchWebkit();
  throw new Error(`no driver for ${engine}`);
}

const COUNT_TONES = () => {
  window.tones = 0;
  const start = OscillatorNode.prototype.start;
  OscillatorNode.prototype.start = function (...args) {
    window.tones++;
    return start.apply(this, args);
  };
};

// WebDriver's key values.
// WebDriver's code points for the keys the tests press by name; any other key is its character.
const KEYS = { Tab: '\uE004', Enter: '\uE007', Shift: '\uE008', ArrowRight: '\uE014', ArrowLeft: '\uE012' };
const keyValue = (name) => KEYS[name] || name;

// Input through WebDriver actions (BiDi or classic: the same form), given a function that
// performs a list of action sources.
function actionInput(perform) {
  const pointer = (id, pointerType, actions) => perform([{ type: 'pointer', id, parameters: { pointerType }, actions }]);
  const to = (x, y) => ({ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' });
  const BUTTON = { left: 0, right: 2 };
  return {
    mouse: {
      move: (x, y) => pointer('mouse', 'mouse', [to(x, y)]),
      down: (button = 'left') => pointer('mouse', 'mouse', [{ type: 'pointerDown', button: BUTTON[button] }]),
      up: (button = 'left') => pointer('mouse', 'mouse', [{ type: 'pointerUp', button: BUTTON[button] }]),
    },
    finger: (id = 1) => ({
      down: (x, y) => pointer(`finger${id}`, 'touch', [to(x, y), { type: 'pointerDown', button: 0 }]),
      move: (x, y) => pointer(`finger${id}`, 'touch', [to(x, y)]),
      up: () => pointer(`finger${id}`, 'touch', [{ type: 'pointerUp', button: 0 }]),
    }),
    tap: (x, y) => pointer('finger1', 'touch', [to(x, y), { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]),
    pen: {
      tap: (x, y) => pointer('pen', 'pen', [to(x, y), { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]),
    },
    // Keys by name, one after the other in one go, with Shift held for "Shift+NAME".
    keys(...names) {
      const actions = names.flatMap((name) => {
        const keys = name.split('+').map(keyValue);
        return [...keys.map((value) => ({ type: 'keyDown', value })), ...keys.reverse().map((value) => ({ type: 'keyUp', value }))];
      });
      return perform([{ type: 'key', id: 'keyboard', actions }]);
    },
    key(name) {
      return this.keys(name);
    },
  };
}

// Debian's chromium, and the switches both of its drivers give it: no sandbox (these machines run
// as root), and sound without a press, as in the other engines.
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const CHROMIUM_SWITCHES = ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'];

async function launchChromium(autoplay) {
  const { chromium } = await import('playwright-core');
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    args: autoplay ? CHROMIUM_SWITCHES : CHROMIUM_SWITCHES.filter((s) => !s.startsWith('--autoplay-policy')),
  });
  return {
    async visit(url, { width = 1022, height = 760 + BAR, touch = false, scale = 1, countTones = false, requests = null } = {}) {
      const context = await browser.newContext({ viewport: { width, height }, hasTouch: touch, deviceScaleFactor: scale });
      if (requests) context.on('request', (request) => requests.push(request.url()));
      if (countTones) await context.addInitScript(COUNT_TONES);
      let page = await context.newPage();
      const errors = [];
      const watch = (p) => p.on('pageerror', (error) => errors.push(error.message));
      watch(page);
      await page.goto(url);
      // One DevTools session for the page's input, so that a press and its release, sent at once,
      // come in order.
      let session = null;
      const cdp = () => (session ??= context.newCDPSession(page));
      const touchSend = async (type, points) =>
        (await cdp()).send('Input.dispatchTouchEvent', { type, touchPoints: points });
      const down = new Map(); // finger id -> its point
      const fingerPoints = () => [...down.entries()].map(([id, p]) => ({ ...p, id }));
      return {
        engine: 'chromium',
        errors,
        get page() {
          return page;
        },
        context,
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        shot: async () => decode(await page.locator('#frame').screenshot()),
        mouse: {
          move: (x, y) => page.mouse.move(x, y),
          down: (button = 'left') => page.mouse.down({ button }),
          up: (button = 'left') => page.mouse.up({ button }),
        },
        finger: (id = 1) => ({
          down: (x, y) => {
            down.set(id, { x, y });
            return touchSend('touchStart', fingerPoints());
          },
          move: (x, y) => {
            down.set(id, { x, y });
            return touchSend('touchMove', fingerPoints());
          },
          // The protocol's end of a touch names the finger lifted while others stay down.
          up: () => {
            const lifted = { ...down.get(id), id };
            down.delete(id);
            return touchSend('touchEnd', down.size ? [lifted] : []);
          },
        }),
        tap: (x, y) => Promise.all([touchSend('touchStart', [{ x, y }]), touchSend('touchEnd', [])]),
        pen: {
          tap: (x, y) => {
            const send = async (type) =>
              (await cdp()).send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1, pointerType: 'pen' });
            return Promise.all([send('mousePressed'), send('mouseReleased')]);
          },
        },
        key: (name) => page.keyboard.press(name),
        async keys(...names) {
          for (const name of names) await page.keyboard.press(name);
        },
        goto: (address) => page.goto(address),
        reload: () => page.reload(),
        async nextPage() {
          const next = await context.newPage();
          await page.close();
          page = next;
          session = null;
          watch(page);
        },
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

// Debian's chromium driven through its DevTools pipe with nothing but a session on each page (for
// its size, its address and what the page's script answers): no domain of the protocol enabled,
// no worker paused until a driver has attached to it, no request reported. For measuring the
// page's start as a visitor's browser runs it: Playwright's watching of every request and worker
// makes a first visit a quarter slower on these machines. Visits have the face of the others'
// (goto, evaluate, nextPage, close), without input.
export async function launchBareChromium() {
  const profile = mkdtempSync(path.join(os.tmpdir(), 'voranka-chromium-'));
  // Playwright's switches for a headless chromium without background work, but its extension's.
  const switches = [...CHROMIUM_SWITCHES, '--headless', '--remote-debugging-pipe', '--no-startup-window', `--user-data-dir=${profile}`,
    '--no-first-run', '--no-default-browser-check', '--disable-field-trial-config', '--disable-background-networking',
    '--disable-background-timer-throttling', '--disable-backgrounding-occluded-windows', '--disable-back-forward-cache',
    '--disable-breakpad', '--disable-client-side-phishing-detection', '--disable-component-extensions-with-background-pages',
    '--disable-component-update', '--disable-default-apps', '--disable-dev-shm-usage', '--disable-extensions',
    '--disable-features=AvoidUnnecessaryBeforeUnloadCheckSync,BoundaryEventDispatchTracksNodeRemoval,' +
      'DestroyProfileOnBrowserClose,DialMediaRouteProvider,GlobalMediaControls,HttpsUpgrades,LensOverlay,MediaRouter,' +
      'PaintHolding,ThirdPartyStoragePartitioning,Translate,AutoDeElevate,RenderDocument,OptimizationHints',
    '--allow-pre-commit-input', '--disable-hang-monitor', '--disable-ipc-flooding-protection', '--disable-popup-blocking',
    '--disable-prompt-on-repost', '--disable-renderer-backgrounding', '--force-color-profile=srgb', '--metrics-recording-only',
    '--password-store=basic', '--use-mock-keychain', '--no-service-autorun', '--disable-search-engine-choice-screen',
    '--disable-infobars', '--disable-sync', '--enable-unsafe-swiftshader', '--hide-scrollbars', '--mute-audio'];
  const chromium = spawn(CHROMIUM, switches, {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'],
  });
  // The protocol's messages, each ended by a NUL, in on fd 4 and out on fd 3.
  const waiting = new Map();
  let last = 0;
  let buffered = '';
  chromium.stdio[4].setEncoding('utf8');
  chromium.stdio[4].on('data', (chunk) => {
    buffered += chunk;
    let end;
    while ((end = buffered.indexOf('\0')) >= 0) {
      const message = JSON.parse(buffered.slice(0, end));
      buffered = buffered.slice(end + 1);
      const answer = waiting.get(message.id);
      if (!answer) continue;
      waiting.delete(message.id);
      if (message.error) answer.reject(new Error(`${answer.method}: ${message.error.message}`));
      else answer.resolve(message.result);
    }
  });
  const gone = new Promise((resolve) => chromium.on('exit', resolve));
  gone.then(() => {
    for (const answer of waiting.values()) answer.reject(new Error(`chromium ended during ${answer.method}`));
  });
  const send = (method, params = {}, sessionId = undefined) =>
    new Promise((resolve, reject) => {
      waiting.set(++last, { resolve, reject, method });
      chromium.stdio[3].write(JSON.stringify({ id: last, method, params, sessionId }) + '\0');
    });
  await send('Browser.getVersion');
  return {
    async visit(url, { width = 1022, height = 760 + BAR } = {}) {
      const { browserContextId } = await send('Target.createBrowserContext');
      const open = async () => {
        const { targetId } = await send('Target.createTarget', { url: 'about:blank', browserContextId });
        const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
        await send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: false }, sessionId);
        return { targetId, sessionId };
      };
      let page = await open();
      const goto = (address) => send('Page.navigate', { url: address }, page.sessionId);
      await goto(url);
      return {
        engine: 'chromium',
        goto,
        // The page's answer to fn(arg), awaited, as JSON. Asked again when the page's script went
        // away under the question (a navigation that was just committing).
        async evaluate(fn, arg) {
          const expression = `(${fn})(${arg === undefined ? '' : JSON.stringify(arg)})`;
          const ask = () => send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true }, page.sessionId);
          const answer = await ask().catch(async (error) => {
            if (!/context/i.test(error.message)) throw error;
            await sleep(50);
            return ask();
          });
          if (answer.exceptionDetails)
            throw new Error(answer.exceptionDetails.exception?.description ?? answer.exceptionDetails.text);
          return answer.result.value;
        },
        async nextPage() {
          const next = await open();
          await send('Target.closeTarget', { targetId: page.targetId });
          page = next;
        },
        close: () => send('Target.disposeBrowserContext', { browserContextId }),
      };
    },
    async close() {
      await send('Browser.close').catch(() => {});
      await Promise.race([gone, sleep(5000)]);
      chromium.kill();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

async function launchFirefox() {
  const { default: puppeteer } = await import('puppeteer-core');
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
    headless: true,
    // Not told of every request: no test reads them here (the driver does not see the workers'),
    // and reporting them took Firefox's main process twice the time during a start, which made a
    // first visit a quarter to a half slower.
    networkEnabled: false,
    // Sound may start without a press, as in the other engines' tests; on a machine without a
    // sound device, Firefox's stand-in for one lets WebAudio run.
    extraPrefsFirefox: {
      'media.autoplay.default': 0,
      'media.autoplay.blocking_policy': 0,
      'media.cubeb.force_mock_context': true,
    },
  });
  return {
    async visit(url, { width = 1022, height = 760 + BAR, countTones = false } = {}) {
      const context = await browser.createBrowserContext();
      let page = await context.newPage();
      const errors = [];
      const prepare = async (p) => {
        p.on('pageerror', (error) => errors.push(error.message));
        await p.setViewport({ width, height });
        if (countTones) await p.evaluateOnNewDocument(COUNT_TONES);
      };
      await prepare(page);
      await page.goto(url);
      const input = actionInput((sources) => page.mainFrame().browsingContext.performActions(sources));
      return {
        engine: 'firefox',
        errors,
        get page() {
          return page;
        },
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        shot: async () => decode(Buffer.from(await (await page.$('#frame')).screenshot())),
        ...input,
        goto: (address) => page.goto(address),
        reload: () => page.reload(),
        async nextPage() {
          const next = await context.newPage();
          await page.close();
          page = next;
          await prepare(page);
        },
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

// WebKitGTK's MiniBrowser through WebKitWebDriver, on a private Xvfb display. Each visit is a
// session of its own: a fresh MiniBrowser with its own data.
async function launchWebkit() {
  const { remote } = await import('webdriverio');
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1200x24', '-nolisten', 'tcp', '-noreset'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  const display = await new Promise((resolve, reject) => {
    xvfb.stdio[3].once('data', (data) => resolve(String(data).trim()));
    xvfb.once('exit', (code) => reject(new Error(`Xvfb ended with ${code}`)));
  });
  // With no window manager the focus follows the pointer: it rests where every window lies (and
  // stays there: the server does not reset when its last client leaves).
  execFileSync('xdotool', ['mousemove', '1', '1'], { env: { ...process.env, DISPLAY: `:${display}` } });
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
    env: { ...process.env, DISPLAY: `:${display}` },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  driver.stderr.on('data', () => {}); // its warnings about the session bus
  // Nothing is left behind, also when the test is stopped (MiniBrowser ends with its display).
  const stop = () => {
    driver.kill();
    xvfb.kill();
  };
  process.once('exit', stop);
  for (const signal of ['SIGINT', 'SIGTERM'])
    process.once(signal, () => {
      stop();
      process.exit(128 + (signal === 'SIGINT' ? 2 : 15));
    });
  const session = () =>
    remote({
      hostname: '127.0.0.1',
      port,
      logLevel: 'error',
      connectionRetryCount: 10,
      capabilities: {
        'wdio:enforceWebDriverClassic': true,
        'webkitgtk:browserOptions': {
          binary: '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
          args: ['--automation'],
        },
      },
    });
  return {
    async visit(url, { width = 1022, height = 760 + BAR, countTones = false } = {}) {
      const b = await session();
      // The window's inner size, whatever its frame takes.
      await b.setWindowSize(width, height);
      for (let i = 0; i < 3; i++) {
        const [w, h] = await b.execute(() => [innerWidth, innerHeight]);
        if (w === width && h === height) break;
        const { width: outerW, height: outerH } = await b.getWindowSize();
        await b.setWindowSize(outerW + width - w, outerH + height - h);
      }
      await b.url(url);
      // No script runs before the page's own here: the counter goes in at once.
      if (countTones) await b.execute(COUNT_TONES);
      const input = actionInput((sources) => b.performActions(sources));
      return {
        engine: 'webkit',
        errors: [],
        evaluate: (fn, arg) => b.execute(fn, arg),
        // The driver's own picture of an element leaves out its rows below the window's height
        // less the element's top: the window's picture is cut instead.
        shot: async () => {
          const box = await b.execute(() => {
            const r = document.getElementById('frame').getBoundingClientRect();
            return [r.x, r.y, r.width, r.height].map((v) => Math.round(v * devicePixelRatio));
          });
          return crop(decode(Buffer.from(await b.takeScreenshot(), 'base64')), ...box);
        },
        ...input,
        goto: (address) => b.url(address),
        reload: () => b.refresh(),
        async nextPage() {
          const { handle } = await b.createWindow('tab');
          await b.closeWindow();
          await b.switchToWindow(handle);
        },
        close: () => b.deleteSession(),
      };
    },
    async close() {
      const ended = Promise.all([once(driver, 'exit'), once(xvfb, 'exit')]).catch(() => {});
      stop();
      await ended;
    },
  };
}

// One visitor of `browser`, who leaves again whatever the test's outcome.
export async function visiting(browser, url, options, body) {
  const visit = await browser.visit(url, options);
  try {
    return await body(visit);
  } finally {
    await visit.close().catch(() => {});
  }
}

// ---- What the page tells its tests (page.js: window.vorankaFigures).

export const firstFrame = (visit, timeout = 15) =>
  poll(timeout, () => visit.evaluate(() => !!window.vorankaFigures && window.vorankaFigures.firstFrame !== null), 'the first frame');

// How many pixels of the frame on the screen differ from `image`, once none does or after three
// seconds. A frame the worker draws on the canvas reaches the screen with the browser's next
// rendering, which may come after the page has heard of it (WebKit's, by a few frames).
export async function differingShown(visit, image) {
  const end = Date.now() + 3000;
  for (;;) {
    const count = differing(await visit.shot(), image);
    if (count === 0 || Date.now() > end) return count;
    await sleep(50);
  }
}

// [MouseX, MouseY, MousePressed, ScreenState], as the game in the worker has them.
export const latch = (visit) => visit.evaluate(() => window.vorankaFigures.latch());

// How many pixels of the canvas differ from the frame the core painted last.
export const unshown = (visit) => visit.evaluate(() => window.vorankaFigures.unshown());

// A click as a hand makes it: held until the game has ticked with the button down (two ticks
// have begun since the press, by the page's record), or for a second where no tick comes.
export async function click(visit, x, y, button = 'left') {
  await visit.mouse.move(x, y);
  const ticks = await visit.evaluate(() => vorankaFigures.ticks);
  await visit.mouse.down(button);
  await sleep(60);
  await poll(1, async () => (await visit.evaluate(() => vorankaFigures.ticks)) >= ticks + 2, 'two ticks').catch(() => {});
  await visit.mouse.up(button);
}
