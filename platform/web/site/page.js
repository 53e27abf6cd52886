// The page around the game: loads the module and the site's files, wakes the core when a tick is
// due, passes pointer reports on, shows each frame, sounds the beep and shows the error box.
// Every rule of the game (pacing, fitting, which reports count, quick taps) lives in the core;
// this file only translates the browser's events for it.
'use strict';

(function () {
  const bar = document.getElementById('bar');
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('frame');
  const loading = document.getElementById('loading');
  const errorBox = document.getElementById('error');
  const errorText = document.getElementById('error-text');
  const errorOk = document.getElementById('error-ok');
  const fullscreen = document.getElementById('fullscreen');

  const context = canvas.getContext('2d', { alpha: false });
  const image = context.createImageData(canvas.width, canvas.height);
  context.fillStyle = '#000';
  context.fillRect(0, 0, canvas.width, canvas.height); // black until the first frame

  let game = null; // the core, once the module has started
  let filesReady = false; // the pictures are in the module's file system
  let boxOpen = false; // the error box is modal: no tick while it is open
  let active = false; // visible and focused
  let timer = 0;
  let audio = null;
  let toneEnd = 0; // when the tones queued so far have sounded
  let finger = null; // the pointer id of the first finger; other fingers do not count

  // Figures the site's tests and measurements read: when the first frame came, how many ticks
  // ran, how long the latest ones took, and what the game has latched.
  const figures = {
    firstFrame: null,
    ticks: 0,
    tickMs: [], // whole ticks
    wasmMs: [], // the same ticks without putting the frame on the canvas
    tickAt: [], // when they began, on the page's clock
    latch: (part) => game._voranka_latch(part),
    // How many pixels of the canvas differ from the frame the core painted last.
    unshown: () => {
      const shown = context.getImageData(0, 0, canvas.width, canvas.height).data;
      const size = canvas.width * canvas.height;
      const painted = new Uint32Array(game.HEAPU8.buffer, game._voranka_surface(), size);
      let count = 0;
      for (let i = 0; i < size; i++) {
        const p = painted[i];
        const j = i * 4;
        if (shown[j] !== ((p >>> 16) & 255) || shown[j + 1] !== ((p >>> 8) & 255) || shown[j + 2] !== (p & 255))
          count++;
      }
      return count;
    },
  };
  let presentMs = 0;
  window.vorankaFigures = figures;

  // The page's millisecond clock as the core's 32-bit count.
  const now = () => Math.floor(performance.now()) >>> 0;

  // Puts the rectangles (x, y, w, h each) in which a frame differs from the one before on the
  // canvas; everywhere else the canvas shows that frame already.
  function showFrame(rgba, boxes) {
    const start = performance.now();
    for (let i = 0; i < boxes.length; i += 4) {
      const x = boxes[i], y = boxes[i + 1], w = boxes[i + 2], h = boxes[i + 3];
      for (let row = y; row < y + h; row++) {
        const from = (row * canvas.width + x) * 4;
        image.data.set(rgba.subarray(from, from + w * 4), from);
      }
      context.putImageData(image, 0, 0, x, y, w, h);
    }
    presentMs += performance.now() - start;
    if (figures.firstFrame === null) figures.firstFrame = performance.now();
    loading.hidden = true;
  }

  // A short tone like the desktop's: 880 Hz for 120 ms, queued behind the tones still sounding,
  // and not added to a backlog of more than half a second. Never waited for.
  function beep() {
    if (!audio || audio.state !== 'running') return;
    try {
      const start = Math.max(audio.currentTime, toneEnd);
      if (start - audio.currentTime > 0.5) return;
      const tone = audio.createOscillator();
      const gain = audio.createGain();
      tone.frequency.value = 880;
      gain.gain.setValueAtTime(0, start);
      gain.gain.linearRampToValueAtTime(0.3, start + 0.006);
      gain.gain.exponentialRampToValueAtTime(0.001, start + 0.12);
      tone.connect(gain).connect(audio.destination);
      tone.start(start);
      tone.stop(start + 0.12);
      toneEnd = start + 0.12;
    } catch (e) {
      // No sound, and no failure either.
    }
  }

  // Browsers let sound start only from a press.
  function wakeAudio() {
    try {
      if (!audio) {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (Context) audio = new Context();
      } else if (audio.state === 'suspended') {
        audio.resume();
      }
    } catch (e) {
      audio = null;
    }
  }

  // Places the canvas where the core fits the frame into the stage.
  function fit() {
    if (!game) return;
    game._voranka_fit(stage.clientWidth, stage.clientHeight);
    const [x, y, w, h] = [0, 1, 2, 3].map((i) => game._voranka_view(i));
    canvas.style.left = x + 'px';
    canvas.style.top = y + 'px';
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
  }

  // Fetches a file's bytes; null when it cannot be had.
  async function fetchBytes(name, again) {
    try {
      const response = await fetch(name, again ? { cache: 'no-cache' } : {});
      return response.ok ? new Uint8Array(await response.arrayBuffer()) : null;
    } catch (e) {
      return null;
    }
  }

  // The pictures the site ships start coming while the module still compiles (see the start
  // below); the core's own list decides which of them it reads.
  let early = new Map();

  // Fetches every picture and the font into the module's file system. A file the page cannot
  // fetch is missing there, and the core's first tick reports it.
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

  // Timers fire a little late, which would cost a tick a second; so the page wakes a millisecond
  // early and waits out the rest in short hops that let every other event through.
  const hop = new MessageChannel();
  let hopping = false;
  hop.port1.onmessage = () => {
    if (!hopping) return;
    hopping = false;
    step();
  };

  function schedule() {
    clearTimeout(timer);
    timer = 0;
    hopping = false;
    if (!game || !filesReady || boxOpen) return;
    const wait = game._voranka_wait(now());
    if (wait < 0) return;
    if (wait > 1) {
      timer = setTimeout(step, wait - 1);
    } else {
      hopping = true;
      hop.port2.postMessage(null);
    }
  }

  function step() {
    timer = 0;
    if (!game || !filesReady || boxOpen) return;
    presentMs = 0;
    const start = performance.now();
    const result = game._voranka_step(now());
    if (result > 0) {
      const spent = performance.now() - start;
      figures.ticks++;
      figures.tickMs.push(spent);
      figures.wasmMs.push(spent - presentMs);
      figures.tickAt.push(start);
      if (figures.tickMs.length > 4000) {
        figures.tickMs.splice(0, 2000);
        figures.wasmMs.splice(0, 2000);
        figures.tickAt.splice(0, 2000);
      }
    }
    if (result < 0) showError(game.UTF8ToString(game._voranka_failure()));
    else schedule();
  }

  // The box is modal for the keyboard too: the page behind it is inert while it is open.
  function showError(text) {
    boxOpen = true;
    bar.inert = stage.inert = true;
    clearTimeout(timer);
    timer = 0;
    finger = null;
    loading.hidden = true;
    errorText.textContent = text;
    errorBox.hidden = false;
    errorOk.focus();
  }

  // Closing the box fetches the pictures again; the next tick retries the whole first tick.
  errorOk.addEventListener('click', async () => {
    errorBox.hidden = true;
    bar.inert = stage.inert = false;
    filesReady = false;
    await fetchFiles(true);
    filesReady = true;
    boxOpen = false;
    schedule();
  });

  // Active means visible and focused.
  function updateActive() {
    if (!game) return;
    const now_active = document.visibilityState === 'visible' && document.hasFocus();
    if (now_active && !active) game._voranka_activate(now());
    if (!now_active && active) {
      game._voranka_deactivate();
      finger = null;
    }
    active = now_active;
    schedule();
  }
  window.addEventListener('focus', updateActive);
  window.addEventListener('blur', updateActive);
  document.addEventListener('visibilitychange', updateActive);

  // Pointer reports, in the stage's CSS pixels.
  const KIND = { mouse: 0, touch: 1, pen: 2 };
  const BUTTON_BIT = [1, 4, 2, 8, 16]; // e.button to its bit in e.buttons
  function where(e) {
    const r = stage.getBoundingClientRect();
    return [Math.floor(e.clientX - r.left), Math.floor(e.clientY - r.top)];
  }
  // Whether the report belongs to a pointer that counts: the mouse, a pen, or the first finger.
  function counts(e) {
    return e.pointerType !== 'touch' || e.pointerId === finger;
  }
  function press(e) {
    const [x, y] = where(e);
    const left = e.button === 0;
    if (game._voranka_pointer_down(x, y, KIND[e.pointerType] || 0, left ? 1 : 0)) {
      try {
        canvas.setPointerCapture(e.pointerId);
      } catch (err) {
        // The pointer is gone already; its release comes all the same.
      }
    }
  }
  function release(e) {
    const [x, y] = where(e);
    // A cancelled pointer (a finger or pen the browser took over) lets go of its contact.
    const left = e.type === 'pointercancel' || e.button === 0;
    game._voranka_pointer_up(x, y, KIND[e.pointerType] || 0, left ? 1 : 0);
  }

  canvas.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    wakeAudio();
    if (!game || boxOpen) return;
    if (e.pointerType === 'touch') {
      if (finger !== null) return;
      finger = e.pointerId;
    }
    press(e);
  });
  window.addEventListener('pointermove', (e) => {
    if (!game || boxOpen || !counts(e)) return;
    const [x, y] = where(e);
    game._voranka_pointer_move(x, y);
    // A second mouse button pressed or let go while another is held comes with a move.
    if (e.pointerType !== 'touch' && e.button >= 0) {
      if (!(e.buttons & BUTTON_BIT[e.button])) release(e);
      else if (e.target === canvas) press(e);
    }
  });
  const up = (e) => {
    if (!game || boxOpen || !counts(e)) return;
    if (e.pointerType === 'touch') finger = null;
    release(e);
  };
  window.addEventListener('pointerup', up);
  window.addEventListener('pointercancel', up);
  window.addEventListener('contextmenu', (e) => e.preventDefault());
  // No scrolling, zooming or double-tap zoom under the game.
  for (const type of ['touchstart', 'touchmove', 'gesturestart', 'dblclick', 'wheel'])
    document.addEventListener(type, (e) => e.target === canvas && e.preventDefault(), {
      passive: false,
    });

  fullscreen.addEventListener('click', () => {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (document.documentElement.requestFullscreen)
      document.documentElement.requestFullscreen().catch(() => {});
  });
  if (!document.fullscreenEnabled) fullscreen.hidden = true;

  window.addEventListener('resize', fit);
  new ResizeObserver(fit).observe(stage);

  const starting = Voranka({ showFrame, beep }); // asks for the module's code first
  early = new Map((window.vorankaFiles || []).map((name) => [name, fetchBytes(name, false)]));
  starting.then(async (module) => {
    game = module;
    game.FS.mkdir('/obr');
    game.FS.mkdir('/fonts');
    fit();
    await fetchFiles(false);
    filesReady = true;
    updateActive();
  });

  // Offline after the first visit. Each visit also looks for a new version of the site, which
  // takes over once no page of the old one is open.
  if ('serviceWorker' in navigator && window.isSecureContext)
    window.addEventListener('load', () =>
      navigator.serviceWorker
        .register('sw.js')
        .then((registration) => registration.update())
        .catch(() => {}),
    );
})();
