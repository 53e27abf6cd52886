// The web version in Debian's headless chromium, against the built site on a loopback host:
//   node --test site.test.mjs   (VORANKA_SITE: the site folder; VORANKA_NATIVE: the desktop build)
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { once } from 'node:events';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import * as lib from './lib.mjs';

const { BAR, poll, sleep } = lib;
const site = path.resolve(process.env.VORANKA_SITE || path.join(lib.repo, 'build-web/site'));
const native = path.resolve(process.env.VORANKA_NATIVE || path.join(lib.repo, 'build'));

let work, browser, real, fixture, C;
const servers = [];

before(async () => {
  work = mkdtempSync(path.join(os.tmpdir(), 'voranka-web-'));
  // The desktop core's frames for the same pictures.
  execFileSync(path.join(native, 'voranka_screens'), [site, path.join(work, 'ref')], { stdio: 'ignore' });
  // A copy of the site on fixture pictures, each a flat colour, so one pixel tells what lies where.
  cpSync(site, path.join(work, 'fixture'), { recursive: true });
  const tool = path.join(native, 'tests/window/window_tool');
  execFileSync(tool, ['fixtures', path.join(work, 'fixture')]);
  C = lib.fixtureColours(tool);
  browser = await lib.launch();
  real = await lib.serve(site);
  fixture = await lib.serve(path.join(work, 'fixture'));
  servers.push(real, fixture);
});

after(async () => {
  await browser?.close();
  for (const server of servers) await server.stop();
  if (work) rmSync(work, { recursive: true, force: true });
});

const ref = (name) => lib.readPng(path.join(work, 'ref', name + '.png'));

test('the first frame is the menu, pixel for pixel the desktop core\'s; hover lights a button; a click opens the memory game', async () => {
  const { context, page } = await lib.visit(browser, real.url);
  await lib.firstFrame(page);
  assert.equal(lib.differing(await lib.shot(page), ref('00-menu')), 0, 'the first frame');
  await page.mouse.move(515, 345 + BAR);
  await poll(3, async () => lib.differing(await lib.shot(page), ref('01-menu-pexeso')) === 0, 'the lit button');
  // Held longer than a tick, as a hand would.
  await page.mouse.down();
  await sleep(60);
  await page.mouse.up();
  await poll(3, async () => (await lib.latch(page))[3] === 0, 'the memory game');
  assert.ok(lib.differing(await lib.shot(page), ref('01-menu-pexeso')) > 500000, 'the table replaced the menu');
  await context.close();
});

test('quick taps of a finger or a pen open the memory game and then two cards', async () => {
  for (const [kind, tool] of [['touch', lib.fingers], ['pen', lib.pen]]) {
    const { context, page } = await lib.visit(browser, fixture.url, { touch: kind === 'touch' });
    await lib.firstFrame(page);
    await page.evaluate(() => {
      window.kinds = new Set();
      addEventListener('pointerdown', (e) => kinds.add(e.pointerType));
    });
    const tip = await tool(page);
    await tip.tap(500, 300 + BAR);
    await poll(3, async () => (await lib.shot(page)).at(20, 20) === C[3], `${kind}: the memory table`);
    const image = await lib.shot(page);
    assert.deepEqual([image.at(98, 345), image.at(218, 345)], [C[18], C[18]], `${kind}: cards face down`);
    await tip.tap(98, 345 + BAR);
    await sleep(100);
    await tip.tap(218, 345 + BAR);
    const faces = C.slice(6, 18);
    await poll(3, async () => {
      const now = await lib.shot(page);
      return faces.includes(now.at(98, 345)) && faces.includes(now.at(218, 345));
    }, `${kind}: two open cards`);
    assert.deepEqual(await page.evaluate(() => [...kinds]), [kind], 'the pointers the page saw');
    await context.close();
  }
});

test('the left button captures: moves and the release outside the frame reach the game, other buttons do not', async () => {
  const { context, page } = await lib.visit(browser, fixture.url);
  await lib.firstFrame(page);
  const click = async (x, y) => {
    await page.mouse.move(x, y + BAR);
    await page.mouse.down();
    await sleep(60);
    await page.mouse.up();
  };
  await click(500, 550); // the sorting intro, which never clears a press
  await poll(3, async () => (await lib.latch(page))[3] === 1, 'the sorting intro');
  await page.mouse.move(600, 100 + BAR);
  await page.mouse.move(600, 10); // over the page's bar: no button held, not reported
  await sleep(60);
  assert.deepEqual((await lib.latch(page)).slice(0, 3), [600, 100, 0]);
  await page.mouse.move(600, 100 + BAR);
  await page.mouse.down();
  await page.mouse.move(600, 10); // captured: reported above the surface
  await sleep(60);
  assert.deepEqual((await lib.latch(page)).slice(0, 3), [600, 10 - BAR, 1]);
  await page.mouse.up();
  await sleep(60);
  assert.deepEqual((await lib.latch(page)).slice(0, 3), [600, 10 - BAR, 0], 'the release outside');
  await page.mouse.move(600, 100 + BAR);
  await page.mouse.down({ button: 'right' });
  await page.mouse.move(600, 10);
  await page.mouse.up({ button: 'right' });
  await sleep(60);
  assert.deepEqual((await lib.latch(page)).slice(0, 3), [600, 100, 1], 'the right button captured nothing');
  await context.close();
});

test('only the first finger counts', async () => {
  const { context, page } = await lib.visit(browser, fixture.url, { touch: true });
  await lib.firstFrame(page);
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const finger = await lib.fingers(page);
  await finger.tap(500, 550 + BAR); // the sorting intro, which never clears a press
  await poll(3, async () => (await lib.latch(page))[3] === 1, 'the sorting intro');
  const first = { x: 300, y: 200 + BAR, id: 1 };
  await touch('touchStart', [first]);
  await sleep(60);
  await touch('touchStart', [first, { x: 700, y: 300 + BAR, id: 2 }]);
  await touch('touchMove', [first, { x: 720, y: 320 + BAR, id: 2 }]);
  await touch('touchEnd', [{ x: 720, y: 320 + BAR, id: 2 }]); // the second finger lifted
  await sleep(60);
  assert.deepEqual((await lib.latch(page)).slice(0, 3), [300, 200, 1], 'the second finger moved or lifted the pointer');
  await touch('touchEnd', [first]);
  await sleep(60);
  assert.deepEqual((await lib.latch(page)).slice(0, 3), [300, 200, 0]);
  await context.close();
});

test('a sorting item falls at 36 to 37.04 px/s and a finger drags it into its container; a wrong drop beeps', async () => {
  const { context, page } = await lib.visit(browser, fixture.url, { touch: true, countTones: true });
  await lib.firstFrame(page);
  // Only the changed rectangles reach the canvas: at every look it must hold the whole frame the
  // core painted last, with nothing left behind by a falling or carried item or a hint.
  const allShown = async (what) => assert.equal(await lib.unshown(page), 0, `pixels not shown: ${what}`);
  const finger = await lib.fingers(page);
  const ground = C[20];
  await finger.tap(500, 550 + BAR);
  await poll(3, async () => (await lib.shot(page)).at(20, 20) === C[4], 'the sorting intro');
  await finger.tap(500, 720 + BAR);
  await poll(3, async () => (await lib.shot(page)).at(20, 20) === ground, 'the sorting game');
  const errorsBefore = lib.countColour(await lib.shot(page), 42, 42, 200, 34, '965032');
  assert.ok(errorsBefore > 0, 'the error line');

  // The first item comes in lane 2 (x 400 to 507) and falls one pixel a tick.
  const topRow = (image) => {
    for (let y = 0; y < 760; y++) if (image.at(460, y) !== ground) return y;
    return null;
  };
  // Times are the page's own clock, around the screenshot.
  const sample = async () => {
    const before = await page.evaluate(() => performance.now());
    const image = await lib.shot(page);
    const after = await page.evaluate(() => performance.now());
    return { t: (before + after) / 2, y: topRow(image), image };
  };
  await poll(10, async () => (topRow(await lib.shot(page)) ?? 0) > 20, 'an item falling in lane 2');
  for (let i = 0; i < 3; i++) {
    await sleep(100);
    await allShown('a falling item');
  }
  // Reading the whole canvas back holds the page's thread: the speed is measured with nothing
  // else asked of the page in between.
  const first = await sample();
  await sleep(5000);
  const second = await sample();
  // The machine itself now and then wakes a program late, by a few milliseconds up to a whole
  // second (a plain node timer loop here shows it too), and by the pacing rule a late tick is not
  // caught up; so the seconds between two screenshots say as much about the machine as about the
  // game. The speed is therefore the item's pixels a tick, from the two screenshots and the
  // page's record of when each tick began between them, times the ticks a second of the pace,
  // the typical interval between two ticks. A pace that is off (28 ms, or 33 ms on a display's
  // beat) moves the typical interval, and no tick may come early to catch up.
  const starts = (await page.evaluate(() => vorankaFigures.tickAt)).filter((t) => t > first.t && t <= second.t);
  const intervals = starts.slice(1).map((t, i) => t - starts[i]).sort((a, b) => a - b);
  const pace = intervals[Math.floor(intervals.length / 2)];
  const fell = second.y - first.y;
  const raw = (fell * 1000) / (second.t - first.t);
  const speed = ((fell / starts.length) * 1000) / pace;
  console.log(`fall speed: ${speed.toFixed(2)} px/s at a pace of ${pace.toFixed(1)} ms ` +
    `(${raw.toFixed(2)} px/s by the clock, ${fell} px in ${starts.length} ticks)`);
  // A screenshot shows the frame of a tick a little before or after the moment it is taken.
  assert.ok(Math.abs(fell - starts.length) <= 3, `${fell} px in ${starts.length} ticks`);
  assert.ok(intervals[0] >= 25.5, `a tick ${intervals[0].toFixed(1)} ms after the one before`);
  assert.ok(speed >= 36 && speed <= 37.04 * 1.01, `fell at ${speed.toFixed(2)} px/s`);

  const item = second.image.at(460, second.y + 50);
  const picture = C.indexOf(item);
  assert.ok(picture >= 22 && picture <= 34, `the item's colour ${item}`);
  const drop = [29, 30, 31].includes(picture) ? [98, 312] : [22, 23, 24, 25].includes(picture) ? [104, 552]
    : [32, 33, 34].includes(picture) ? [909, 320] : [914, 559];
  const hint = [29, 30, 31].includes(picture) ? [55, 357] : [22, 23, 24, 25].includes(picture) ? [59, 596]
    : [32, 33, 34].includes(picture) ? [823, 352] : [828, 588];
  // Where it is now, then along a finger's path onto its container.
  const y = second.y + Math.round((((await page.evaluate(() => performance.now())) - second.t) * 37) / 1000);
  let [x0, y0] = [453, y + 60];
  await finger.down(x0, y0 + BAR);
  await sleep(60);
  for (let i = 1; i <= 10; i++) {
    await finger.move(x0 + ((drop[0] - x0) * i) / 10, y0 + ((drop[1] - y0) * i) / 10 + BAR);
    await sleep(20);
    await allShown('a carried item');
  }
  await poll(2, async () => (await lib.shot(page)).at(drop[0], drop[1]) === item, 'the item under the finger');
  await finger.up();
  await sleep(300);
  const image = await lib.shot(page);
  assert.equal(lib.countColour(image, hint[0], hint[1], 160, 36, 'FA6464'), 0, 'a hint after a right drop');
  assert.equal(lib.countColour(image, 42, 42, 200, 34, '965032'), errorsBefore, 'the error line changed');
  assert.equal(await page.evaluate(() => window.tones), 0, 'a beep after a right drop');

  // The next item comes in lane 3 (x 515): dropped on open ground, it is an error and beeps.
  const next = await poll(15, async () => {
    const now = await lib.shot(page);
    return now.at(575, 40) !== ground && now.at(575, 40);
  }, 'an item in lane 3');
  await finger.down(568, 45 + BAR);
  await sleep(60);
  await finger.move(500, 150 + BAR);
  await poll(2, async () => (await lib.shot(page)).at(500, 150) === next, 'the second item held');
  await finger.up();
  await poll(2, async () => lib.countColour(await lib.shot(page), 42, 42, 200, 34, '965032') !== errorsBefore,
    'the error line after a wrong drop');
  await poll(2, () => page.evaluate(() => window.tones > 0), 'a beep after a wrong drop');
  for (let i = 0; i < 5; i++) {
    await sleep(200);
    await allShown('a blinking hint');
  }
  await context.close();
});

test('a tap lands on the right surface pixel in a scaled window and a large one', async () => {
  for (const [width, height] of [[800, 600], [1920, 1080]]) {
    const { context, page } = await lib.visit(browser, fixture.url, { width, height, touch: true });
    await lib.firstFrame(page);
    const box = await page.locator('#frame').boundingBox();
    const finger = await lib.fingers(page);
    for (const [cx, cy] of [[box.x, box.y], [box.x + box.width - 1, box.y + box.height - 1],
                            [Math.round(box.x + box.width / 3), Math.round(box.y + box.height * 0.9)]]) {
      await finger.tap(cx, cy);
      // The surface pixel under the centre of the client pixel.
      const expected = [Math.floor(((cx - box.x + 0.5) * 1022) / box.width),
                        Math.floor(((cy - box.y + 0.5) * 760) / box.height)];
      await poll(2, async () => {
        const [x, y] = await lib.latch(page);
        return x === expected[0] && y === expected[1];
      }, `${width}x${height}: client (${cx}, ${cy}) to surface (${expected})`);
    }
    await context.close();
  }
});

test('a missing or broken picture shows the error box; once it is back, closing the box shows the menu', async () => {
  const copy = path.join(work, 'missing');
  cpSync(site, copy, { recursive: true });
  rmSync(path.join(copy, 'obr/5.bmp'));
  const host = await lib.serve(copy);
  servers.push(host);
  const { context, page } = await lib.visit(browser, host.url);
  const box = page.locator('#error');
  const text = page.locator('#error-text');
  await box.waitFor({ state: 'visible' });
  assert.equal(await text.textContent(), 'Cannot open file obr/5.bmp.');
  const black = await lib.shot(page);
  assert.equal(lib.countColour(black, 0, 0, 1022, 150, '000000'), 1022 * 150, 'black before the first frame');
  // Modal: no tick while it is open, and the keyboard reaches nothing behind it.
  const ticks = await page.evaluate(() => vorankaFigures.ticks);
  await sleep(200);
  assert.equal(await page.evaluate(() => vorankaFigures.ticks), ticks);
  for (let i = 0; i < 4; i++) {
    await page.keyboard.press('Tab');
    const behind = await page.evaluate(() =>
      document.activeElement.closest('#bar, #stage') && document.activeElement.outerHTML);
    assert.equal(behind, null, `Tab ${i + 1} reached the page behind the box`);
  }
  await page.locator('#error-ok').focus();

  // Closes the box and waits for the next one; the text is cleared first, as the next may read the
  // same.
  const retry = async (expected) => {
    await text.evaluate((element) => (element.textContent = ''));
    await page.keyboard.press('Enter');
    await poll(5, async () => (await text.textContent()) === expected && (await box.isVisible()), `"${expected}"`);
  };
  writeFileSync(path.join(copy, 'obr/5.bmp'), 'BM broken');
  await retry('Bitmap image is not valid.');

  // The next visit keeps the site for offline play with the broken picture in it.
  await page.reload();
  await box.waitFor({ state: 'visible' });
  await poll(10, () => page.evaluate(() => navigator.serviceWorker.controller !== null), 'the service worker');
  // Mended on the host: with the network off the box is the cached picture's, with it on the menu
  // comes.
  cpSync(path.join(site, 'obr/5.bmp'), path.join(copy, 'obr/5.bmp'));
  await context.setOffline(true);
  await retry('Bitmap image is not valid.');
  await context.setOffline(false);
  await page.keyboard.press('Enter');
  await poll(5, () => page.evaluate(() => vorankaFigures.firstFrame !== null), 'the menu with the mended picture');
  assert.equal(await box.isVisible(), false);
  assert.equal(await page.evaluate(() => document.querySelector('[inert]')), null, 'the page left inert');
  assert.equal(lib.differing(await lib.shot(page), ref('00-menu')), 0, 'the menu');
  await context.close();
});

test('a hidden or blurred page stands still and goes on when shown and focused again', async () => {
  const { context, page } = await lib.visit(browser, fixture.url);
  // The page's focus as the window system gives it, not playwright's stand-in.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setFocusEmulationEnabled', { enabled: false });
  await page.bringToFront();
  await lib.firstFrame(page);
  const ticks = () => page.evaluate(() => vorankaFigures.ticks);
  const standsStill = async (what) => {
    const still = await ticks();
    await sleep(500);
    assert.equal(await ticks(), still, `ticks while ${what}`);
    return still;
  };
  const goesOn = (still, what) => poll(2, async () => (await ticks()) > still + 5, `ticks again once ${what}`);

  // Another window in front: the page loses the focus.
  const other = await context.newPage();
  await other.bringToFront();
  await poll(2, () => page.evaluate(() => !document.hasFocus()), 'the page blurred');
  let still = await standsStill('blurred');
  await page.bringToFront();
  await goesOn(still, 'focused');

  // Headless chromium never hides a page, so the page is told it is hidden the way a browser
  // tells it: its visibility state and the event.
  const hide = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await hide(true);
  still = await standsStill('hidden');
  await hide(false);
  await goesOn(still, 'shown');
  await context.close();
});

test('with the network off, a second visit plays; nothing is stored but the site\'s own files', async () => {
  const requests = [];
  const { context, page } = await lib.visit(browser, real.url, { requests });
  await lib.firstFrame(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await context.setOffline(true);
  await page.reload();
  await lib.firstFrame(page);
  assert.equal(lib.differing(await lib.shot(page), ref('00-menu')), 0, 'the menu, offline');

  assert.equal(requests[0], real.url, 'the first visit seen from its start');
  assert.ok(requests.includes(real.url + 'voranka.wasm'), 'the module seen');
  const hosts = new Set(requests.map((url) => new URL(url).origin));
  assert.deepEqual([...hosts], [new URL(real.url).origin], 'requests to other hosts');
  assert.deepEqual(await context.cookies(), []);
  const stored = await page.evaluate(async () => ({
    local: localStorage.length,
    session: sessionStorage.length,
    databases: (await indexedDB.databases()).length,
    caches: await caches.keys(),
  }));
  assert.equal(stored.local + stored.session + stored.databases, 0, 'web storage');
  assert.equal(stored.caches.length, 1);
  assert.match(stored.caches[0], /^voranka-[0-9a-f]{16}$/);
  await context.close();
});

test('a new version of the site replaces the old one whole once no page of the old one is open', async () => {
  const copy = path.join(work, 'versions');
  cpSync(site, copy, { recursive: true });
  // A host that lets the browser keep its files for ten minutes, as GitHub Pages does.
  const host = await lib.serve(copy, { maxAge: 600 });
  servers.push(host);
  const { context, page } = await lib.visit(browser, host.url);
  await lib.firstFrame(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const [old] = await page.evaluate(() => caches.keys());
  // The next version: another service worker with another digest, and a changed file.
  const worker = path.join(copy, 'sw.js');
  writeFileSync(worker, readFileSync(worker, 'utf8').replace(/const VERSION = '[0-9a-f]+'/, "const VERSION = '0123456789abcdef'"));
  const licences = path.join(copy, 'licencie.html');
  writeFileSync(licences, readFileSync(licences, 'utf8') + '<!-- the next version -->\n');
  await page.reload();
  await lib.firstFrame(page);
  await poll(10, () => page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).waiting !== null),
    'the new version installed and waiting');
  assert.deepEqual((await page.evaluate(() => caches.keys())).sort(), [old, 'voranka-0123456789abcdef'].sort(),
    'the old version still serves its open page');
  const kept = (cache) => page.evaluate(async (cache) =>
    (await (await caches.open(cache)).match('licencie.html')).text(), cache);
  assert.ok((await kept('voranka-0123456789abcdef')).endsWith('<!-- the next version -->\n'),
    'the new version\'s cache holds the file as the host has it now, not the copy the browser kept');
  assert.ok(!(await kept(old)).includes('the next version'), 'the old version\'s cache changed');
  // The child closes the page and opens the site again a moment later.
  const next = await context.newPage();
  await page.close();
  await sleep(1000);
  await next.goto(host.url);
  await lib.firstFrame(next);
  await poll(5, async () => JSON.stringify(await next.evaluate(() => caches.keys())) === '["voranka-0123456789abcdef"]',
    'only the new version kept');
  await context.close();
});

test('the page keeps to the game: no context menu, no scroll or zoom under it, no selection; it installs as a landscape app', async () => {
  const { context, page } = await lib.visit(browser, real.url, { touch: true });
  await lib.firstFrame(page);
  // What the page did with each event over the game, seen after its own handlers.
  await page.evaluate(() => {
    window.seen = {};
    for (const type of ['contextmenu', 'touchstart', 'touchmove', 'dblclick', 'wheel'])
      addEventListener(type, (e) => e.target.id === 'frame' && (seen[type] = e.defaultPrevented));
  });
  const [x, y] = [20, 20 + BAR]; // on the menu's backdrop
  await page.mouse.click(x, y, { button: 'right' });
  await page.mouse.dblclick(x, y);
  await page.mouse.move(x, y);
  await page.mouse.wheel(0, 300);
  const finger = await lib.fingers(page);
  await finger.down(x, y);
  await finger.move(x + 40, y + 40);
  await finger.up();
  await poll(2, () => page.evaluate(() => Object.keys(seen).length === 5), 'every event');
  assert.deepEqual(await page.evaluate(() => seen),
    { contextmenu: true, touchstart: true, touchmove: true, dblclick: true, wheel: true }, 'cancelled');
  const style = await page.evaluate(() => {
    const css = (selector) => getComputedStyle(document.querySelector(selector));
    return { body: css('body').touchAction, frame: css('#frame').touchAction, overflow: css('body').overflow,
             select: css('#frame').userSelect,
             viewport: document.querySelector('meta[name=viewport]').content.replace(/\s/g, '').split(',').sort() };
  });
  // The page itself zooms as any page does; the game's frame does not.
  assert.deepEqual(style, {
    body: 'auto', frame: 'none', overflow: 'hidden', select: 'none',
    viewport: ['initial-scale=1', 'viewport-fit=cover', 'width=device-width'],
  });

  // The manifest as chromium reads it, and every icon it names, at its size.
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cdp = await context.newCDPSession(page);
  const { errors, data } = await cdp.send('Page.getAppManifest');
  assert.deepEqual(errors, [], 'the manifest read with errors');
  const manifest = JSON.parse(data);
  assert.equal(manifest.name, 'VORANKA');
  assert.equal(manifest.orientation, 'landscape');
  assert.ok(['fullscreen', 'standalone'].includes(manifest.display), `display: ${manifest.display}`);
  const drawn = readdirSync(path.join(site, 'icons')).map((name) => 'icons/' + name);
  assert.deepEqual(manifest.icons.map((icon) => icon.src).sort(), drawn.sort(), 'the icons named');
  const links = await page.evaluate(() => [...document.querySelectorAll('link[rel=icon]')]
    .map((link) => ({ src: link.getAttribute('href'), sizes: link.sizes.value })));
  for (const icon of [...manifest.icons, ...links]) {
    const file = Buffer.from(await (await fetch(new URL(icon.src, real.url))).arrayBuffer());
    assert.equal(file.subarray(0, 8).toString('hex'), '89504e470d0a1a0a', `${icon.src} is a PNG`);
    assert.equal(`${file.readUInt32BE(16)}x${file.readUInt32BE(20)}`, icon.sizes, `${icon.src}'s size`);
  }
  // Installable, but for the visitor's private window.
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors.filter((error) => error.errorId !== 'in-incognito'), [], 'not installable');
  await context.close();
});

test('every licence the licences page links to is in the site', async () => {
  const page = await (await fetch(new URL('licencie.html', real.url))).text();
  const links = [...page.matchAll(/href="(licenses\/[^"]+)"/g)].map((match) => match[1]);
  assert.ok(links.length >= 3, `links: ${links}`);
  for (const link of links) {
    const response = await fetch(new URL(link, real.url));
    assert.equal(response.status, 200, link);
    assert.ok((await response.text()).length > 200, `${link} is empty`);
  }
});

test('the host says in one line that its port is taken, and fails', async () => {
  const taken = createServer().listen(0, '127.0.0.1');
  await once(taken, 'listening');
  const port = taken.address().port;
  const run = spawnSync('node', [path.join(lib.repo, 'tools/serve.mjs'), site, String(port)], {
    encoding: 'utf8',
    timeout: 20000,
  });
  taken.close();
  assert.notEqual(run.status, 0);
  assert.equal(run.stdout, '');
  assert.match(run.stderr, new RegExp(`^serve\\.mjs: port ${port} on 127\\.0\\.0\\.1 is already in use[^\\n]*\\n$`));
});

test('the fullscreen button asks for fullscreen', async () => {
  const { context, page } = await lib.visit(browser, real.url);
  await lib.firstFrame(page);
  await page.click('#fullscreen');
  await poll(3, () => page.evaluate(() => document.fullscreenElement === document.documentElement), 'fullscreen');
  await context.close();
});
