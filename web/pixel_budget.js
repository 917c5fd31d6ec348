// The browser build's pixel budget: the game's canvas has at most Module.durnholtPixels.cap
// device pixels to a CSS pixel (web/page.js), whatever the screen's density. A phone at three
// or four pixels a CSS pixel would otherwise draw two to four times as many pixels a frame as
// at two, which its GPU, or the browser's software drawing without one, does not keep up at
// sixty frames a second; the 480 x 320 content gains nothing visible past two.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    return Module.durnholtPixels ? Module.durnholtPixels.ratio(ratio) : ratio;
  },
});
