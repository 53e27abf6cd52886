// What the core's platform layer calls in the game's worker. The worker (worker.js) supplies the
// two hooks when it makes the module.
mergeInto(LibraryManager.library, {
  voranka_web_present: function (frame, boxes, count) {
    Module['present'](HEAPU8, frame, HEAP32.subarray(boxes >> 2, (boxes >> 2) + 4 * count));
  },
  voranka_web_beep: function () {
    Module['beep']();
  },
});
