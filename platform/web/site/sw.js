// Keeps every file of the site, so that a second visit plays without the network. Each version of
// the site has a cache of its own, filled whole before it takes over; the old one is then removed.
'use strict';

const VERSION = '@VERSION@';
const FILES = [@FILES@];
const CACHE = 'voranka-' + VERSION;

// Every file as the host has it now: a copy the browser kept from the version before (a host may
// let it keep files for minutes) would mix two versions in one cache. The browser's copy is
// checked with the host first, so a file the page has just fetched is not sent twice. The
// pictures and the font a first visit's game fetched (past the browser's cache) come from the
// cache its worker handed them over in, fetched moments ago, which the install then removes.
// The page comes once, under its address './', and is kept under its file name as well.
// A first visit's page registers this worker once the game is up, and a child is playing by then:
// the files are kept a few at a time, so that the copying never takes the machine from the game's
// ticks in a burst. A few are kept only once all of them are at hand, and a few that fails ends
// the install; so each install starts from an empty cache, not from the part an install that
// failed had kept (WebKit fails to fill that one again).
const AT_ONCE = 8;
const STAGE = CACHE + '-fetched';
const whole = (file) =>
  fetch(new Request(file, { cache: 'no-cache' })).then((response) => {
    if (!response.ok) throw new TypeError(`${file}: ${response.status}`);
    return response;
  });
self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.delete(CACHE).then(async () => {
      const cache = await caches.open(CACHE);
      const handed = (await caches.has(STAGE)) ? await caches.open(STAGE) : null;
      const files = FILES.filter((file) => file !== 'index.html');
      for (let i = 0; i < files.length; i += AT_ONCE) {
        const few = files.slice(i, i + AT_ONCE);
        const responses = await Promise.all(few.map(async (file) => (handed && (await handed.match(file))) || whole(file)));
        await Promise.all(few.map((file, k) => cache.put(file, responses[k])));
      }
      await cache.put('index.html', await cache.match('./'));
      await caches.delete(STAGE);
    }),
  );
});

// Every fetch waits for the activation to end, and a browser's storage can be slow to answer or
// fail (Firefox's can): so the activation only claims the pages, and the old versions' caches are
// removed beside it. A removal that fails is tried again at the next version's activation.
self.addEventListener('activate', (event) => {
  caches
    .keys()
    .then((names) =>
      Promise.all(
        names.filter((name) => name.startsWith('voranka-') && name !== CACHE).map((name) => caches.delete(name)),
      ),
    )
    .catch(() => {});
  event.waitUntil(self.clients.claim());
});

// The site's own files come from this version's cache; anything else (a file that was missing
// when the cache was filled) from the network. A file the page asks for afresh (it does after its
// error box, so that a file mended on the host is read) comes from the network first, and from the
// cache when the network has no good copy. The page itself always comes from the cache, reloaded
// or not, so that it matches the module and the files the cache holds.
const AFRESH = new Set(['no-cache', 'reload', 'no-store']);

// The cache is opened once for all the requests of a visit (and again after an opening that
// failed). A request with a query (the page's address with one, say) is matched without it; every
// other is matched by its address alone, which the cache finds without looking at every file it
// holds. A cache that cannot be read holds no copy: the network answers.
let opened = null;
const open = () =>
  (opened ??= caches.open(CACHE).catch((error) => {
    opened = null;
    throw error;
  }));
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const ignoreSearch = new URL(request.url).search !== '';
  const cached = () =>
    open()
      .then((cache) => cache.match(request, { ignoreSearch }))
      .catch(() => undefined);
  if (request.mode !== 'navigate' && AFRESH.has(request.cache)) {
    event.respondWith(
      fetch(request).then(
        (response) => (response.ok ? response : cached().then((copy) => copy || response)),
        (error) =>
          cached().then((copy) => {
            if (copy) return copy;
            throw error;
          }),
      ),
    );
    return;
  }
  event.respondWith(cached().then((copy) => copy || fetch(request)));
});
