// The web version against the built site on a loopback host, in one browser engine:
//   VORANKA_ENGINE=chromium|firefox|webkit node --test site.test.mjs
// (VORANKA_SITE: the site folder; VORANKA_NATIVE: the desktop build). The same tests run in every
// engine through lib.mjs's drivers; where an engine's driver cannot do a thing, the test that needs
// it is skipped and says why.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { once } from 'node:events';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { isDeepStrictEqual } from 'node:util';
import * as lib from './lib.mjs';

const { BAR, ENGINE, needs, poll, sleep } = lib;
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
  real = await serve(site);
  fixture = await serve(path.join(work, 'fixture'));
});

after(async () => {
  await browser?.close();
  for (const server of servers) await server.stop();
  if (work) rmSync(work, { recursive: true, force: true });
});

async function serve(root, options) {
  const server = await lib.serve(root, options);
  servers.push(server);
  return server;
}

const ref = (name) => lib.readPng(path.join(work, 'ref', name + '.png'));

// One visitor, who leaves again whatever the test's outcome.
const visiting = (url, options, body) => lib.visiting(browser, url, options, body);

// A copy of the site whose page first runs `script`, as a browser of another make would be.
function siteWith(name, script) {
  const copy = path.join(work, name);
  cpSync(site, copy, { recursive: true });
  const page = path.join(copy, 'index.html');
  writeFileSync(page, readFileSync(page, 'utf8').replace('<head>', `<head>\n<script>${script}</script>`));
  return copy;
}

// The sorting game from the menu, with a finger where the engine's driver makes touch, otherwise
// the mouse.
function hand(visit) {
  if (lib.can('touch') && ENGINE === 'chromium') {
    const finger = visit.finger();
    return { ...finger, tap: visit.tap, kind: 'touch' };
  }
  return {
    down: async (x, y) => {
      await visit.mouse.move(x, y);
      await visit.mouse.down();
    },
    move: (x, y) => visit.mouse.move(x, y),
    up: () => visit.mouse.up(),
    tap: (x, y) => lib.click(visit, x, y),
    kind: 'mouse',
  };
}

test('the first frame is the menu, pixel for pixel the desktop core\'s; hover lights a button; a click opens the memory game', async () => {
  await visiting(real.url, {}, async (visit) => {
    await lib.firstFrame(visit);
    assert.equal(await lib.differingShown(visit, ref('00-menu')), 0, 'the first frame');
    await visit.mouse.move(515, 345 + BAR);
    await poll(3, async () => lib.differing(await visit.shot(), ref('01-menu-pexeso')) === 0, 'the lit button');
    // Held longer than a tick, as a hand would.
    await visit.mouse.down();
    await sleep(60);
    await visit.mouse.up();
    await poll(3, async () => (await lib.latch(visit))[3] === 0, 'the memory game');
    assert.ok(lib.differing(await visit.shot(), ref('01-menu-pexeso')) > 500000, 'the table replaced the menu');
    assert.deepEqual(visit.errors, [], 'errors in the page');
  });
});

test('quick taps of a finger or a pen open the memory game and then two cards', async (t) => {
  for (const [kind, what] of [['touch', 'touch'], ['pen', 'pen']]) {
    await t.test(kind, needs(what), () =>
      visiting(fixture.url, { touch: kind === 'touch' }, async (visit) => {
        await lib.firstFrame(visit);
        await visit.evaluate(() => {
          window.kinds = [];
          addEventListener('pointerdown', (e) => kinds.includes(e.pointerType) || kinds.push(e.pointerType));
        });
        const tap = kind === 'touch' ? visit.tap : visit.pen.tap;
        await tap(500, 300 + BAR);
        await poll(3, async () => (await visit.shot()).at(20, 20) === C[3], `${kind}: the memory table`);
        const image = await visit.shot();
        assert.deepEqual([image.at(98, 345), image.at(218, 345)], [C[18], C[18]], `${kind}: cards face down`);
        const faces = C.slice(6, 18);
        await tap(98, 345 + BAR);
        await poll(3, async () => faces.includes((await visit.shot()).at(98, 345)), `${kind}: an open card`);
        await tap(218, 345 + BAR);
        await poll(3, async () => {
          const now = await visit.shot();
          return faces.includes(now.at(98, 345)) && faces.includes(now.at(218, 345));
        }, `${kind}: two open cards`);
        assert.deepEqual(await visit.evaluate(() => window.kinds), [kind], 'the pointers the page saw');
      }));
  }
});

test('the left button captures: moves and the release outside the frame reach the game, other buttons do not', async () => {
  await visiting(fixture.url, {}, async (visit) => {
    await lib.firstFrame(visit);
    await lib.click(visit, 500, 550 + BAR); // the sorting intro, which never clears a press
    await poll(3, async () => (await lib.latch(visit))[3] === 1, 'the sorting intro');
    const { mouse } = visit;
    await mouse.move(600, 100 + BAR);
    await mouse.move(600, 10); // over the page's bar: no button held, not reported
    await sleep(60);
    assert.deepEqual((await lib.latch(visit)).slice(0, 3), [600, 100, 0]);
    await mouse.move(600, 100 + BAR);
    await mouse.down();
    await mouse.move(600, 10); // captured: reported above the surface
    await sleep(60);
    assert.deepEqual((await lib.latch(visit)).slice(0, 3), [600, 10 - BAR, 1]);
    await mouse.up();
    await sleep(60);
    assert.deepEqual((await lib.latch(visit)).slice(0, 3), [600, 10 - BAR, 0], 'the release outside');
    await mouse.move(600, 100 + BAR);
    await mouse.down('right');
    await mouse.move(600, 10);
    await mouse.up('right');
    await sleep(60);
    assert.deepEqual((await lib.latch(visit)).slice(0, 3), [600, 100, 1], 'the right button captured nothing');
  });
});

test('only the first finger counts', needs('touch'), async () => {
  await visiting(fixture.url, { touch: true }, async (visit) => {
    await lib.firstFrame(visit);
    await visit.tap(500, 550 + BAR); // the sorting intro, which never clears a press
    await poll(3, async () => (await lib.latch(visit))[3] === 1, 'the sorting intro');
    const [first, second] = [visit.finger(1), visit.finger(2)];
    await first.down(300, 200 + BAR);
    await sleep(60);
    await second.down(700, 300 + BAR);
    await second.move(720, 320 + BAR);
    await second.up();
    await sleep(60);
    assert.deepEqual((await lib.latch(visit)).slice(0, 3), [300, 200, 1], 'the second finger moved or lifted the pointer');
    await first.up();
    await sleep(60);
    assert.deepEqual((await lib.latch(visit)).slice(0, 3), [300, 200, 0]);
  });
});

test('a sorting item falls at 36 to 37.04 px/s, one tick every 27 ms, and is dragged into its container; a wrong drop beeps', async () => {
  await visiting(fixture.url, { touch: true, countTones: true }, async (visit) => {
    await lib.firstFrame(visit);
    // Only the changed rectangles reach the canvas: at every look it must hold the whole frame the
    // core painted last, with nothing left behind by a falling or carried item or a hint.
    const allShown = async (what) => assert.equal(await lib.unshown(visit), 0, `pixels not shown: ${what}`);
    const by = hand(visit);
    const ground = C[20];
    await by.tap(500, 550 + BAR);
    await poll(3, async () => (await visit.shot()).at(20, 20) === C[4], 'the sorting intro');
    await by.tap(500, 720 + BAR);
    await poll(3, async () => (await visit.shot()).at(20, 20) === ground, 'the sorting game');
    if (by.kind === 'mouse') await visit.mouse.move(1000, 10 + BAR); // out of the items' way
    const errorsBefore = lib.countColour(await visit.shot(), 42, 42, 200, 34, '965032');
    assert.ok(errorsBefore > 0, 'the error line');

    // The first item comes in lane 2 (x 400 to 507) and falls one pixel a tick.
    const topRow = (image) => {
      for (let y = 0; y < 760; y++) if (image.at(460, y) !== ground) return y;
      return null;
    };
    // Around each screenshot, the page's own clock and its count of the ticks whose frames it has
    // put on the canvas: the frame in the screenshot is one of those between the two counts.
    const clock = () => visit.evaluate(() => [performance.now(), vorankaFigures.ticks]);
    const sample = async () => {
      const [t0, ticks0] = await clock();
      const image = await visit.shot();
      const [t1, ticks1] = await clock();
      return { t: (t0 + t1) / 2, ticks: [ticks0, ticks1], y: topRow(image), image };
    };
    await poll(10, async () => (topRow(await visit.shot()) ?? 0) > 20, 'an item falling in lane 2');
    for (let i = 0; i < 3; i++) {
      await sleep(100);
      await allShown('a falling item');
    }
    const first = await sample();
    await sleep(5000);
    const second = await sample();
    // The machine itself now and then wakes a program late, by a few milliseconds up to a whole
    // second (a plain node timer loop here shows it too), and by the pacing rule a late tick is not
    // caught up; so the seconds between two screenshots say as much about the machine as about the
    // game. The speed is therefore the item's pixels a tick, from the two screenshots and the
    // ticks between them, times the ticks a second of the pace, the typical interval between two
    // ticks in the page's record of when each began. A pace that is off (28 ms, or 33 ms on a
    // display's beat) moves the typical interval, and no tick may come early to catch up.
    const starts = (await visit.evaluate(() => vorankaFigures.tickAt)).filter((t) => t > first.t && t <= second.t);
    const intervals = starts.slice(1).map((t, i) => t - starts[i]).sort((a, b) => a - b);
    const pace = intervals[Math.floor(intervals.length / 2)];
    const fell = second.y - first.y;
    // A screenshot may show the frame before the one the page last put on the canvas.
    const [fewest, most] = [second.ticks[0] - first.ticks[1] - 1, second.ticks[1] - first.ticks[0] + 1];
    const ticks = Math.min(Math.max(fell, fewest), most);
    const raw = (fell * 1000) / (second.t - first.t);
    const speed = ((fell / ticks) * 1000) / pace;
    console.log(`${ENGINE}: fall speed ${speed.toFixed(2)} px/s at a pace of ${pace.toFixed(1)} ms ` +
      `(${raw.toFixed(2)} px/s by the clock, ${fell} px in ${fewest} to ${most} ticks, ` +
      `${((starts.length * 1000) / (second.t - first.t)).toFixed(2)} ticks/s)`);
    assert.ok(fell >= fewest && fell <= most, `${fell} px in ${fewest} to ${most} ticks`);
    assert.ok(intervals[0] >= 25.5, `a tick ${intervals[0].toFixed(1)} ms after the one before`);
    assert.ok(pace >= 26.5 && pace <= 28, `a pace of ${pace.toFixed(1)} ms`);
    assert.ok(speed >= 36 && speed <= 37.04 * 1.01, `fell at ${speed.toFixed(2)} px/s`);

    const item = second.image.at(460, second.y + 50);
    const picture = C.indexOf(item);
    assert.ok(picture >= 22 && picture <= 34, `the item's colour ${item}`);
    const drop = [29, 30, 31].includes(picture) ? [98, 312] : [22, 23, 24, 25].includes(picture) ? [104, 552]
      : [32, 33, 34].includes(picture) ? [909, 320] : [914, 559];
    const hint = [29, 30, 31].includes(picture) ? [55, 357] : [22, 23, 24, 25].includes(picture) ? [59, 596]
      : [32, 33, 34].includes(picture) ? [823, 352] : [828, 588];
    // Where it is now, then along the hand's path onto its container.
    const y = second.y + Math.round((((await clock())[0] - second.t) * 37) / 1000);
    const [x0, y0] = [453, y + 60];
    await by.down(x0, y0 + BAR);
    await sleep(60);
    for (let i = 1; i <= 10; i++) {
      await by.move(Math.round(x0 + ((drop[0] - x0) * i) / 10), Math.round(y0 + ((drop[1] - y0) * i) / 10) + BAR);
      await sleep(20);
      await allShown('a carried item');
    }
    await poll(2, async () => (await visit.shot()).at(drop[0], drop[1]) === item, 'the item under the hand');
    await by.up();
    await sleep(300);
    const image = await visit.shot();
    assert.equal(lib.countColour(image, hint[0], hint[1], 160, 36, 'FA6464'), 0, 'a hint after a right drop');
    assert.equal(lib.countColour(image, 42, 42, 200, 34, '965032'), errorsBefore, 'the error line changed');
    assert.equal(await visit.evaluate(() => window.tones), 0, 'a beep after a right drop');

    // The next item comes in lane 3 (x 515): dropped on open ground, it is an error and beeps.
    const next = await poll(15, async () => {
      const now = await visit.shot();
      return now.at(575, 40) !== ground && now.at(575, 40);
    }, 'an item in lane 3');
    await by.down(568, 45 + BAR);
    await sleep(60);
    await by.move(500, 150 + BAR);
    await poll(2, async () => (await visit.shot()).at(500, 150) === next, 'the second item held');
    await by.up();
    await poll(2, async () => lib.countColour(await visit.shot(), 42, 42, 200, 34, '965032') !== errorsBefore,
      'the error line after a wrong drop');
    await poll(2, () => visit.evaluate(() => window.tones > 0), 'a beep after a wrong drop');
    for (let i = 0; i < 5; i++) {
      await sleep(200);
      await allShown('a blinking hint');
    }
  });
});

test('the ticks keep their 27 ms pace while the page\'s main thread is busy for 200 ms at a time', async () => {
  await visiting(fixture.url, {}, async (visit) => {
    await lib.firstFrame(visit);
    await lib.click(visit, 500, 550 + BAR); // the sorting intro: a frame like the last every tick
    await poll(3, async () => (await lib.latch(visit))[3] === 1, 'the sorting intro');
    // Ten stretches of 200 ms in which the page's thread does nothing but wait, 30 ms apart.
    const busy = await visit.evaluate(() => new Promise((resolve) => {
      const stretches = [];
      const block = () => {
        const start = performance.now();
        while (performance.now() < start + 200);
        stretches.push([start, performance.now()]);
        if (stretches.length < 10) setTimeout(block, 30);
        else resolve(stretches);
      };
      block();
    }));
    await sleep(200); // the ticks posted while the page was busy have come in
    const ticks = await visit.evaluate(() => vorankaFigures.tickAt);
    const during = ticks.filter((t) => busy.some(([from, to]) => t >= from && t < to));
    const all = ticks.filter((t) => t >= busy[0][0] && t < busy[9][1]);
    const intervals = all.slice(1).map((t, i) => t - all[i]).sort((a, b) => a - b);
    const pace = intervals[Math.floor(intervals.length / 2)];
    const expected = busy.reduce((sum, [from, to]) => sum + (to - from), 0) / 27;
    console.log(`${ENGINE}: ${during.length} ticks began while the page was busy (${expected.toFixed(0)} due), ` +
      `at a pace of ${pace.toFixed(1)} ms`);
    assert.ok(pace >= 26.5 && pace <= 28, `a pace of ${pace.toFixed(1)} ms`);
    // The machine's own stalls may cost some; a game paced by the page's thread would have none.
    assert.ok(during.length >= expected * 0.6, `${during.length} ticks while the page was busy`);
  });
});

test('no task on the page\'s main thread takes longer than 50 ms from navigation to play', needs('devtools'), async () => {
  // Read through the DevTools protocol alone, so that the test's driver puts no script of its own
  // on the page's thread. A machine that stalls a program now and then gets three tries.
  const longest = [];
  for (let attempt = 0; attempt < 3; attempt++) {
    const context = await visitContext();
    try {
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      const value = async (expression) =>
        (await cdp.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true })).result.value;
      await page.goto(real.url);
      await poll(15, () => value('!!window.vorankaFigures && vorankaFigures.firstFrame !== null'), 'the first frame');
      await page.mouse.move(515, 345 + BAR);
      await page.mouse.down();
      await sleep(60);
      await page.mouse.up();
      await poll(3, () => value('vorankaFigures.latch().then((latch) => latch[3] === 0)'), 'the memory game');
      await sleep(500);
      const tasks = await value('JSON.stringify(longTasks)');
      console.log(`long tasks from navigation to play (start, ms): ${tasks}`);
      longest.push(Math.max(0, ...JSON.parse(tasks).map(([, duration]) => duration)));
      if (longest.at(-1) <= 50) break;
    } finally {
      await context.close();
    }
  }
  assert.ok(Math.min(...longest) <= 50, `the longest task in each visit: ${longest.join(', ')} ms`);

  async function visitContext() {
    const visit = await browser.visit('about:blank');
    await visit.context.addInitScript(() => {
      window.longTasks = [];
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) longTasks.push([Math.round(entry.startTime), Math.round(entry.duration)]);
      }).observe({ type: 'longtask', buffered: true });
    });
    await visit.page.close();
    return visit.context;
  }
});

test('a position lands on the right surface pixel in a scaled window and a large one', async (t) => {
  // [device pixel ratio, window width, height, shown at a whole number of device pixels a pixel]
  const cases = [[1, 800, 600, false], [1, 1920, 1080, false], [1, 1022, 760 + BAR, true]];
  const devices = [[2, 1022, 760 + BAR, true], [1.5, 1022, 760 + BAR, false], [2, 1400, 900, false]];
  for (const [scale, width, height, whole] of [...cases, ...devices]) {
    await t.test(`${width}x${height} at ${scale}`, scale === 1 ? {} : needs('devtools'), () =>
      visiting(fixture.url, { width, height, scale }, async (visit) => {
        await lib.firstFrame(visit);
        const shown = await visit.evaluate(() => {
          const frame = document.getElementById('frame');
          const box = frame.getBoundingClientRect();
          return { box: [box.x, box.y, box.width, box.height], rendering: getComputedStyle(frame).imageRendering };
        });
        // Where the frame lies in the stage's device pixels.
        const [vx, vy, vw, vh] = [shown.box[0], shown.box[1] - BAR, shown.box[2], shown.box[3]].map((v) => Math.round(v * scale));
        assert.equal(shown.rendering, whole ? 'pixelated' : 'auto', 'the canvas\'s rendering');
        if (whole && scale !== 1) {
          assert.equal(vw, 1022 * scale, 'the frame\'s width in device pixels');
          // Each frame pixel is a square of device pixels of its own colour: nothing blurred.
          const image = await visit.shot();
          assert.deepEqual([image.width, image.height], [vw, vh]);
          let blurred = 0;
          for (let y = 0; y < vh; y++)
            for (let x = 0; x < vw; x++) {
              const i = (y * vw + x) * 4;
              const j = (Math.floor(y / scale) * vw * scale + Math.floor(x / scale) * scale) * 4;
              if (image.data[i] !== image.data[j] || image.data[i + 1] !== image.data[j + 1] || image.data[i + 2] !== image.data[j + 2]) blurred++;
            }
          assert.equal(blurred, 0, 'device pixels that differ from their frame pixel');
        }
        const cssLeft = Math.ceil(shown.box[0]);
        const cssTop = Math.ceil(shown.box[1]);
        const cssRight = Math.floor(shown.box[0] + shown.box[2] - 1 / scale);
        const cssBottom = Math.floor(shown.box[1] + shown.box[3] - 1 / scale);
        for (const [cx, cy] of [[cssLeft, cssTop], [cssRight, cssBottom],
                                [Math.round(cssLeft + shown.box[2] / 3), Math.round(cssTop + shown.box[3] * 0.9)]]) {
          await visit.mouse.move(cx, cy);
          // The surface pixel under the centre of the device pixel.
          const [dx, dy] = [Math.floor(cx * scale) - vx, Math.floor((cy - BAR) * scale) - vy];
          const expected = [Math.floor(((2 * dx + 1) * 1022) / (2 * vw)), Math.floor(((2 * dy + 1) * 760) / (2 * vh))];
          await poll(2, async () => {
            const [x, y] = await lib.latch(visit);
            return x === expected[0] && y === expected[1];
          }, `client (${cx}, ${cy}) to surface (${expected})`);
        }
      }));
  }
});

test('the canvas is placed before the first frame is put on it, and its box never moves while the window keeps its size', async (t) => {
  for (const [width, height] of [[1022, 760 + BAR], [1280, 900], [800, 600]]) {
    await t.test(`${width}x${height}`, () =>
      visiting(fixture.url, { width, height }, async (visit) => {
        await lib.firstFrame(visit);
        const box = () => visit.evaluate(() => {
          const r = document.getElementById('frame').getBoundingClientRect();
          return [r.x, r.y, r.width, r.height];
        });
        const { page } = await visit.evaluate(() => vorankaFigures.startup());
        assert.ok(page.placed <= page.drawn, `placed at ${page.placed} ms, first drawn at ${page.drawn} ms`);
        const first = await visit.evaluate(() => vorankaFigures.firstBox);
        // Ticks go on and the screen changes; the canvas stays where it was.
        await sleep(500);
        assert.deepEqual(await box(), first, 'the box a while after the first frame');
        await lib.click(visit, first[0] + first[2] / 2, first[1] + first[3] * 0.45);
        await poll(3, async () => (await lib.latch(visit))[3] === 0, 'the memory game');
        assert.deepEqual(await box(), first, 'the box on the next screen');
        // Where the browser reports layout shifts (chromium), the page reported none.
        const shifts = await visit.evaluate(() => new Promise((resolve) => {
          if (!(PerformanceObserver.supportedEntryTypes || []).includes('layout-shift')) return resolve(null);
          new PerformanceObserver((list, observer) => {
            observer.disconnect();
            // Each shift with what moved, from where to where: enough to tell which element it was.
            resolve(list.getEntries().map((entry) => ({
              value: entry.value, at: Math.round(entry.startTime),
              moved: (entry.sources || []).map((source) => [source.node ? source.node.id || source.node.nodeName : null,
                JSON.stringify(source.previousRect), JSON.stringify(source.currentRect)]),
            })));
          }).observe({ type: 'layout-shift', buffered: true });
          setTimeout(() => resolve([]), 200);
        }));
        if (shifts !== null) assert.deepEqual(shifts, [], 'layout shifts');
      }));
  }
});

test('a missing or broken picture shows the error box; once it is back, closing the box shows the menu', async () => {
  const copy = path.join(work, 'missing');
  cpSync(site, copy, { recursive: true });
  rmSync(path.join(copy, 'obr/5.bmp'));
  const host = await serve(copy);
  await visiting(host.url, {}, async (visit) => {
    const boxShown = () => visit.evaluate(() => !document.getElementById('error').hidden);
    const text = () => visit.evaluate(() => document.getElementById('error-text').textContent);
    await poll(15, boxShown, 'the error box');
    assert.equal(await text(), 'Cannot open file obr/5.bmp.');
    const black = await visit.shot();
    assert.equal(lib.countColour(black, 0, 0, 1022, 150, '000000'), 1022 * 150, 'black before the first frame');
    // Modal: no tick while it is open, and the keyboard reaches nothing behind it.
    const ticks = await visit.evaluate(() => vorankaFigures.ticks);
    await sleep(200);
    assert.equal(await visit.evaluate(() => vorankaFigures.ticks), ticks);
    for (let i = 0; i < 4; i++) {
      await visit.key('Tab');
      const focus = await visit.evaluate(() => [document.activeElement.id, document.hasFocus()]);
      assert.deepEqual(focus, ['error-ok', true], `Tab ${i + 1} left the box`);
    }
    await visit.evaluate(() => document.getElementById('error-ok').focus());

    // Closes the box and waits for the next one; the text is cleared first, as the next may read the
    // same.
    const retry = async (expected) => {
      await visit.evaluate(() => (document.getElementById('error-text').textContent = ''));
      await visit.key('Enter');
      await poll(5, async () => (await text()) === expected && (await boxShown()), `"${expected}"`);
    };
    writeFileSync(path.join(copy, 'obr/5.bmp'), 'BM broken');
    await retry('Bitmap image is not valid.');

    // The next visit keeps the site for offline play with the broken picture in it.
    await visit.reload();
    await poll(15, boxShown, 'the error box after a reload');
    // It keeps every file first, which takes a while on a busy machine: what it was doing is told
    // if it never took over.
    const registration = () => visit.evaluate(() => navigator.serviceWorker.getRegistration().then((r) =>
      JSON.stringify(r && ['installing', 'waiting', 'active'].map((k) => r[k] && r[k].state))));
    await poll(30, () => visit.evaluate(() => navigator.serviceWorker.controller !== null), 'the service worker')
      .catch(async (error) => assert.fail(`${error.message} (its registration: ${await registration()})`));
    // Mended on the host: with the host out of reach the box is the cached picture's, with it back
    // the menu comes.
    cpSync(path.join(site, 'obr/5.bmp'), path.join(copy, 'obr/5.bmp'));
    await host.down();
    try {
      await retry('Bitmap image is not valid.');
    } finally {
      await host.up();
    }
    await visit.key('Enter');
    await poll(5, () => visit.evaluate(() => vorankaFigures.firstFrame !== null), 'the menu with the mended picture');
    assert.equal(await boxShown(), false);
    assert.equal(await visit.evaluate(() => document.querySelector('[inert]')), null, 'the page left inert');
    assert.equal(await lib.differingShown(visit, ref('00-menu')), 0, 'the menu');
  });
});

// Headless browsers never hide a page, so the page is told it is hidden the way a browser tells
// it: its visibility state and the event.
const hide = (visit, hidden) => visit.evaluate((hidden) => {
  Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

async function standsStill(visit, what) {
  await sleep(100); // a tick the worker ran before it heard of the change may still come in
  const still = await visit.evaluate(() => vorankaFigures.ticks);
  await sleep(500);
  assert.equal(await visit.evaluate(() => vorankaFigures.ticks), still, `ticks while ${what}`);
  return still;
}
const goesOn = (visit, still, what) =>
  poll(2, async () => (await visit.evaluate(() => vorankaFigures.ticks)) > still + 5, `ticks again once ${what}`);

test('a hidden page stands still and goes on when shown again', async () => {
  await visiting(fixture.url, {}, async (visit) => {
    await lib.firstFrame(visit);
    await hide(visit, true);
    const still = await standsStill(visit, 'hidden');
    await hide(visit, false);
    await goesOn(visit, still, 'shown');
  });
});

test('a blurred page stands still and goes on when focused again', needs('devtools'), async () => {
  await visiting(fixture.url, {}, async (visit) => {
    // The page's focus as the window system gives it, not playwright's stand-in.
    const cdp = await visit.context.newCDPSession(visit.page);
    await cdp.send('Emulation.setFocusEmulationEnabled', { enabled: false });
    await visit.page.bringToFront();
    await lib.firstFrame(visit);
    // Another window in front: the page loses the focus.
    const other = await visit.context.newPage();
    await other.bringToFront();
    await poll(2, () => visit.evaluate(() => !document.hasFocus()), 'the page blurred');
    const still = await standsStill(visit, 'blurred');
    await visit.page.bringToFront();
    await goesOn(visit, still, 'focused');
  });
});

test('with the host out of reach, a second visit plays; nothing is stored but the site\'s own files', async () => {
  const host = await serve(site);
  const requests = [];
  await visiting(host.url, { requests }, async (visit) => {
    await lib.firstFrame(visit);
    await visit.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await host.down();
    try {
      await visit.reload();
      await lib.firstFrame(visit);
      assert.equal(await lib.differingShown(visit, ref('00-menu')), 0, 'the menu, offline');
    } finally {
      await host.up();
    }
    if (lib.can('requests')) {
      assert.equal(requests[0], host.url, 'the first visit seen from its start');
      assert.ok(requests.includes(host.url + 'voranka.wasm'), 'the module seen');
      assert.ok(requests.includes(host.url + 'worker.js'), 'the worker seen');
      const hosts = new Set(requests.map((url) => new URL(url).origin));
      assert.deepEqual([...hosts], [new URL(host.url).origin], 'requests to other hosts');
    }
    const stored = await visit.evaluate(async () => ({
      cookies: document.cookie,
      local: localStorage.length,
      session: sessionStorage.length,
      databases: indexedDB.databases ? (await indexedDB.databases()).length : 0,
      caches: await caches.keys(),
    }));
    assert.equal(stored.cookies, '', 'cookies');
    assert.equal(stored.local + stored.session + stored.databases, 0, 'web storage');
    assert.equal(stored.caches.length, 1);
    assert.match(stored.caches[0], /^voranka-[0-9a-f]{16}$/);
    // The page is kept under its file name too, though the host sent it once.
    const kept = await visit.evaluate(async () =>
      (await (await caches.open((await caches.keys())[0])).match('index.html')).text());
    assert.match(kept, /<canvas id="frame"/);
  });
});

test('a first visit\'s service worker keeps the pictures, the font and the module\'s code the game fetched, asking the host for none again', async () => {
  const host = await serve(site);
  await visiting(host.url, {}, async (visit) => {
    await lib.firstFrame(visit);
    await visit.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    const files = host.log.map(([, , name]) => name).filter((name) => /^\/(obr|fonts)\//.test(name));
    assert.equal(files.length, 36, `the pictures and the font asked for: ${files.sort().join(' ')}`);
    assert.equal(new Set(files).size, 36, 'each once');
    assert.equal(host.log.filter(([, , name]) => name === '/voranka.wasm').length, 1, 'the module\'s code asked for once');
    files.push('/voranka.wasm');
    assert.equal(await visit.evaluate(async () =>
      (await (await caches.open((await caches.keys())[0])).match('voranka.wasm')).headers.get('Content-Type')),
    'application/wasm', 'the code kept as WebAssembly, which compiles as it streams');
    assert.deepEqual(await visit.evaluate(async () => (await caches.keys()).length), 1, 'the files handed over are not kept twice');
    // The service worker's copies are the host's files, byte for byte.
    const differ = await visit.evaluate(async (names) => {
      const cache = await caches.open((await caches.keys())[0]);
      const out = [];
      for (const name of names) {
        const [kept, host] = await Promise.all([cache.match(name), fetch(name, { cache: 'no-store' })]);
        const [a, b] = (await Promise.all([kept.arrayBuffer(), host.arrayBuffer()])).map((bytes) => new Uint8Array(bytes));
        if (a.length !== b.length || !a.every((v, i) => v === b[i])) out.push(name);
      }
      return out;
    }, [...new Set(files)].map((name) => name.slice(1)));
    assert.deepEqual(differ, [], 'kept otherwise than the host has them');
  });
});

test('a second visit reads the files from its own version\'s cache, and fetches one that cache lacks', async () => {
  const host = await serve(site);
  await visiting(host.url, {}, async (visit) => {
    await lib.firstFrame(visit);
    await visit.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    // This version's cache without two pictures, and another version's with one of them broken.
    await visit.evaluate(async () => {
      const own = await caches.open((await caches.keys())[0]);
      await own.delete('obr/0.bmp');
      await own.delete('obr/5.bmp');
      await (await caches.open('voranka-0000000000000000')).put('obr/0.bmp', new Response('BM broken'));
    });
    await visit.reload();
    await lib.firstFrame(visit);
    assert.equal(await lib.differingShown(visit, ref('00-menu')), 0, 'the menu');
    const fetched = await visit.evaluate(async () => (await vorankaFigures.startup()).fetched
      .map(([address]) => new URL(address).pathname).filter((name) => /\/(obr|fonts)\//.test(name)).sort());
    assert.deepEqual(fetched, ['/obr/0.bmp', '/obr/5.bmp'], 'the files fetched, not read from the cache');
  });
});

test('a new version of the site replaces the old one whole once no page of the old one is open', async () => {
  const copy = path.join(work, 'versions');
  cpSync(site, copy, { recursive: true });
  // A host that lets the browser keep its files for ten minutes, as GitHub Pages does.
  const host = await serve(copy, { maxAge: 600 });
  await visiting(host.url, {}, async (visit) => {
    await lib.firstFrame(visit);
    await visit.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    const [old] = await visit.evaluate(() => caches.keys());
    // The next version: another service worker with another digest, and a changed file.
    const worker = path.join(copy, 'sw.js');
    writeFileSync(worker, readFileSync(worker, 'utf8').replace(/const VERSION = '[0-9a-f]+'/, "const VERSION = '0123456789abcdef'"));
    const licences = path.join(copy, 'licencie.html');
    writeFileSync(licences, readFileSync(licences, 'utf8') + '<!-- the next version -->\n');
    await visit.reload();
    await lib.firstFrame(visit);
    await poll(10, () => visit.evaluate(async () => (await navigator.serviceWorker.getRegistration()).waiting !== null),
      'the new version installed and waiting');
    assert.deepEqual((await visit.evaluate(() => caches.keys())).sort(), [old, 'voranka-0123456789abcdef'].sort(),
      'the old version still serves its open page');
    const kept = (cache) => visit.evaluate(async (cache) =>
      (await (await caches.open(cache)).match('licencie.html')).text(), cache);
    assert.ok((await kept('voranka-0123456789abcdef')).endsWith('<!-- the next version -->\n'),
      'the new version\'s cache holds the file as the host has it now, not the copy the browser kept');
    assert.ok(!(await kept(old)).includes('the next version'), 'the old version\'s cache changed');
    // The child closes the page and opens the site again a moment later.
    await visit.nextPage();
    await sleep(1000);
    await visit.goto(host.url);
    await lib.firstFrame(visit);
    await poll(5, async () => JSON.stringify(await visit.evaluate(() => caches.keys())) === '["voranka-0123456789abcdef"]',
      'only the new version kept');
  });
});

test('the page zooms and the game does not; no selection or callout on it; it has a description and a named canvas', async () => {
  await visiting(real.url, {}, async (visit) => {
    await lib.firstFrame(visit);
    const page = await visit.evaluate(() => {
      const css = (selector) => getComputedStyle(document.querySelector(selector));
      const frame = document.getElementById('frame');
      const meta = (name) => document.querySelector(`meta[name=${name}]`).content;
      return {
        viewport: meta('viewport').replace(/\s/g, '').split(',').sort(),
        description: meta('description').length > 50,
        frame: [css('#frame').touchAction, css('#frame').userSelect || css('#frame').webkitUserSelect],
        body: css('body').touchAction,
        canvas: [frame.getAttribute('role'), frame.getAttribute('aria-label')],
        lang: document.documentElement.lang,
      };
    });
    assert.deepEqual(page, {
      viewport: ['initial-scale=1', 'viewport-fit=cover', 'width=device-width'],
      description: true,
      frame: ['none', 'none'],
      body: 'auto',
      canvas: ['img', 'Hra VORANKA: pexeso a triedenie odpadu do farebných kontajnerov'],
      lang: 'sk',
    });
  });
});

test('the page keeps to the game: no context menu, scroll or zoom under it; it installs as an app in either orientation, with Prístupný režim as a second entry', needs('devtools'), async () => {
  await visiting(real.url, { touch: true }, async (visit) => {
    const { page, context } = visit;
    await lib.firstFrame(visit);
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
    const finger = visit.finger();
    await finger.down(x, y);
    await finger.move(x + 40, y + 40);
    await finger.up();
    await poll(2, () => page.evaluate(() => Object.keys(seen).length === 5), 'every event');
    assert.deepEqual(await page.evaluate(() => seen),
      { contextmenu: true, touchstart: true, touchmove: true, dblclick: true, wheel: true }, 'cancelled');

    // The manifest as chromium reads it, and every icon it names, at its size.
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    const cdp = await context.newCDPSession(page);
    const { errors, data } = await cdp.send('Page.getAppManifest');
    assert.deepEqual(errors, [], 'the manifest read with errors');
    const manifest = JSON.parse(data);
    assert.equal(manifest.name, 'VORANKA');
    // Not locked to landscape: in portrait the frame fits the width, centred on black.
    assert.equal(manifest.orientation, undefined, 'the orientation locked');
    assert.deepEqual(manifest.shortcuts.map((entry) => [entry.short_name, new URL(entry.url, real.url).href]),
      [['Prístupný režim', real.url + '?pristupne']], 'the second entry');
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
  });
});

// The worker makes each rectangle's ImageBitmap straight from the module's memory, or from its rows
// gathered in a buffer it reuses, and lets the next tick write there at once: that holds only
// because the engine copies the pixels when asked.
test('an ImageBitmap made in a worker keeps the pixels its ImageData had when it was asked for', async () => {
  await visiting(real.url + 'licencie.html', {}, async (visit) => {
    const pixel = await visit.evaluate(async () => {
      const source = `onmessage = async () => {
        const memory = new Uint8Array(64 + 64 * 64 * 4);
        const view = new Uint8ClampedArray(memory.buffer, 64, 64 * 64 * 4);
        view.fill(200);
        const asked = createImageBitmap(new ImageData(view, 64, 64));
        memory.fill(7);
        const bitmap = await asked;
        postMessage(bitmap, [bitmap]);
      };`;
      const worker = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
      const bitmap = await new Promise((resolve) => {
        worker.onmessage = (e) => resolve(e.data);
        worker.postMessage(0);
      });
      const canvas = document.createElement('canvas');
      canvas.width = canvas.height = 64;
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return [...context.getImageData(10, 50, 1, 1).data];
    });
    assert.deepEqual(pixel, [200, 200, 200, 200]);
  });
});

test('a browser too old for the module sees a short message in Slovak, never a black page', async (t) => {
  // Browsers without WebAssembly's exceptions, without WebAssembly, or without workers.
  const cases = [
    ['no exceptions', 'WebAssembly.validate = () => false;'],
    ['no WebAssembly', 'delete window.WebAssembly;'],
    ['no workers', 'delete window.Worker;'],
  ];
  for (const [name, script] of cases) {
    const host = await serve(siteWith(name.replace(/ /g, '-'), script));
    await t.test(name, () => visiting(host.url, {}, async (visit) => {
      await poll(10, () => visit.evaluate(() => getComputedStyle(document.getElementById('old')).display !== 'none'),
        'the message');
      const shown = await visit.evaluate(() => ({
        text: document.getElementById('old').textContent.replace(/\s+/g, ' ').trim(),
        stage: getComputedStyle(document.getElementById('stage')).display,
      }));
      assert.deepEqual(shown, {
        text: 'Tento prehliadač je na hru VORANKA príliš starý. Otvorte ju, prosím, v novšom prehliadači.',
        stage: 'none',
      });
    }));
  }
});

// Such a browser also lacks a canvas its worker can draw on (before Safari 16.4 and Firefox 105):
// the page then draws the frames the worker sends.
test('a browser without inert, the Fullscreen API or OffscreenCanvas plays all the same, without the fullscreen button', async () => {
  const script = 'delete HTMLElement.prototype.inert; delete Element.prototype.requestFullscreen; ' +
    'Object.defineProperty(Document.prototype, "fullscreenEnabled", { get: () => undefined }); ' +
    'delete window.OffscreenCanvasRenderingContext2D;';
  const host = await serve(siteWith('older', script));
  await visiting(host.url, {}, async (visit) => {
    await lib.firstFrame(visit);
    assert.equal(await lib.differingShown(visit, ref('00-menu')), 0, 'the first frame');
    assert.equal(await visit.evaluate(() => getComputedStyle(document.getElementById('fullscreen')).display), 'none');
    await lib.click(visit, 515, 345 + BAR);
    await poll(3, async () => (await lib.latch(visit))[3] === 0, 'the memory game');
    assert.equal(await lib.unshown(visit), 0, 'pixels not shown');
    assert.deepEqual(visit.errors, [], 'errors in the page');
  });
});

test('the fullscreen button asks for fullscreen', async () => {
  await visiting(real.url, {}, async (visit) => {
    await lib.firstFrame(visit);
    const [x, y] = await visit.evaluate(() => {
      const box = document.getElementById('fullscreen').getBoundingClientRect();
      return [Math.round(box.x + box.width / 2), Math.round(box.y + box.height / 2)];
    });
    await lib.click(visit, x, y);
    await poll(3, () => visit.evaluate(() => document.fullscreenElement === document.documentElement), 'fullscreen');
  });
});

// ---- The voice. A copy of the site whose page has a stand-in for the device's speech synthesis,
// with the voices given (window.spoken lists what it was asked to do), and counts the recordings'
// sources started and stopped (window.sources).
function speakingSite(name, voices) {
  return siteWith(name, `(() => {
  window.spoken = [];
  const voices = ${JSON.stringify(voices)};
  const synth = {
    getVoices: () => voices,
    speak: (u) => spoken.push(['speak', u.text, u.voice && u.voice.name, u.lang, u.rate]),
    cancel: () => spoken.push(['cancel']),
    addEventListener() {},
    removeEventListener() {},
  };
  Object.defineProperty(window, 'speechSynthesis', { configurable: true, get: () => synth });
  window.SpeechSynthesisUtterance = function (text) { this.text = text; };
  window.sources = { started: 0, stopped: 0 };
  for (const [name, count] of [['start', 'started'], ['stop', 'stopped']]) {
    const call = AudioBufferSourceNode.prototype[name];
    AudioBufferSourceNode.prototype[name] = function (...args) {
      sources[count]++;
      return call.apply(this, args);
    };
  }
})();`);
}
const SLOVAK = [{ name: 'Laura', lang: 'sk-SK', localService: true }, { name: 'Online', lang: 'sk-SK', localService: false }];
// A Slovak voice that needs the network is no voice for the game, and neither is one of another
// language: the recordings play.
const NO_SLOVAK = [{ name: 'Online', lang: 'sk-SK', localService: false }, { name: 'Zira', lang: 'en-US', localService: true }];

const voiceOf = (visit) => visit.evaluate(() => {
  const { handed, said, logged } = vorankaFigures.voice;
  return { handed, said, logged, spoken: window.spoken, sources: window.sources };
});
const PEXESO = [515, 345 + BAR];
// The pointer onto PEXESO from off it, so that it lights anew and is said, until `done` holds.
async function hoverUntil(visit, done, what) {
  await poll(10, async () => {
    await visit.mouse.move(100, 100 + BAR);
    await sleep(80);
    await visit.mouse.move(...PEXESO);
    await sleep(150);
    return done(await voiceOf(visit));
  }, what);
}
const saidWithRecordings = (text) => (voice) => voice.said.some(([how, words, count]) => how === 'clips' && words === text && count > 0);

test('the voice: ?hlas speaks with the device\'s Slovak voice from the first press, each line cancelling the last', async () => {
  const host = await serve(speakingSite('device-voice', SLOVAK));
  await visiting(host.url + '?hlas', {}, async (visit) => {
    await lib.firstFrame(visit);
    assert.deepEqual(await visit.evaluate(() => [document.getElementById('voice').getAttribute('aria-pressed'),
      getComputedStyle(document.getElementById('repeat')).display !== 'none']), ['true', true], 'Hlas pressed, Zopakuj shown');
    await visit.mouse.move(...PEXESO);
    await poll(3, async () => (await voiceOf(visit)).handed.includes('Pexeso'), 'PEXESO lit and said');
    assert.deepEqual((await voiceOf(visit)).spoken, [], 'spoken before the first press');
    // The press says the line due; the memory game it opens says its task, cutting it off.
    await lib.click(visit, ...PEXESO);
    await poll(3, async () => (await voiceOf(visit)).spoken.length >= 4, 'the memory game\'s task spoken');
    assert.deepEqual((await voiceOf(visit)).spoken, [
      ['cancel'], ['speak', 'Pexeso', 'Laura', 'sk-SK', 0.8],
      ['cancel'], ['speak', 'Nájdi dvojice rovnakých obrázkov!', 'Laura', 'sk-SK', 0.8],
    ]);
    assert.deepEqual(visit.errors, [], 'errors in the page');
  });
});

test('the voice: without a Slovak voice that works offline, the recordings play; Zopakuj and Z say the last line again; Hlas, ' +
  'reached by Tab, turns the voice on and off; the service worker keeps the recordings for a visit offline', async () => {
  const host = await serve(speakingSite('recordings', NO_SLOVAK));
  await visiting(host.url, {}, async (visit) => {
    await lib.firstFrame(visit);
    const bar = () => visit.evaluate(() => [document.activeElement.id, document.getElementById('voice').getAttribute('aria-pressed'),
      getComputedStyle(document.getElementById('repeat')).display !== 'none']);
    assert.deepEqual(await bar(), ['', 'false', false], 'the voice off, Zopakuj hidden');
    await visit.mouse.move(...PEXESO);
    await sleep(300);
    assert.deepEqual((await voiceOf(visit)).handed, [], 'lines handed with the voice off');
    // Prístupný režim, the statement and the licences, then Hlas.
    for (let i = 0; i < 4; i++) await visit.key('Tab');
    await visit.key('Enter');
    assert.deepEqual(await bar(), ['voice', 'true', true], 'Hlas focused and pressed, Zopakuj shown');
    await hoverUntil(visit, saidWithRecordings('Pexeso'), 'PEXESO said from its recording');
    // TRIEDENIE ODPADU lighting cuts PEXESO off.
    const before = await voiceOf(visit);
    await visit.mouse.move(500, 550 + BAR);
    await poll(3, async () => saidWithRecordings('Triedenie odpadu')(await voiceOf(visit)), 'TRIEDENIE ODPADU said');
    const cut = await voiceOf(visit);
    assert.ok(cut.sources.stopped > before.sources.stopped, 'the line before stopped');
    assert.deepEqual(cut.spoken.filter(([what]) => what === 'speak'), [], 'the device\'s voice asked to speak');
    const repeat = await visit.evaluate(() => {
      const box = document.getElementById('repeat').getBoundingClientRect();
      return [box.x + box.width / 2, box.y + box.height / 2];
    });
    await lib.click(visit, ...repeat);
    await poll(3, async () => (await voiceOf(visit)).said.length === cut.said.length + 1, 'Zopakuj');
    await visit.key('z');
    await poll(3, async () => (await voiceOf(visit)).said.length === cut.said.length + 2, 'Z');
    assert.deepEqual((await voiceOf(visit)).said.slice(-2), [cut.said.at(-1), cut.said.at(-1)], 'the line said again');
    // Off: the core says nothing more, and nothing sounds on.
    await visit.evaluate(() => document.getElementById('voice').click());
    assert.deepEqual((await bar()).slice(1), ['false', false], 'Hlas off, Zopakuj hidden');
    const off = await voiceOf(visit);
    await visit.mouse.move(100, 100 + BAR);
    await visit.mouse.move(...PEXESO);
    await sleep(300);
    assert.deepEqual((await voiceOf(visit)).handed, off.handed, 'lines handed with the voice off again');
    assert.ok(off.sources.stopped >= off.sources.started, 'a recording left sounding');

    await visit.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await host.down();
    try {
      await visit.goto(host.url + '?hlas');
      await lib.firstFrame(visit);
      await lib.click(visit, 100, 100 + BAR);
      await hoverUntil(visit, saidWithRecordings('Pexeso'), 'PEXESO said from its recording, offline');
    } finally {
      await host.up();
    }
    assert.deepEqual(visit.errors, [], 'errors in the page');
  });
});

test('the voice: a recording the host lacks leaves its line silent, said once on the console, and the game plays on', async () => {
  const copy = speakingSite('recording-missing', NO_SLOVAK);
  rmSync(path.join(copy, 'hlas/menu-triedenie.ogg'));
  const host = await serve(copy);
  await visiting(host.url + '?hlas', {}, async (visit) => {
    await lib.firstFrame(visit);
    await lib.click(visit, 100, 100 + BAR);
    await hoverUntil(visit, saidWithRecordings('Pexeso'), 'PEXESO said from its recording');
    const silent = ['clips', 'Triedenie odpadu', 0];
    for (let time = 0; time < 2; time++) {
      await visit.mouse.move(500, 550 + BAR);
      await poll(3, async () => isDeepStrictEqual((await voiceOf(visit)).said.at(-1), silent), 'TRIEDENIE ODPADU said');
      await visit.mouse.move(...PEXESO);
      await poll(3, async () => saidWithRecordings('Pexeso')({ said: [(await voiceOf(visit)).said.at(-1)] }), 'PEXESO said');
    }
    assert.deepEqual((await voiceOf(visit)).logged, ['Cannot open file hlas/menu-triedenie.ogg: that line is silent'], 'told once');
    assert.deepEqual(visit.errors, [], 'errors in the page');
  });
});

// What does not depend on the browser is tested once, beside chromium.
if (ENGINE === 'chromium') {

  test('the voice: in a browser that lets sound start only from a press, the line due is said at the first tap', async () => {
    const host = await serve(speakingSite('gesture', NO_SLOVAK));
    const strict = await lib.launch('chromium', { autoplay: false });
    try {
      await lib.visiting(strict, host.url + '?hlas', { touch: true }, async (visit) => {
        await lib.firstFrame(visit);
        await poll(10, async () => (await visit.evaluate(() => vorankaFigures.startup())).worker.clipsIn, 'the recordings in');
        await visit.mouse.move(...PEXESO);
        await poll(3, async () => (await voiceOf(visit)).handed.includes('Pexeso'), 'PEXESO lit and said');
        assert.deepEqual((await voiceOf(visit)).said, [], 'said before the first press');
        assert.equal(await visit.evaluate(() => vorankaFigures.voice.sound()), 'none', 'sound before the first press');
        // A finger's tap on the menu's background, which does nothing in the game: the browser lets
        // sound start from its release, not from its press.
        await visit.tap(100, 100 + BAR);
        await poll(3, async () => saidWithRecordings('Pexeso')(await voiceOf(visit)), 'PEXESO said at the tap');
        assert.equal(await visit.evaluate(() => vorankaFigures.voice.sound()), 'running', 'sound after the tap');
      });
    } finally {
      await strict.close();
    }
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
}
