// The site's accessibility in one browser engine, through the same drivers as the site's tests:
//   VORANKA_ENGINE=chromium|firefox|webkit node --test access.test.mjs
// (VORANKA_SITE: the site folder). axe-core's rules for WCAG 2.0, 2.1 and 2.2 at levels A and AA
// over every page of the site, each as a visitor sees it (the game once its first frame is shown,
// in the default mode and in Prístupný režim); the way into Prístupný režim and back, and what the
// page tells the game of it, also offline; the frame in a portrait window.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import * as lib from './lib.mjs';

const { ENGINE, poll } = lib;
const site = path.resolve(process.env.VORANKA_SITE || path.join(lib.repo, 'build-web/site'));
const require = createRequire(import.meta.url);
const AXE = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const AXE_VERSION = require('axe-core/package.json').version;
const TAGS = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'];

let work, browser, real, probed;
const servers = [];

// A copy of the site that shows what passes between the page and the game: the page records every
// message it posts to the worker (window.posted), every probe the worker posts back
// (window.probes), the worker (window.worker) and its last state of the targets (window.lastAccess);
// the module reports each call of its voranka_options, with the query it was
// given and whether a tick has run.
function probedSite() {
  const copy = path.join(work, 'probed');
  cpSync(site, copy, { recursive: true });
  const page = path.join(copy, 'index.html');
  const record = `window.posted = []; window.probes = [];
const post = Worker.prototype.postMessage;
Worker.prototype.postMessage = function (message, transfer) {
  if (!this.heard)
    this.addEventListener('message', (e) => {
      if (e.data.type === 'probe') probes.push(e.data.call);
      if (e.data.type === 'access') window.lastAccess = e.data;
    });
  this.heard = true;
  window.worker = this;
  posted.push(message);
  return post.call(this, message, transfer);
};`;
  writeFileSync(page, readFileSync(page, 'utf8').replace('<head>', `<head>\n<script>${record}</script>`));
  // The module's loader is in the worker's script: its start is wrapped where the worker calls it.
  const worker = path.join(copy, 'worker.js');
  const wrap = `((make) => (options) => make(options).then((module) => {
  let ticked = false;
  const step = module._voranka_step;
  module._voranka_step = (...args) => ((ticked = true), step(...args));
  const options = module._voranka_options;
  module._voranka_options = (query) => {
    postMessage({ type: 'probe', call: { query: module.UTF8ToString(query), ticked } });
    return options(query);
  };
  return module;
}))(Voranka)({`;
  const script = readFileSync(worker, 'utf8');
  assert.equal(script.split('\nVoranka({').length, 2, "the worker's one call of the module's start");
  writeFileSync(worker, script.replace('\nVoranka({', '\n' + wrap));
  return copy;
}

before(async () => {
  work = mkdtempSync(path.join(os.tmpdir(), 'voranka-access-'));
  browser = await lib.launch();
  real = await serve(site);
  probed = await serve(probedSite());
});

after(async () => {
  await browser?.close();
  for (const server of servers) await server.stop();
  if (work) rmSync(work, { recursive: true, force: true });
});

async function serve(root) {
  const server = await lib.serve(root);
  servers.push(server);
  return server;
}

// One visitor, who leaves again whatever the test's outcome.
const visiting = (url, options, body) => lib.visiting(browser, url, options, body);

// Polls a probe of the page that may be navigating away: an evaluation the navigation cuts off is
// a no.
const settle = (visit, seconds, probe, what) =>
  poll(seconds, () => visit.evaluate(probe).catch(() => false), what);

// Runs axe in the page (its source put in once per document) and returns what it found: each
// violated rule with the elements it names, the rules it could not decide alone, and how many passed.
const audit = (visit) =>
  visit.evaluate(async ({ source, tags }) => {
    if (!window.axe) (0, eval)(source);
    const result = await window.axe.run(document, { runOnly: { type: 'tag', values: tags } });
    return {
      violations: result.violations.map((rule) => ({
        id: rule.id,
        impact: rule.impact,
        help: rule.help,
        nodes: rule.nodes.map((node) => `${node.target.join(' ')}: ${(node.failureSummary || '').replace(/\s+/g, ' ')}`),
      })),
      incomplete: result.incomplete.map((rule) => `${rule.id} (${rule.nodes.length})`),
      passes: result.passes.length,
    };
  }, { source: AXE, tags: TAGS });

const readable = (violations) =>
  violations.map((v) => `  ${v.id} [${v.impact}] ${v.help}\n` + v.nodes.map((n) => `    ${n}`).join('\n')).join('\n');

// Runs axe on the page and fails with a readable list of what it found.
async function noViolations(visit, what) {
  const found = await audit(visit);
  console.log(`${ENGINE}: axe on ${what}: ${found.violations.length} violations, ${found.passes} rules passed, ` +
    `left to a person: ${found.incomplete.join(', ') || 'none'}`);
  assert.equal(found.violations.length, 0, `axe's violations on ${what}:\n${readable(found.violations)}`);
}

// One visitor goes through every page of the site, each loaded once: the game (on the copy that shows
// what passes between the page and the game, which changes nothing the page shows), the licences
// and the statement.
test(`every page, the game in both modes: axe ${AXE_VERSION} finds no WCAG 2.0, 2.1 or 2.2 A or AA violation; ` +
  'Prístupný režim is the first thing Tab reaches and leads there and back; the page tells the game before ' +
  'anything else and the core hears it before its first tick; nothing is stored; all of it works offline', async (t) => {
  await visiting(probed.url, {}, async (visit) => {
    const shown = () => visit.evaluate(() => {
      const focused = document.activeElement;
      const box = focused.getBoundingClientRect();
      return {
        focused: [focused.id, focused.getAttribute('href'), focused.textContent],
        visible: box.width > 0 && box.height > 0 && box.right <= innerWidth && box.bottom <= innerHeight,
        others: ['to-accessible', 'to-default'].filter((id) => getComputedStyle(document.getElementById(id)).display !== 'none'),
        title: document.title,
      };
    });
    const told = () => visit.evaluate(() => ({ posted: window.posted, probes: window.probes }));
    // The voice's toggle pressed or not, Zopakuj shown or not, and the targets' layer there or not.
    const bar = () => visit.evaluate(() => [document.getElementById('voice').getAttribute('aria-pressed'),
      getComputedStyle(document.getElementById('repeat')).display !== 'none', !document.getElementById('targets').hidden]);

    await t.test('the game: nothing is said of a mode, to the worker or by it; Tab reaches Prístupný režim first', async () => {
      await lib.firstFrame(visit);
      await noViolations(visit, 'the game');
      await visit.key('Tab');
      assert.deepEqual(await shown(), {
        focused: ['to-accessible', '?pristupne', 'Prístupný režim'], visible: true, others: ['to-accessible'], title: 'VORANKA',
      });
      const plain = await told();
      assert.deepEqual(plain.posted.filter((m) => m.type === 'mode'), [], 'a mode message in the default game');
      assert.deepEqual(plain.probes, [], 'the core told of a mode in the default game');
    });

    await t.test('Enter follows it; the first message says so, the core hears it before its first tick; Tab leads back', async () => {
      await visit.key('Enter');
      await settle(visit, 10, () => location.search === '?pristupne' && !!window.vorankaFigures, 'Prístupný režim');
      await lib.firstFrame(visit);
      await noViolations(visit, 'the game in Prístupný režim');
      assert.deepEqual(await bar(), ['false', false, true], 'the voice off in Prístupný režim, the targets laid over the frame');
      await visit.key('Tab');
      assert.deepEqual(await shown(), {
        focused: ['to-default', './', 'Bežný režim'], visible: true, others: ['to-default'], title: 'VORANKA: prístupný režim',
      });
      const accessible = await told();
      assert.deepEqual(accessible.posted[0], { type: 'mode', query: '?pristupne' }, 'the first message');
      assert.equal(accessible.posted.filter((m) => m.type === 'mode').length, 1, 'mode messages');
      assert.deepEqual(accessible.probes, [{ query: '?pristupne', ticked: false }], 'the core told, before its first tick');
      const stored = await visit.evaluate(() => [document.cookie, localStorage.length, sessionStorage.length]);
      assert.deepEqual(stored, ['', 0, 0], 'cookies and web storage');
      await visit.key('Enter');
      await settle(visit, 10, () => location.search === '' && !!window.vorankaFigures, 'the default game');
      assert.deepEqual((await told()).posted.filter((m) => m.type === 'mode'), [], 'a mode message back in the default game');
    });

    await t.test('the voice: ?hlas, alone or with Prístupný režim, is the first message, the core hears it before its ' +
      'first tick; Hlas is pressed and Zopakuj shown', async () => {
      for (const [query, accessible] of [['?hlas', false], ['?pristupne&hlas', true]]) {
        await visit.goto(probed.url + query);
        await lib.firstFrame(visit);
        await noViolations(visit, `the game with the voice${accessible ? ' in Prístupný režim' : ''}`);
        const { posted, probes } = await told();
        assert.deepEqual(posted[0], { type: 'mode', query }, 'the first message');
        assert.deepEqual(probes, [{ query, ticked: false }], 'the core told, before its first tick');
        assert.deepEqual(await bar(), ['true', true, accessible], query);
      }
    });

    for (const [what, page] of [['the licences', 'licencie.html'], ['the accessibility statement', 'pristupnost.html']])
      await t.test(what, async () => {
        const url = probed.url + page;
        assert.equal((await fetch(url)).status, 200, `${url} on the host`);
        await visit.goto(url);
        await noViolations(visit, what);
      });

    await t.test('offline: the statement and Prístupný režim with its tempo', async () => {
      await visit.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      await settle(visit, 10, () => navigator.serviceWorker.controller !== null, 'the service worker');
      await probed.down();
      try {
        await visit.goto(probed.url + 'pristupnost.html');
        assert.equal(await visit.evaluate(() => document.querySelector('h1').textContent), 'Vyhlásenie o prístupnosti');
        await visit.goto(probed.url + '?pristupne&tempo=4');
        const first = await settle(visit, 10, () => window.posted && window.posted[0], 'the first message offline');
        assert.deepEqual(first, { type: 'mode', query: '?pristupne&tempo=4' });
      } finally {
        await probed.up();
      }
    });
  });
});

test('in a portrait window the frame fits the width, centred on black, and the bar wraps within the window', async () => {
  await visiting(real.url, { width: 390, height: 844 }, async (visit) => {
    await lib.firstFrame(visit);
    const page = await visit.evaluate(() => {
      const box = (id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        return { x: r.x, y: r.y, w: r.width, h: r.height };
      };
      const items = [...document.querySelectorAll('#bar a, #bar button')].filter((e) => e.offsetWidth > 0);
      return {
        window: [innerWidth, innerHeight],
        scrolls: document.documentElement.scrollWidth > innerWidth,
        inside: items.every((e) => e.getBoundingClientRect().right <= innerWidth && e.getBoundingClientRect().left >= 0),
        bar: box('bar'),
        stage: box('stage'),
        frame: box('frame'),
      };
    });
    const [width, height] = page.window;
    assert.ok(height > width, `a portrait window: ${width}x${height}`);
    assert.equal(page.scrolls, false, 'the page scrolls sideways');
    assert.ok(page.inside, 'a link of the bar outside the window');
    const { stage, frame } = page;
    assert.ok(Math.abs(frame.w - stage.w) <= 1, `the frame's width ${frame.w} in a stage ${stage.w} wide`);
    assert.ok(Math.abs(frame.h - (frame.w * 760) / 1022) <= 1, `the frame's aspect: ${frame.w}x${frame.h}`);
    const above = frame.y - stage.y;
    const below = stage.y + stage.h - (frame.y + frame.h);
    assert.ok(above > 100 && Math.abs(above - below) <= 1, `centred: ${above} above, ${below} below`);
  });
});

// What does not depend on the browser is tested once, beside chromium.
if (ENGINE === 'chromium') {
  test('the statement names its contact and the authority; the game and the licences link to it; no placeholder is left', async () => {
    const text = async (name) => (await fetch(new URL(name, real.url))).text();
    for (const name of ['index.html', 'licencie.html', 'pristupnost.html', 'manifest.webmanifest'])
      assert.doesNotMatch(await text(name), /@[A-Z_]+@/, `a placeholder left in ${name}`);
    const statement = await text('pristupnost.html');
    assert.match(statement, /<a href="mailto:voranka@voranka\.sk">voranka@voranka\.sk<\/a>/, 'the contact');
    for (const words of ['Stav súladu', 'Neprístupný obsah', 'Spätná väzba a kontaktné údaje', 'Postup presadzovania',
      'zákonom č. 95/2019 Z. z.', 'č. 78/2020 Z. z.', 'Ministerstvo investícií, regionálneho rozvoja a informatizácie',
      '<time datetime="2026-12-13">'])
      assert.ok(statement.includes(words), `the statement lacks "${words}"`);
    for (const name of ['index.html', 'licencie.html'])
      assert.match(await text(name), /<a href="pristupnost\.html">Vyhlásenie o prístupnosti<\/a>/, `${name} links to it`);
    assert.match(await text('licencie.html'), /<p lang="en">/, 'the licences mark their English');
  });

  test('the site takes only a plain e-mail address as its contact, and says so otherwise', () => {
    const contact = (value) => spawnSync('bash', ['-c', 'source tools/web.sh && voranka_site_contact'], {
      cwd: lib.repo,
      encoding: 'utf8',
      env: { ...process.env, ...(value === undefined ? {} : { VORANKA_CONTACT: value }) },
    });
    if (!('VORANKA_CONTACT' in process.env)) assert.equal(contact(undefined).stdout, 'voranka@voranka.sk\n');
    assert.equal(contact('skola@zs-lipova.edu.sk').stdout, 'skola@zs-lipova.edu.sk\n');
    for (const bad of ['', 'skola', 'a@b', 'x y@zs.sk', 'a@b|c.sk', '"><b>@zs.sk', 'a@zs.sk&x', 'a@zs.sk\nb@zs.sk']) {
      const run = contact(bad);
      assert.notEqual(run.status, 0, `${JSON.stringify(bad)} taken`);
      assert.equal(run.stdout, '');
      assert.match(run.stderr, /^VORANKA_CONTACT must be a plain e-mail address/, JSON.stringify(bad));
    }
  });
}

// ---- Playing in Prístupný režim, as a child who uses only the keyboard, or one finger.

// The lines the memory game writes as each pair leaves, by pair value, as a screen reader hears them.
const CONTAINER_LINES = [
  'BIOODPAD - HNEDÝ KONTAJNER', 'PAPIER - MODRÝ KONTAJNER', 'PAPIER - MODRÝ KONTAJNER', 'BIOODPAD - HNEDÝ KONTAJNER',
  'NEBEZPEČNÝ ODPAD - ZBERNÝ KONTAJNER', 'PLASTY - ŽLTÝ KONTAJNER', 'PLASTY - ŽLTÝ KONTAJNER',
  'KOVY - ČIERNY ALEBO ČERVENÝ KONTAJNER', 'NÁPOJOVÝ KARTÓN - ORANŽOVÝ KONTAJNER', 'PAPIER - MODRÝ KONTAJNER',
  'KOVY - ČIERNY ALEBO ČERVENÝ KONTAJNER', 'FAREBNÉ SKLO - ZELENÝ KONTAJNER',
];
// The container each falling waste belongs in, by the name the page gives its element: 1 paper,
// 2 plastics, 3 glass, 4 metal.
const BIN_OF = {
  'fľaša od saponátu': 2, 'pohár so slamkou': 2, vedierko: 2, 'dojčenská fľaša': 2, konzerva: 4, 'skrutka s maticou': 4,
  kľúč: 4, noviny: 1, 'kartónová krabica': 1, zošit: 1, fľaša: 3, 'zaváraninový pohár': 3, pohár: 3,
};

// What the page shows of the game for a screen reader: the targets' ids and names in order, the
// one with the browser's focus, and the status region.
// It only reads, and the games below read it hundreds of times: WebKitWebDriver now and then
// fails to take back a result the page has sent ("Could not parse script result"), and then it
// is read once more.
async function access(visit) {
  for (let attempt = 1; ; attempt++) {
    try {
      return await visit.evaluate(() => ({
        targets: [...document.querySelectorAll('#targets button')].map((b) => [b.dataset.target, b.getAttribute('aria-label')]),
        focused: (document.activeElement && document.activeElement.dataset.target) || null,
        status: document.getElementById('status').textContent.trim(),
      }));
    } catch (e) {
      if (attempt === 3 || !/Could not parse script result/.test(e.message)) throw e;
    }
  }
}

// Takes the focus to the target `id`: Tab into the game, then Tab or Shift+Tab as many times as
// it lies after or before the focused one.
async function tabTo(visit, id) {
  for (let i = 0; i < 40; i++) {
    const now = await access(visit);
    if (now.focused === id) return;
    const from = now.targets.findIndex(([t]) => t === now.focused);
    const to = now.targets.findIndex(([t]) => t === id);
    if (from < 0 || to < 0) {
      await visit.key('Tab');
      continue;
    }
    await visit.keys(...Array(Math.abs(to - from)).fill(to > from ? 'Tab' : 'Shift+Tab'));
  }
  assert.fail(`Tab never reached ${id}: ${JSON.stringify(await access(visit))}`);
}

// Whole games in chromium; in the other engines the same keys for three pairs and three items: the
// engines differ in how they hand keys and the focus to the page, not in the game.
const WHOLE = ENGINE === 'chromium';

test(`Prístupný režim with the keyboard alone: ${WHOLE ? 'the memory game to the empty table' : 'three pairs of the memory game'}, ` +
  `each pair's line in the status region; ${WHOLE ? 'the sorting game won' : 'three items sorted'}, a wrong drop said with its ` +
  'container; no pointer report at all', async () => {
  await visiting(probed.url + '?pristupne', {}, async (visit) => {
    const started = Date.now();
    await lib.firstFrame(visit);
    await visit.evaluate(() => window.vorankaFigures.pace(4)); // a tick every 4 ms: whole games in seconds
    await tabTo(visit, 'pexeso');
    await visit.key('Enter');
    await poll(5, async () => (await access(visit)).focused === 'card-0', 'the memory table, its first card focused');
    const cards = await visit.evaluate(() => window.vorankaFigures.cards());
    const left = [...cards.keys()];
    while (left.length > (WHOLE ? 0 : 18)) {
      // The card with the focus, wherever the last pair left it, and its partner.
      const focused = (await access(visit)).focused;
      const a = focused && focused.startsWith('card-') ? Number(focused.slice(5)) : left[0];
      const b = left.find((slot) => slot !== a && cards[slot] === cards[a]);
      await tabTo(visit, `card-${a}`);
      await visit.key('Enter');
      // Its face shows once it has turned half way: the name says what it is.
      await poll(5, async () => (await access(visit)).targets.some(([id, name]) => id === `card-${a}` && name.includes(':')), `card ${a} turned`);
      await tabTo(visit, `card-${b}`);
      await visit.key('Enter');
      const gone = await poll(10, async () => {
        const now = await access(visit);
        return !now.targets.some(([id]) => id === `card-${a}`) && now;
      }, `the pair of cards ${a} and ${b} gone`);
      assert.equal(gone.status.trim(), CONTAINER_LINES[cards[a]], `the status region after the pair ${a}, ${b}`);
      left.splice(left.indexOf(a), 1);
      left.splice(left.indexOf(b), 1);
    }
    if (WHOLE) assert.deepEqual((await access(visit)).targets.map(([id]) => id), ['nova-hra', 'spat'], 'the empty table');
    console.log(`${ENGINE}: ${24 - left.length} cards cleared with keys in ${Math.round((Date.now() - started) / 1000)} s`);

    await tabTo(visit, 'spat');
    await visit.key('Enter');
    await tabTo(visit, 'triedenie');
    await visit.key('Enter');
    await poll(5, async () => (await access(visit)).focused === 'start', 'the sorting intro, ŠTART focused');
    await visit.key('Enter');
    await visit.evaluate(() => window.vorankaFigures.pace(3));
    // Every item as it comes: the focus goes to it (after a drop it goes to the next by itself),
    // and its container's digit takes it and drops it there; the first one into a wrong container.
    let wrong = true;
    let sorted = 0;
    const end = await poll(60, async () => {
      const now = await access(visit);
      if (/VYHRALI STE|PREHRALI STE/.test(now.status) || (!WHOLE && sorted === 3)) return now;
      const item = now.targets.find(([id]) => id.startsWith('item-'));
      if (!item) return false;
      if (!now.focused || !now.focused.startsWith('item-')) {
        await visit.key('Shift+Tab'); // from the first container back to the items
        return false;
      }
      const name = now.targets.find(([id]) => id === now.focused)[1];
      const bin = BIN_OF[name];
      assert.ok(bin, `no container for "${name}"`);
      await visit.key(String(wrong ? (bin % 4) + 1 : bin));
      sorted++;
      await poll(5, async () => !(await access(visit)).targets.some(([id]) => id === now.focused), `${now.focused} dropped`);
      if (wrong) {
        const hint = await poll(5, async () => (await access(visit)).status.startsWith('PATRÍ SEM') && (await access(visit)).status, 'the wrong drop said');
        const home = ['PAPIER – modrý kontajner', 'PLASTY – žltý kontajner', 'SKLO – zelený kontajner', 'KOVY – červený kontajner'][bin - 1];
        assert.equal(hint, `PATRÍ SEM: ${home}. CHYBY: 1 /3`);
        wrong = false;
      }
      return false;
    }, 'the sorting game to its end');
    if (WHOLE) assert.match(end.status, /VYHRALI STE/, 'the sorting game won');
    else assert.match(end.status, /^PATRÍ SEM: .* CHYBY: 1 \/3$/, 'the right drops since the wrong one said nothing');
    console.log(`${ENGINE}: ${WHOLE ? 'the sorting game won' : 'three items sorted'} with keys in ${Math.round((Date.now() - started) / 1000)} s from the start`);
    const posted = await visit.evaluate(() => window.posted.map((m) => m.type));
    assert.deepEqual(posted.filter((type) => ['move', 'down', 'up'].includes(type)), [], 'pointer reports');
  });
});

test('Prístupný režim: a state the core sent before it heard that the focus moved does not take the focus back', async () => {
  await visiting(probed.url + '?pristupne', {}, async (visit) => {
    await lib.firstFrame(visit);
    await tabTo(visit, 'pexeso');
    await poll(5, () => visit.evaluate(() => JSON.parse(window.lastAccess.state).focus === 'pexeso'), "the core's focus on PEXESO");
    // Tab to the next button, and the state from before it arrives at once: the focus stays.
    const focused = await visit.evaluate(() => {
      const stale = window.lastAccess;
      document.querySelector('#targets [data-target="triedenie"]').focus();
      window.worker.dispatchEvent(new MessageEvent('message', { data: stale }));
      return document.activeElement.dataset.target;
    });
    assert.equal(focused, 'triedenie');
    await visit.key('Enter');
    await poll(5, async () => (await access(visit)).focused === 'start', 'the sorting intro, ŠTART focused');
  });
});

test('Prístupný režim: the arrows move the focus among the targets as Tab does, round the ends; P pauses the ' +
  'game and starts it again, said in the status region', async () => {
  await visiting(real.url + '?pristupne', {}, async (visit) => {
    await lib.firstFrame(visit);
    await tabTo(visit, 'pexeso');
    const focused = (key, id, what) => visit.key(key).then(() =>
      poll(5, async () => (await access(visit)).focused === id, what));
    await focused('ArrowRight', 'triedenie', 'ArrowRight to TRIEDENIE ODPADU');
    await focused('ArrowRight', 'pexeso', 'ArrowRight round to PEXESO');
    await focused('ArrowLeft', 'triedenie', 'ArrowLeft round to TRIEDENIE ODPADU');
    await visit.key('p');
    await poll(5, async () => (await access(visit)).status === 'Hra stojí.', 'P: the game stands');
    await visit.key('P');
    await poll(5, async () => (await access(visit)).status === 'Hra pokračuje.', 'P again: the game goes on');
  });
});

test('Prístupný režim with one pointer: a press on PEXESO slid off before its release does nothing; an item ' +
  'taken by one tap and dropped into its container by another, with no drag', lib.needs('touch'), async () => {
  await visiting(real.url + '?pristupne', { touch: true }, async (visit) => {
    await lib.firstFrame(visit);
    await visit.mouse.move(500, 350 + lib.BAR);
    await visit.mouse.down();
    await visit.mouse.move(700, 100 + lib.BAR);
    await visit.mouse.up();
    await lib.sleep(300);
    assert.equal((await lib.latch(visit))[3], 3, 'still the menu after a press slid off PEXESO');
    await visit.tap(500, 550 + lib.BAR);
    await poll(5, async () => (await lib.latch(visit))[3] === 1, 'the sorting intro after a tap');
    await visit.tap(500, 720 + lib.BAR);
    await poll(5, async () => (await lib.latch(visit))[3] === 2, 'the sorting game after a tap');
    await visit.evaluate(() => window.vorankaFigures.pace(9));
    // The first item, where its element lies, once it is well in sight.
    const item = await poll(10, () => visit.evaluate(() => {
      const element = document.querySelector('#targets button[data-target^="item-"]');
      const box = element && element.getBoundingClientRect();
      return box && box.top > 150 && [element.dataset.target, element.getAttribute('aria-label'), box.x + box.width / 2, box.y + box.height / 2];
    }), 'an item falling');
    const [id, name, x, y] = item;
    await visit.tap(x, y + 2);
    await poll(5, async () => !(await access(visit)).targets.some(([t]) => t === id), 'the item taken');
    const drop = { 1: [98, 312], 2: [104, 552], 3: [909, 320], 4: [914, 559] }[BIN_OF[name]];
    await visit.tap(drop[0], drop[1] + lib.BAR);
    await poll(5, async () => !(await lib.latch(visit))[2], 'the item dropped');
    await lib.sleep(200);
    const after = await access(visit);
    assert.equal(after.status, '', `a wrong drop said: ${after.status}`);
    assert.ok(after.targets.some(([t]) => t.startsWith('bin-')) && after.targets.some(([t]) => t === 'spat'), 'the game goes on');
  });
});

test('Prístupný režim at tempo 10: the ticks come ten times slower, about 270 ms apart', async () => {
  await visiting(real.url + '?pristupne&tempo=10', {}, async (visit) => {
    await lib.firstFrame(visit);
    await poll(10, () => visit.evaluate(() => window.vorankaFigures.tickAt.length >= 8), 'eight ticks');
    const at = await visit.evaluate(() => window.vorankaFigures.tickAt.slice(-7));
    const gaps = at.slice(1).map((t, i) => t - at[i]).sort((p, q) => p - q);
    const median = gaps[Math.floor(gaps.length / 2)];
    assert.ok(median >= 265 && median <= 300, `ticks ${gaps.map(Math.round).join(', ')} ms apart`);
  });
});
