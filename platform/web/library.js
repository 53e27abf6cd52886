// What the core's platform layer calls in the page. The page (page.js) supplies the two hooks
// when it makes the module.
mergeInto(LibraryManager.library, {
  voranka_web_present: function (rgba) {
    Module['showFrame'](HEAPU8.subarray(rgba, rgba + 1022 * 760 * 4));
  },
  voranka_web_beep: function () {
    Module['beep']();
  },
});
