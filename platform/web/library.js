// What the core's platform layer calls in the game's worker. The worker (worker.js) supplies the
// hooks when it makes the module.
mergeInto(LibraryManager.library, {
  voranka_web_present: function (frame, boxes, count) {
    Module['present'](HEAPU8, frame, HEAP32.subarray(boxes >> 2, (boxes >> 2) + 4 * count));
  },
  voranka_web_beep: function () {
    Module['beep']();
  },
  // The recordings' samples are views of the module's memory, to be copied before it changes.
  voranka_web_say: function (text, clips, count, again) {
    const recordings = [];
    for (let i = 0; i < count; i++) {
      const [rate, at, length] = HEAP32.subarray((clips >> 2) + 3 * i, (clips >> 2) + 3 * i + 3);
      recordings.push({ rate, samples: HEAP16.subarray(at >> 1, (at >> 1) + length) });
    }
    Module['say'](UTF8ToString(text), recordings, !!again);
  },
  voranka_web_log: function (text) {
    Module['log'](UTF8ToString(text));
  },
});
