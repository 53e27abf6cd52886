// What the core's platform layer calls in the page. The page (page.js) supplies the two hooks
// when it makes the module.
mergeInto(LibraryManager.library, {
  voranka_web_present: function (rgba, boxes, count) {
    Module['showFrame'](
      HEAPU8.subarray(rgba, rgba + 1022 * 760 * 4),
      HEAP32.subarray(boxes >> 2, (boxes >> 2) + 4 * count),
    );
  },
  voranka_web_beep: function () {
    Module['beep']();
  },
});
