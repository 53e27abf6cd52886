// The page around the game. The game itself runs in its own worker (worker.js); this thread only
// passes the pointer, the page's focus and visibility and the stage's size to it, sounds the beep,
// says the voice's lines and shows the error box. The worker draws on the canvas itself where the
// browser lets it (an OffscreenCanvas); elsewhere this thread puts the rectangles of each frame it
// sends there.
// Every rule of the game (pacing, fitting, which reports count, quick taps) lives in the core.
'use strict';

(function () {
  // A browser that cannot run the module sees the page's message instead (index.html).
  if (!window.vorankaCanPlay) return;
  const worker = window.vorankaWorker; // started by the page's head (index.html)
  const marks = { made: worker.made, page: performance.now() }; // steps of the start, this page's clock
  // Prístupný režim (index.html sees it in the address, and has told the worker).
  const accessible = !!window.vorankaMode;
  // The page's words, from the game's word catalogue (shell/words.h), put in as the site is made.
  const WORDS = @WORDS@;

  const bar = document.getElementById('bar');
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('frame');
  const loading = document.getElementById('loading');
  const errorBox = document.getElementById('error');
  const errorText = document.getElementById('error-text');
  const errorOk = document.getElementById('error-ok');
  const fullscreen = document.getElementById('fullscreen');

  // The canvas is handed to the worker where the browser can draw on it there: its memory, every
  // drawing and each frame's way to the screen then cost this thread nothing (made here, the
  // canvas's memory and each new frame's copy for the screen took the thread 12 ms and more at
  // the start, long tasks on a slow machine). Elsewhere this thread draws (context).
  let context = null;
  if (window.OffscreenCanvasRenderingContext2D && canvas.transferControlToOffscreen) {
    const offscreen = canvas.transferControlToOffscreen();
    worker.postMessage({ type: 'canvas', canvas: offscreen }, [offscreen]);
  } else {
    context = canvas.getContext('2d', { alpha: false }); // black until the first frame
  }

  let boxOpen = false; // the error box is modal
  let active = false; // visible and focused
  let audio = null;
  let toneEnd = 0; // when the tones queued so far have sounded
  let scale = 1; // device pixels per CSS pixel, as the stage was last fitted
  let loaded = false; // the page's load event has come
  let keeping = false; // the service worker is registered
  let handed = false; // the worker has handed the files it fetched over for the service worker

  // Questions of the page's tests to the worker, by number.
  const asked = new Map();
  let asking = 0;
  const ask = (what, value) =>
    new Promise((resolve) => {
      asked.set(++asking, resolve);
      worker.postMessage({ type: 'ask', id: asking, what, value });
    });

  // Figures the site's tests and measurements read: when the first frame came, how many ticks
  // ran, when they began (on this page's clock) and how long they took in the worker, how long
  // putting frames on the canvas took here, and what the game has latched.
  const figures = {
    firstFrame: null,
    firstBox: null, // the canvas's box (x, y, width, height) when the first frame was put on it
    ticks: 0,
    tickMs: [], // whole ticks, in the worker
    wasmMs: [], // the same ticks without packing the changed rectangles
    tickAt: [],
    showMs: [], // putting a tick's rectangles on the canvas, here
    // [MouseX, MouseY, MousePressed, ScreenState]
    latch: () => ask('latch'),
    // The memory game's cards, slot by slot (-1 once gone), and the ticks `ms` apart from now on:
    // for the tests that play whole games.
    cards: () => ask('cards'),
    pace: (ms) => ask('pace', ms),
    // When each step of the start was reached, in milliseconds since navigation on this page's
    // clock: the page's and the worker's marks, and every fetch of both with its start, its first
    // byte and its end, and its bytes ([address, start, first byte, end, bytes sent, body bytes]).
    startup: async () => {
      const { marks: inWorker, fetched } = await ask('startup');
      const worker = Object.fromEntries(Object.entries(inWorker).map(([name, t]) => [name, t - origin]));
      const here = ['navigation', 'resource'].flatMap((type) => performance.getEntriesByType(type)).map((e) =>
        [e.name, e.startTime, e.responseStart, e.responseEnd, e.transferSize, e.encodedBodySize]);
      return {
        page: marks,
        worker,
        fetched: [...here, ...fetched.map(([name, ...times]) => [name, ...times.slice(0, 3).map((t) => t - origin), ...times.slice(3)])],
      };
    },
    // How many pixels of the canvas (as the worker drew it, where it draws) differ from the frame
    // the core painted last. Every frame the worker presented before its answer is on the canvas
    // by the time the answer comes.
    unshown: async () => {
      const [surface, drawn] = context
        ? [await ask('surface'), context.getImageData(0, 0, canvas.width, canvas.height).data.buffer]
        : await ask('shown');
      const painted = new Uint32Array(surface);
      const shown = new Uint8Array(drawn);
      let count = 0;
      for (let i = 0; i < painted.length; i++) {
        const p = painted[i];
        const j = i * 4;
        if (shown[j] !== ((p >>> 16) & 255) || shown[j + 1] !== ((p >>> 8) & 255) || shown[j + 2] !== (p & 255))
          count++;
      }
      return count;
    },
  };
  window.vorankaFigures = figures;

  // The worker's clock to this page's.
  const origin = performance.timeOrigin;

  // Puts the rectangles in which a frame differs from the one before on the canvas; everywhere
  // else the canvas shows that frame already. Each comes as an ImageBitmap, or as RGBA bytes from
  // a worker that cannot make one.
  function show(rects) {
    for (const { x, y, w, h, pixels } of rects) {
      if (pixels instanceof ArrayBuffer) {
        context.putImageData(new ImageData(new Uint8ClampedArray(pixels), w, h), x, y);
      } else {
        // Not closed here: an engine may draw it later than the call (WebKit does).
        context.drawImage(pixels, x, y);
      }
    }
  }

  function tick(message) {
    const start = performance.now();
    marks.tick ??= start;
    if (context) for (const rects of message.frames) show(rects);
    for (let i = 0; i < message.beeps; i++) beep();
    figures.ticks++;
    figures.tickMs.push(message.ms);
    figures.wasmMs.push(message.wasmMs);
    figures.tickAt.push(message.at - origin);
    figures.showMs.push(performance.now() - start);
    if (figures.tickMs.length > 4000)
      for (const list of [figures.tickMs, figures.wasmMs, figures.tickAt, figures.showMs]) list.splice(0, 2000);
    if (message.frames.length && figures.firstFrame === null) {
      figures.firstFrame = marks.drawn = performance.now();
      const box = canvas.getBoundingClientRect();
      figures.firstBox = [box.x, box.y, box.width, box.height];
      loading.hidden = true;
      keepOffline();
    }
  }

  // The core's alert tone, the desktop's: its pitch, its length, its loudness a millisecond apart
  // and how long a backlog of tones may grow, as the site's assembly takes them from the core.
  const TONE = @TONE@;
  const loudness = new Float32Array(TONE.loudness);
  // Queued behind the tones still sounding, and not added to too long a backlog. Never waited for.
  function beep() {
    if (!audio || audio.state !== 'running') return;
    try {
      const start = Math.max(audio.currentTime, toneEnd);
      if (start - audio.currentTime > TONE.backlog) return;
      const tone = audio.createOscillator();
      const gain = audio.createGain();
      tone.frequency.value = TONE.frequency;
      gain.gain.setValueCurveAtTime(loudness, start, TONE.length);
      tone.connect(gain).connect(audio.destination);
      tone.start(start);
      tone.stop(start + TONE.length);
      toneEnd = start + TONE.length;
    } catch (e) {
      // No sound, and no failure either.
    }
  }

  // Browsers let sound start only from the page's first tap, click or key (and again from one
  // after the browser suspended it). The voice starts with it too: the line that is due is said.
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
    // A finger's press is not yet such a gesture, its release is; where the browser says, it is
    // asked (a device's voice refuses to start before one).
    if (gestured || (navigator.userActivation && !navigator.userActivation.hasBeenActive)) return;
    gestured = true;
    if (due) say(due);
    due = null;
  }
  // A mouse's press may come before the browser counts it as a gesture (it counts the mousedown
  // that follows the pointerdown): its click is asked as well.
  for (const type of ['pointerdown', 'pointerup', 'click', 'keydown'])
    window.addEventListener(type, (e) => e.isTrusted && wakeAudio(), { capture: true, passive: true });

  // The voice (?hlas, or the bar's Hlas for the visit). The core decides what is said and when;
  // the worker hands each line on as it is said: its words, and its recordings' samples once the
  // worker has them. Where the device has a Slovak voice that works offline, that voice says the
  // words; elsewhere the recordings play through Web Audio, beside the beep and at the desktop's
  // loudness against it. A new line cuts off the one being said; the beep goes on.
  const voiceButton = document.getElementById('voice');
  const repeatButton = document.getElementById('repeat');
  let voice = !!window.vorankaVoice;
  let gestured = false; // a tap, click or key has come: sound may start
  let due = null; // the last line handed before that
  let saying = []; // the sources of the recordings being said
  let level = null; // the voice's gain
  // For the tests: every line handed (its words), every line said ([how, words, recordings]), why
  // a line was silent, and the state of the page's sound ('none' before the first press).
  figures.voice = { handed: [], said: [], logged: [], sound: () => (audio ? audio.state : 'none') };
  const VOICE = @VOICE@;
  const deviceVoice = () =>
    window.speechSynthesis && speechSynthesis.getVoices().find((v) => /^sk/i.test(v.lang) && v.localService);

  function hush() {
    for (const source of saying)
      try {
        source.stop();
      } catch (e) {
        // ended already
      }
    saying = [];
    if (window.speechSynthesis) speechSynthesis.cancel();
  }

  function say(line) {
    if (!voice) return;
    if (!gestured) {
      due = line;
      return;
    }
    hush();
    try {
      const device = deviceVoice();
      if (device) {
        const utterance = new SpeechSynthesisUtterance(line.text);
        utterance.voice = device;
        utterance.lang = device.lang;
        utterance.rate = VOICE.rate;
        speechSynthesis.speak(utterance);
        figures.voice.said.push(['device', line.text, 0]);
        return;
      }
      if (!audio) return;
      if (!level) {
        level = audio.createGain();
        level.gain.value = VOICE.level;
        level.connect(audio.destination);
      }
      let at = audio.currentTime;
      for (const { rate, samples } of line.clips) {
        const buffer = audio.createBuffer(1, samples.byteLength / 4, rate);
        buffer.copyToChannel(new Float32Array(samples), 0);
        const source = audio.createBufferSource();
        source.buffer = buffer;
        source.connect(level);
        source.start(at);
        at += buffer.duration;
        saying.push(source);
      }
      figures.voice.said.push(['clips', line.text, line.clips.length]);
    } catch (e) {
      // No sound, and no failure either.
    }
  }

  function heard(line) {
    // No words: the voice was turned off, and the line being said falls silent.
    if (!line.text) {
      hush();
      due = null;
      return;
    }
    figures.voice.handed.push(line.text);
    // The same line again with its recordings, which came in the meantime: said in its place.
    if (line.again) {
      if (due && due.text === line.text) due = line;
      return;
    }
    say(line);
  }

  // Nothing of the device's speech is touched while the voice is off.
  function setVoice(on) {
    voice = on;
    // Some browsers read the device's voices only when first asked for them, in the background:
    // asked in a task of its own, not in the page's first, where it cost chromium 4 to 8 ms.
    if (on && window.speechSynthesis) setTimeout(() => speechSynthesis.getVoices());
    document.documentElement.classList.toggle('hlas', on);
    voiceButton.setAttribute('aria-pressed', String(on));
  }
  setVoice(voice);
  voiceButton.addEventListener('click', () => {
    setVoice(!voice);
    if (!voice) hush();
    due = null;
    worker.postMessage({ type: 'voice', on: voice });
  });
  repeatButton.addEventListener('click', () => worker.postMessage({ type: 'repeat' }));
  // The key that says the last line again (as the core's key map names it), anywhere on the page
  // while the voice is on; within the game in Prístupný režim it goes with the game's other keys.
  const REPEAT_KEYS = new Set(@REPEAT_KEYS@);
  document.addEventListener('keydown', (e) => {
    if (!voice || e.altKey || e.ctrlKey || e.metaKey || !REPEAT_KEYS.has(e.key)) return;
    if (accessible && inLayer(document.activeElement)) return;
    worker.postMessage({ type: 'key', key: e.key, repeat: e.repeat });
  });

  // The core fits the frame into the stage in device pixels, so that where a frame pixel is a
  // whole number of device pixels it is shown as such, sharp; any other scale is smooth.
  function fit() {
    scale = window.devicePixelRatio || 1;
    const w = Math.round(stage.clientWidth * scale);
    const h = Math.round(stage.clientHeight * scale);
    worker.postMessage({ type: 'fit', w, h });
  }
  function place(view) {
    // Where this thread draws, the canvas's memory is made (and cleared) at its first drawing:
    // that happens in a moment of its own once the frame is first placed (the game is made, its
    // files still coming), not in the first frame's task, nor while the worker starts, which
    // waits for this thread.
    if (context && !frameView) setTimeout(() => context.fillRect(0, 0, 1, 1));
    const style = canvas.style;
    style.left = view.x / scale + 'px';
    style.top = view.y / scale + 'px';
    style.width = view.w / scale + 'px';
    style.height = view.h / scale + 'px';
    const whole = view.w % canvas.width === 0 && view.w / canvas.width === view.h / canvas.height;
    canvas.classList.toggle('sharp', whole);
    canvas.classList.add('placed');
    marks.placed ??= performance.now();
    frameView = view;
    layOut();
  }

  function showOld() {
    document.documentElement.classList.add('old');
  }

  // The box is modal for the keyboard too: the page behind it is inert while it is open.
  function showError(text) {
    boxOpen = true;
    bar.inert = stage.inert = true;
    loading.hidden = true;
    errorText.textContent = text;
    errorBox.hidden = false;
    errorOk.focus();
    keepOffline();
  }

  // Tab stays on the box's button, as in any modal dialog, also where the browser lacks inert.
  document.addEventListener('keydown', (e) => {
    if (!boxOpen || e.key !== 'Tab') return;
    e.preventDefault();
    errorOk.focus();
  });

  // Closing the box has the worker fetch the pictures again; its next tick retries the whole
  // first tick.
  errorOk.addEventListener('click', () => {
    errorBox.hidden = true;
    bar.inert = stage.inert = false;
    boxOpen = false;
    worker.postMessage({ type: 'retry' });
  });

  // Prístupný režim: over the frame, an element for each target of the screen (a button with the
  // name the core gives it, where the target lies), which takes the browser's focus for the
  // keyboard and a screen reader, and lets the pointer through to the canvas; and a status region
  // that says what the game shows as text. The core keeps the focus; the page follows it.
  const layer = document.getElementById('targets');
  const status = document.getElementById('status');
  const elements = new Map(); // target id to its element
  let frameView = null; // where the frame lies in the stage, in device pixels
  let targets = []; // the screen's targets, as last told
  let focusId = ''; // the core's focus, or the one it was told last
  let focusSent = 0; // the number of the last focus told to the core
  const target = (element) => element && element.dataset && element.dataset.target;
  const inLayer = (element) => element && element.parentNode === layer;

  // Puts each target's element where its box lies on the frame, in CSS pixels of the stage.
  function layOut() {
    if (!frameView) return;
    const x = (v) => (frameView.x + (v * frameView.w) / 1022) / scale;
    const y = (v) => (frameView.y + (v * frameView.h) / 760) / scale;
    for (const t of targets) {
      const style = elements.get(t.id).style;
      style.left = x(t.x) + 'px';
      style.top = y(t.y) + 'px';
      style.width = x(t.x + t.w) - x(t.x) + 'px';
      style.height = y(t.y + t.h) - y(t.y) + 'px';
    }
  }

  function showAccess(state, focusSeen) {
    const had = document.activeElement;
    const hadFocus = inLayer(had) || had === document.body || had === null;
    targets = state.targets;
    const live = new Set(targets.map((t) => t.id));
    for (const [id, element] of elements)
      if (!live.has(id)) {
        element.remove();
        elements.delete(id);
      }
    // In the core's order, which is the reading order.
    let before = layer.firstChild;
    for (const t of targets) {
      let element = elements.get(t.id);
      if (!element) {
        element = document.createElement('button');
        element.type = 'button';
        element.dataset.target = t.id;
        elements.set(t.id, element);
      }
      if (element.getAttribute('aria-label') !== t.name) element.setAttribute('aria-label', t.name);
      if (element !== before) layer.insertBefore(element, before);
      before = element.nextSibling;
    }
    layOut();
    layer.setAttribute('aria-label', state.carrying ? WORDS.chooseContainer : WORDS.game);
    // The browser's focus goes where the core's went, if it was in the game already; but not from
    // a state the core sent before it heard where the focus went since (a Tab then Enter at once
    // would otherwise act on the target the focus had just left).
    if (focusSeen === focusSent) {
      focusId = state.focus;
      const focus = elements.get(focusId);
      if (focus && hadFocus && document.activeElement !== focus) focus.focus({ preventScroll: true });
    }
    // The same words again are a change too, so that a screen reader says them again.
    if (state.say.length) {
      const words = state.say.join(' ');
      status.textContent = status.textContent === words ? words + '\u00a0' : words;
    }
  }

  if (accessible) {
    layer.hidden = false;
    layer.addEventListener('focusin', (e) => {
      const id = target(e.target);
      if (id && id !== focusId) {
        focusId = id;
        worker.postMessage({ type: 'focus', target: id, seq: ++focusSent });
      }
    });
    // Enter, Space and a screen reader's activation all come as a click of the element.
    layer.addEventListener('click', (e) => {
      const id = target(e.target);
      if (id) worker.postMessage({ type: 'press', target: id });
    });
    // The keys the game takes beside them (the arrows, the digits, P, Z), by the browser's names, as
    // the site's assembly takes them from the core, which says what each does: only while the
    // focus is in the game, so that these single keys act nowhere else.
    const KEYS = new Set(@KEYS@);
    document.addEventListener('keydown', (e) => {
      if (e.altKey || e.ctrlKey || e.metaKey || !KEYS.has(e.key)) return;
      if (!inLayer(document.activeElement)) return;
      worker.postMessage({ type: 'key', key: e.key, repeat: e.repeat });
      e.preventDefault();
    });
  }

  worker.onmessage = (event) => {
    const message = event.data;
    if (message.type === 'tick') tick(message);
    else if (message.type === 'view') place(message);
    else if (message.type === 'access') showAccess(JSON.parse(message.state), message.focusSeen);
    else if (message.type === 'say') heard(message);
    else if (message.type === 'log') {
      console.warn('VORANKA: ' + message.text);
      figures.voice.logged.push(message.text);
    }
    else if (message.type === 'error') showError(message.text);
    else if (message.type === 'old') showOld();
    else if (message.type === 'handed') {
      handed = true;
      keepOffline();
    }
    else if (message.type === 'answer') {
      asked.get(message.id)(message.value);
      asked.delete(message.id);
    }
  };
  for (const event of worker.early.splice(0)) worker.onmessage(event);

  // Active means visible and focused.
  function updateActive() {
    const nowActive = document.visibilityState === 'visible' && document.hasFocus();
    if (nowActive !== active) worker.postMessage({ type: 'active', on: nowActive });
    active = nowActive;
    keepOffline();
  }
  window.addEventListener('focus', updateActive);
  window.addEventListener('blur', updateActive);
  document.addEventListener('visibilitychange', updateActive);

  // Pointer reports, in the stage's device pixels, with the pointer's type and id: the core
  // decides what each device does and which finger counts. While the error box is open the core
  // holds them back.
  const BUTTON_BIT = [1, 4, 2, 8, 16]; // e.button to its bit in e.buttons
  function report(type, e, left) {
    const r = stage.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * scale);
    const y = Math.floor((e.clientY - r.top) * scale);
    worker.postMessage({ type, x, y, kind: e.pointerType, left: left ? 1 : 0, id: e.pointerId | 0 });
  }
  // Every press holds the pointer, so that its release is seen wherever it happens; the core
  // decides which presses capture it for the game.
  function press(e) {
    report('down', e, e.button === 0);
    try {
      canvas.setPointerCapture(e.pointerId);
    } catch (err) {
      // The pointer is gone already; its release comes all the same.
    }
  }
  // A cancelled pointer (a finger or pen the browser took over) lets go of its contact.
  const release = (e) => report('up', e, e.type === 'pointercancel' || e.button === 0);

  // The press's default action is left alone (WebKit then drops a pen's release); the frame's
  // styles and the touch handlers below keep the browser's own gestures off it.
  canvas.addEventListener('pointerdown', press);
  window.addEventListener('pointermove', (e) => {
    report('move', e);
    // A second mouse button pressed or let go while another is held comes with a move.
    if (e.pointerType !== 'touch' && e.button >= 0) {
      if (!(e.buttons & BUTTON_BIT[e.button])) release(e);
      else if (e.target === canvas) press(e);
    }
  });
  window.addEventListener('pointerup', release);
  window.addEventListener('pointercancel', release);
  window.addEventListener('contextmenu', (e) => e.preventDefault());
  // No scrolling, zooming or double-tap zoom under the game; the rest of the page zooms.
  for (const type of ['touchstart', 'touchmove', 'gesturestart', 'dblclick', 'wheel'])
    document.addEventListener(type, (e) => e.target === canvas && e.preventDefault(), {
      passive: false,
    });

  // Full screen where the browser offers it (not on an iPhone, for one).
  fullscreen.addEventListener('click', () => {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else document.documentElement.requestFullscreen().catch(() => {});
  });
  fullscreen.hidden = !document.fullscreenEnabled;

  // The stage's first size comes with the page's first layout, not forced earlier.
  window.addEventListener('resize', fit);
  if (window.ResizeObserver) new ResizeObserver(fit).observe(stage);
  else fit();
  // A change of the device pixel ratio (a zoom, another screen) that leaves the CSS size alone.
  const watchRatio = () =>
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
      fit();
      watchRatio();
    }, { once: true });
  if (window.matchMedia) watchRatio();
  updateActive();

  // Offline after the first visit. Each visit also looks for a new version of the site, which
  // takes over once no page of the old one is open. A first visit's service worker fetches and
  // keeps every file of the site, so it starts only once the game is up (its first frame, and the
  // worker has handed over the files it fetched, or the error box), or once the page has loaded
  // while it is hidden or in the background, when no tick would come: never beside the game's own
  // fetches while a child waits for the first frame.
  // An install an earlier page began may still be running when this page registers, and then fail
  // (a file its host lacked then): this page tries once more after it.
  // The voice's recordings are fetched by the worker once this is over: the service worker keeps
  // them with the rest (or there is none, or its install failed).
  const recordings = () => worker.postMessage({ type: 'clips' });
  function keepOffline() {
    if (keeping) return;
    if (!('serviceWorker' in navigator) || !window.isSecureContext) {
      keeping = true;
      recordings();
      return;
    }
    if (!((figures.firstFrame !== null && handed) || boxOpen || (loaded && !active))) return;
    keeping = true;
    const register = () => navigator.serviceWorker.register('sw.js');
    register()
      .then((registration) => {
        const installing = registration.installing;
        if (installing)
          installing.addEventListener('statechange', () => {
            if (installing.state !== 'redundant' || registration.active) return;
            register().catch(() => {});
            recordings();
          });
        navigator.serviceWorker.ready.then(recordings);
        return registration.update();
      })
      .catch(recordings);
  }
  window.addEventListener('load', () => {
    loaded = true;
    keepOffline();
  });
})();
