// The game's own thread: a dedicated Web Worker that loads the module, fetches the pictures and the
// font, wakes the core when a tick is due and draws each tick's changed rectangles on the page's
// canvas, which the page hands over where the browser can (an OffscreenCanvas), or posts them to
// the page, which draws them.
// The page's main thread only passes the pointer, the focus and the stage's size on, and shows
// what comes back; a page that is busy for a while never costs a tick.
//
// Messages from the page: {type: 'canvas', canvas} (the page's canvas, to draw on), {type: 'fit',
// w, h} (the stage in device pixels), {type: 'active', on},
// {type: 'move', x, y, kind, id}, {type: 'down' or 'up', x, y, kind, left, id} (device pixels of
// the stage; kind the browser's pointerType), {type: 'retry'} (the error box was closed),
// {type: 'ask', id, what, value} (the page's tests); in Prístupný režim or with the voice:
// {type: 'mode', query} (the address's query, first of all); {type: 'voice', on} (the page's Hlas),
// {type: 'repeat'} (its Zopakuj), {type: 'clips'} (the recordings may be fetched now); {type: 'key', key, repeat} (the browser's name of a key the game
// takes); in Prístupný režim {type: 'focus' or 'press', target} (a target's element took the
// browser's focus, or was clicked). The core makes of the names what its platform-neutral ones are.
// To the page: {type: 'view', x, y, w, h}, {type: 'tick', at, ms, wasmMs, frames, beeps} (each
// rectangle with its pixels where the page draws them),
// {type: 'error', text}, {type: 'old'} (the module cannot run here), {type: 'answer', id, value},
// {type: 'handed'} (the files fetched are ready for the service worker);
// in Prístupný režim {type: 'access', state} (the targets, the focus and what the game said,
// JSON) whenever any of them changed; with the voice {type: 'say', text, clips, again} as soon as
// a line is said (its words, and its recordings as [{rate, samples}], 32-bit float samples handed
// over, not copied; `again`: the last line once more, now that its recordings are in), and
// {type: 'log', text} (why a line is silent, once, for the console).
'use strict';

const FILES = [@FILES@]; // the pictures and the font the site ships, the largest first
const ROOM = @ROOM@; // bytes the first tick takes for the site's pictures: every file, the menu's pixels

// When each step of the start was reached, in time since the epoch, for the page's measurements
// (the page asks for them with the resource timings of this thread's fetches).
const marks = {};
const mark = (name) => (marks[name] ??= performance.timeOrigin + performance.now());
mark('worker');

// A page that the service worker serves from this version's cache (the page names this worker
// 'kept' then) reads the site's files from that cache directly, as the service worker would
// answer, without a request through it for each: all of them at once, by the address each came
// from (each looked up by its name: the whole cache, the voice's 82 recordings with it, takes
// twice as long to read); a file the cache lacks is fetched. Files asked for afresh (after the error box) are
// fetched, and the service worker answers those from the host first. The version is that of the
// site this script is part of (sw.js names its cache alike); the cache is only looked in, never
// made, should that version's be gone.
const kept = self.name === 'kept' && !!self.caches;
// The address a kept answer came from: a file this worker handed over (see STAGE) was made here,
// and names it in its Content-Location.
const address = (response) =>
  response.url || new URL(response.headers.get('Content-Location') ?? '', location.href).href;
const CACHE = 'voranka-@VERSION@';
const keptFiles = kept
  ? caches
      .has(CACHE)
      .then((has) => (has ? caches.open(CACHE).then((cache) => Promise.all(FILES.map((name) => cache.match(name)))) : []))
      .then((responses) => responses.filter(Boolean))
      .then((responses) => new Map(responses.map((response) => [address(response), response])))
      .catch(() => new Map())
  : null;
// (Looked in by a kept page's worker alone.)
const fromCache = async (name) => (await keptFiles).get(new URL(name, location.href).href);

// A file of this version's cache, if it is there; it is only looked in, never made.
const cached = (name) =>
  self.caches ? caches.match(name, { cacheName: CACHE }).catch(() => undefined) : Promise.resolve(undefined);

// A first visit where the service worker can keep the site (a secure context) fetches the files and
// the module's code past the browser's HTTP cache: storing 36 answers there adds a fifth to the
// time they take (more in Firefox), while the game waits for them, and Firefox answered the code's
// request, which it might store, 80 to 120 ms after it was made, behind most of the files (past its
// cache, in under 30 ms). The service worker would fetch them all again when it keeps the site; so
// once the game is up, the worker hands it what it fetched in a cache of its own (STAGE), which the
// service worker's install takes the files from and removes. Elsewhere (no service worker to keep
// them) the HTTP cache keeps them for the next visit.
const STAGE = CACHE + '-fetched';
let fetched = !kept && self.caches ? new Map() : null; // name -> bytes, until they are handed over
let handing = false;

// Fetches a file's bytes; null when it cannot be had. A file the host cannot give comes from this
// version's cache, as the service worker would answer it: a worker made before the service
// worker took its page over may not be answered by it. `late`: a file the game fetches once it is
// up (the voice's recordings), which is neither timed as the start's nor handed over.
async function fetchBytes(name, again, late = false) {
  try {
    const mode = again ? { cache: 'no-cache' } : fetched && !late ? { cache: 'no-store' } : {};
    // Where there is no kept copy to look for, the request leaves at once: an await before it
    // would hold it until this script's whole task (the module's loader with it) has run.
    const copy = !again && kept ? await fromCache(name) : undefined;
    let response = copy || (await fetch(name, mode).catch(() => undefined));
    if (!response || !response.ok) response = (await cached(name)) || response;
    if (!response || !response.ok) return null;
    const bytes = new Uint8Array(await response.arrayBuffer());
    if (late) return bytes;
    marks.read = performance.timeOrigin + performance.now(); // the last file's bytes, so far
    if (fetched && !again) fetched.set(name, bytes);
    return bytes;
  } catch (e) {
    return null;
  }
}

// Once the first tick has run (in a task after the tick's): what the first fetches brought, for
// the service worker to keep (see STAGE); not where this version's cache is kept already. Whatever
// comes of it, the page then hears that it may start the service worker.
async function handOver() {
  const files = fetched;
  fetched = null;
  try {
    if (files && !(await caches.has(CACHE))) {
      const stage = await caches.open(STAGE);
      const put = (name, bytes, headers) =>
        stage.put(name, new Response(bytes, { headers: { 'Content-Location': name, ...headers } }));
      // One at a time, so that the game's ticks go on between them.
      for (const [name, bytes] of files) await put(name, bytes);
      // The module's code as the host sent it: the answer's own body, which compiling (from a
      // copy of it) left unread; its type lets a second visit compile it as it streams.
      const response = await code;
      if (response.ok && !response.bodyUsed)
        await put('voranka.wasm', await response.arrayBuffer(), { 'Content-Type': 'application/wasm' });
    }
  } catch (e) {
    // the service worker fetches what it does not find
  }
  send({ type: 'handed' });
}

// Everything the game needs starts coming at once: the module's code first, then the files. The
// module's loader (emscripten's voranka.js) takes the place of the line that imports it when the
// site is put together, so that it needs no fetch of its own, which would wait behind the
// pictures for a connection to the host. The code compiles while it streams in, from the start
// (from a host that does not call it WebAssembly, once it is all there), and the loader only
// makes the compiled module's instance. A kept visit looks the code up in the cache on its own, so
// that its compile does not wait for all the files to be read; any other visit asks for it at once.
const fetchCode = () => fetch('voranka.wasm', { credentials: 'same-origin', cache: fetched ? 'no-store' : 'default' });
const code = kept ? cached('voranka.wasm').then((copy) => copy || fetchCode()) : fetchCode();
const whole = () => code.then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes));
const compiled = WebAssembly.compileStreaming
  ? code.then((response) => WebAssembly.compileStreaming(response.clone())).catch(whole)
  : whole();
compiled.then(() => mark('compiled'), () => {});
let early = new Map(FILES.map((name) => [name, fetchBytes(name, false)]));
importScripts('voranka.js');
mark('loader');

let game = null; // the core, once the module has started
let filesReady = false; // the pictures are in the module's file system
let stage = null; // the page's stage, until the module can fit the frame into it
let timer = 0;
let frames = []; // what the running tick presented: for each flip, its rectangles
let screen = null; // the page's canvas, where it was handed over: its 2D context
let beeps = 0;
let presentMs = 0;
let accessible = false; // Prístupný režim, as the page's address asks
let said = null; // the line said last, until it is posted
let up = false; // the first tick has run
let clipsAsked = false; // the voice's recordings have been asked for
let clipsMay = false; // nothing else fetches the site's files now (the page says so; see fetchClips)
let focusSeen = 0; // the number of the page's last focus message handled

// The page's clock differs from this thread's: ticks are reported in time since the epoch.
const origin = performance.timeOrigin;
// The core's 32-bit millisecond count.
const now = () => Math.floor(performance.now()) >>> 0;

// Messages to the page leave in the order they were made, each once the pictures it carries are
// ready; pictures are handed over, not copied.
let sending = Promise.resolve();
function send(message, pictures = []) {
  sending = sending.then(async () => {
    const ready = await Promise.all(pictures);
    postMessage(message, ready);
    if (message.type === 'tick') mark('posted');
  });
}

// Where the worker can make ImageBitmaps and hand them over, each rectangle goes to the page as
// one: its pixels are put into the canvas's own form here, and the page only copies them.
// Elsewhere it goes as RGBA bytes.
let bitmaps = false;
const bitmapsWork = (async () => {
  try {
    const probe = await createImageBitmap(new ImageData(1, 1));
    new MessageChannel().port1.postMessage(probe, [probe]);
    return true;
  } catch (e) {
    return false;
  }
})();

// A flip: the rectangles (x, y, w, h each) in which the frame differs from the one before, and
// where the frame the canvas is to show lies in the module's memory (RGBA, FRAME_WIDTH pixels a
// row). A rectangle as wide as the frame is read where it lies; the rows of a narrower one are
// gathered in a buffer kept for the purpose (an engine that cuts a bitmap out of a larger
// picture may copy all of it first). Where the worker has the canvas, it puts those pixels there
// (the browser copies them before the call returns). Elsewhere an ImageBitmap is made straight
// from them for the page: the browser copies an ImageData's pixels when it is asked for the
// bitmap, before the call returns, so the next rectangle and the next tick may write there at
// once (a site test checks this of each engine). Bytes for the page are a copy; so are they
// should an engine refuse the bitmap, which none does for our frames: made later, they come from
// a frame as new or newer, and whatever changed there since is sent again after them.
const FRAME_WIDTH = 1022;
const FRAME_HEIGHT = 760;
let gathered = new Uint8ClampedArray(0);
function present(heap, frame, boxes) {
  const start = performance.now();
  const rects = [];
  for (let i = 0; i < boxes.length; i += 4) {
    const [x, y, w, h] = boxes.subarray(i, i + 4);
    const size = w * h * 4;
    const pixels = (memory) => {
      const at = memory.byteOffset + frame + (y * FRAME_WIDTH + x) * 4;
      if (w === FRAME_WIDTH) return new Uint8ClampedArray(memory.buffer, at, size);
      if (gathered.length < size) gathered = new Uint8ClampedArray(size);
      for (let row = 0; row < h; ++row) {
        const from = at + row * FRAME_WIDTH * 4;
        gathered.set(new Uint8ClampedArray(memory.buffer, from, w * 4), row * w * 4);
      }
      return gathered.subarray(0, size);
    };
    if (screen) {
      screen.putImageData(new ImageData(pixels(heap), w, h), x, y);
      rects.push({ x, y, w, h });
      continue;
    }
    const copy = () => pixels(game.HEAPU8).slice().buffer;
    rects.push({
      x, y, w, h,
      pixels: bitmaps ? createImageBitmap(new ImageData(pixels(heap), w, h)).catch(copy) : Promise.resolve(copy()),
    });
  }
  frames.push(rects);
  presentMs += performance.now() - start;
}

function beep() {
  beeps++;
}

// A line said: only the last of a moment's goes to the page. The samples are copied out of the
// module's memory here, as floats, so that the page only hands them to WebAudio.
function say(text, recordings, again) {
  const parts = recordings.map(({ rate, samples }) => {
    const floats = new Float32Array(samples.length);
    for (let i = 0; i < samples.length; i++) floats[i] = samples[i] / 32768;
    return { rate, samples: floats.buffer };
  });
  said = { type: 'say', text, clips: parts, again };
}
function sendSaid() {
  if (!said) return;
  send(said, said.clips.map((clip) => clip.samples));
  said = null;
}

// The voice's recordings, once the game is up (its first tick has run), the voice is on and
// nothing else is fetching the site's files, never before: all of them, into the module's files
// (hlas/) as the pictures are (a kept visit reads them from the site's cache), which the core is
// told of once they are all there. One that cannot be had is silent, and the core says so once, on
// the console. On a first visit the service worker keeps every file, the recordings with them: the
// page says when it has (or when there is none to wait for), so that no recording is fetched twice,
// and Firefox, asked for the same recordings by both at once, now and then stopped the next visit
// before its first frame. On a kept visit they may come at once. Eight are asked for at a time.
async function fetchClips() {
  if (clipsAsked || !up || !(clipsMay || kept) || !game._voranka_voice(-1)) return;
  clipsAsked = true;
  mark('clips');
  const names = [...Array(game._voranka_clip_count()).keys()].map((k) => game.UTF8ToString(game._voranka_clip_name(k)));
  const files = [];
  for (let i = 0; i < names.length; i += 8)
    files.push(...(await Promise.all(names.slice(i, i + 8).map((name) => fetchBytes(name, false, true)))));
  game.FS.mkdir('/hlas');
  names.forEach((name, k) => files[k] && game.FS.writeFile('/' + name, files[k], { canOwn: true }));
  mark('clipsIn');
  game._voranka_clips_in();
  sendSaid();
}

// The first tick keeps every picture's file and decodes the menu's background into memory the
// module has never used, and memory costs most the first time it is written, when the system
// makes it. So while the pictures come, this thread writes the memory they will take once, with
// the zeros it holds already: the module's untouched memory above all it has taken so far, as much
// as the site's own pictures need (every file and the largest picture's pixels; the site's
// assembly counts them), a slice at a time, and no more once the pictures are in. Nothing grows
// here. A kept visit has its files at hand as the module starts: there the slices would only hold
// up their reading.
function makeRoom() {
  if (kept) return;
  let from = game._sbrk(0);
  const end = Math.min(from + ROOM, game.HEAPU8.length);
  const slice = () => {
    if (filesReady || from >= end) return;
    const to = Math.min(from + (1 << 20), end);
    game.HEAPU8.fill(0, Math.max(from, game._sbrk(0)), to);
    from = to;
    setTimeout(slice);
  };
  slice();
}

// Fetches every picture and the font into the module's file system. A file that cannot be
// fetched is missing there, and the core's first tick reports it.
async function fetchFiles(again) {
  const names = [];
  for (let k = 0; k < game._voranka_picture_count(); ++k)
    names.push(game.UTF8ToString(game._voranka_picture_name(k)));
  const bytesOf = (name) => {
    const started = again ? null : early.get(name);
    early.delete(name);
    return started || fetchBytes(name, again);
  };
  const place = (name, bytes) => {
    const path = '/' + name;
    if (bytes) game.FS.writeFile(path, bytes, { canOwn: true });
    else if (game.FS.analyzePath(path).exists) game.FS.unlink(path);
  };
  const fonts = async () => {
    if (game.FS.analyzePath('/fonts/tahomabd.ttf').exists) return;
    for (const name of ['fonts/tahomabd.ttf', 'fonts/DejaVuSans-Bold.ttf']) {
      const bytes = await bytesOf(name);
      if (bytes) return place(name, bytes);
    }
  };
  const pictures = names.map(async (name) => place(name, await bytesOf(name)));
  await Promise.all([fonts(), ...pictures]);
}

function fit() {
  if (!game || !stage) return;
  game._voranka_fit(stage.w, stage.h);
  const [x, y, w, h] = [0, 1, 2, 3].map((i) => game._voranka_view(i));
  send({ type: 'view', x, y, w, h });
}

// Wakes the core when its next tick is due. The core counts whole milliseconds, and timers fire
// late, some engines' (WebKit's) by a millisecond and more, which would cost ticks; so the timer
// aims a millisecond before the one in which the tick falls due, and the worker waits out the
// rest here, on the game's own thread. (Not in hops through a MessageChannel: some engines carry
// a worker's port messages through the page's main thread, which may be busy.)
function schedule() {
  clearTimeout(timer);
  timer = 0;
  if (!game || !filesReady) return;
  const t = performance.now();
  const wait = game._voranka_wait(Math.floor(t) >>> 0);
  if (wait >= 0) timer = setTimeout(step, Math.max(wait - (t % 1) - 1, 0));
}

// A tick's message: each rectangle's pixels, once ready, in place of the promise of them.
function sendTick(message) {
  const pictures = message.frames
    .flat()
    .filter((rect) => rect.pixels)
    .map(async (rect) => (rect.pixels = await rect.pixels));
  send(message, pictures);
}

// In Prístupný režim: what the page lays over the frame, whenever it changed.
function sendAccess() {
  if (!accessible) return;
  const state = game.UTF8ToString(game._voranka_access());
  if (state) send({ type: 'access', state, focusSeen });
}

function step() {
  timer = 0;
  if (!game || !filesReady) return;
  while (game._voranka_wait(now()) > 0); // the last moments before it is due
  presentMs = 0;
  mark('tick');
  const start = performance.now();
  const result = game._voranka_step(now());
  if (result > 0) {
    const ms = performance.now() - start;
    mark('ticked');
    sendTick({ type: 'tick', at: origin + start, ms, wasmMs: ms - presentMs, frames, beeps });
  }
  sendAccess();
  sendSaid();
  frames = [];
  beeps = 0;
  if (result !== 0 && !handing) {
    handing = true;
    up = true;
    setTimeout(fetchClips);
    if (result < 0) fetched = null; // the files may be mended before the service worker keeps them
    setTimeout(handOver);
  }
  // A failed tick's box holds the next one back until it is closed (voranka_wait says so).
  if (result < 0) send({ type: 'error', text: game.UTF8ToString(game._voranka_failure()) });
  else schedule();
}

// What the page's tests ask: what the game has latched and which screen runs (MouseX, MouseY,
// MousePressed, ScreenState), and the frame the core painted last (0x00RRGGBB), alone or with
// the canvas.
function answer(what, value) {
  if (what === 'latch') return [[0, 1, 2, 3].map((i) => game._voranka_latch(i))];
  if (what === 'cards') return [[...Array(24).keys()].map((i) => game._voranka_test_card(i))];
  if (what === 'pace') {
    game._voranka_test_pace(value, now());
    schedule();
    return [true];
  }
  if (what === 'startup') {
    const at = (t) => performance.timeOrigin + t;
    const fetched = performance.getEntriesByType('resource').map((e) =>
      [e.name, at(e.startTime), at(e.responseStart), at(e.responseEnd), e.transferSize, e.encodedBodySize]);
    return [{ marks, fetched }];
  }
  const size = FRAME_WIDTH * FRAME_HEIGHT * 4;
  const frame = game.HEAPU8.slice(game._voranka_surface(), game._voranka_surface() + size).buffer;
  if (what === 'surface') return [frame, [frame]];
  // 'shown': that frame and the canvas as this worker drew it (RGBA), where it has the canvas.
  const shown = screen.getImageData(0, 0, FRAME_WIDTH, FRAME_HEIGHT).data.buffer;
  return [[frame, shown], [frame, shown]];
}

const handlers = {
  fit(message) {
    stage = message;
    fit();
  },
  active(message) {
    if (message.on) game._voranka_activate(now());
    else game._voranka_deactivate();
    schedule();
  },
  move(m) {
    game.ccall('voranka_pointer_move', 'number', ['number', 'number', 'string', 'number'], [m.x, m.y, String(m.kind), m.id]);
  },
  down(m) {
    game.ccall('voranka_pointer_down', null, ['number', 'number', 'string', 'number', 'number'], [m.x, m.y, String(m.kind), m.left, m.id]);
  },
  up(m) {
    game.ccall('voranka_pointer_up', null, ['number', 'number', 'string', 'number', 'number'], [m.x, m.y, String(m.kind), m.left, m.id]);
  },
  // The error box was closed: the pictures are fetched again and the next tick retries.
  async retry() {
    game._voranka_box_closed();
    filesReady = false;
    await fetchFiles(true);
    filesReady = true;
    schedule();
  },
  // Prístupný režim. The page says so before any other message, so this runs as soon as the module
  // has started, before the first tick; the core reads the mode and its tempo off the query.
  mode(message) {
    game.ccall('voranka_options', null, ['string'], [String(message.query)]);
    accessible = !!game._voranka_accessible();
  },
  voice(message) {
    game._voranka_voice(message.on ? 1 : 0);
    fetchClips();
  },
  clips() {
    clipsMay = true;
    fetchClips();
  },
  repeat() {
    game._voranka_repeat();
    sendSaid();
  },
  key(message) {
    game.ccall('voranka_key', 'number', ['string', 'number', 'number'], [String(message.key), message.repeat ? 1 : 0, now()]);
    sendAccess();
    sendSaid();
    schedule();
  },
  focus(message) {
    focusSeen = message.seq;
    game.ccall('voranka_focus', 'number', ['string'], [String(message.target)]);
    sendAccess();
    sendSaid();
  },
  press(message) {
    game.ccall('voranka_press', 'number', ['string'], [String(message.target)]);
    sendAccess();
    sendSaid();
  },
  ask(message) {
    const [value, transfer] = answer(message.what, message.value);
    send({ type: 'answer', id: message.id, value }, transfer);
  },
};

// The page's canvas, handed over as the page's script runs. Its memory is made (and cleared) at
// its first drawing, which happens here at once, while the module and the files come, not on the
// first frame's way.
function takeCanvas(canvas) {
  screen = canvas.getContext('2d', { alpha: false });
  screen.fillRect(0, 0, 1, 1);
}

// Messages that come before the module has started wait for it, in order; the canvas is taken
// at once.
let waiting = [];
onmessage = (event) => {
  if (event.data.type === 'canvas') takeCanvas(event.data.canvas);
  else if (waiting) waiting.push(event.data);
  else handlers[event.data.type](event.data);
};

Voranka({
  present,
  beep,
  say,
  log: (text) => send({ type: 'log', text }),
  // The module's code was asked for, and compiled, from the start.
  instantiateWasm(imports, receive) {
    compiled
      .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
      .catch((error) => error instanceof WebAssembly.CompileError && postMessage({ type: 'old' }));
    return {};
  },
}).then(async (module) => {
  mark('module');
  game = module;
  game.FS.mkdir('/obr');
  game.FS.mkdir('/fonts');
  const earlier = waiting;
  waiting = null;
  for (const message of earlier) handlers[message.type](message);
  mark('built'); // the page's first messages handled: the game is made with the first of them
  // While the files come, the module runs the first tick's loops over pixels on a small picture:
  // an engine that runs new code slowly at first (WebKit) then runs the first tick at its speed.
  game._voranka_warm_up();
  mark('warm');
  makeRoom();
  await fetchFiles(false);
  mark('files');
  bitmaps = await bitmapsWork;
  mark('bitmaps');
  filesReady = true;
  schedule();
}, () => postMessage({ type: 'old' }));
