// The page around the game: what a phone's browser does becomes events the game polls each
// frame (platform/backends/web/browser_page.cpp reads Module.durnholtPage.events).
Module.durnholtPage = (function () {
  var page = { events: [], started: false, keyboard: null };

  // The browser's back gesture or button is the device back key: the page keeps one history
  // entry of its own on top, so going back lands on the page again instead of leaving it.
  function keepHistoryEntry() {
    history.pushState({ durnholt: true }, '');
  }
  keepHistoryEntry();
  window.addEventListener('popstate', function () {
    keepHistoryEntry();
    page.events.push('key back');
  });

  // A keyboard's Escape and F1 are the device's back and menu keys, as on the desktop.
  document.addEventListener('keydown', function (e) {
    if (e.key === 'Escape') page.events.push('key back');
    if (e.key === 'F1') e.preventDefault(), page.events.push('key menu');
  });

  // The player turning away interrupts the game at once, not at the next frame (a hidden page
  // gets none): the race pauses and the profile is saved. Turned upright, the phone shows the
  // cover asking to turn it back, and the race waits under it.
  function interrupted() {
    if (Module._durnholt_interrupted) Module._durnholt_interrupted();
  }
  var upright = window.matchMedia('(orientation: portrait)');
  upright.addEventListener('change', function (e) {
    if (e.matches) interrupted();
  });

  // A hidden page may never come back (the tab is closed, the phone kills it): store now.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState !== 'hidden') return;
    interrupted();
    page.events.push('hidden'), Module.durnholtStorage.flush();
  });
  window.addEventListener('pagehide', function () {
    Module.durnholtStorage.flush();
  });

  // The first touch: full screen and landscape where the browser allows it. Sound starts on
  // the same touch (emscripten resumes the audio context on the first input).
  function firstTouch() {
    if (page.started) return;
    page.started = true;
    var root = document.documentElement;
    if (root.requestFullscreen && !document.fullscreenElement) {
      root.requestFullscreen({ navigationUI: 'hide' }).then(function () {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      }).catch(function () {});
    }
  }
  window.addEventListener('touchend', firstTouch, { passive: true });
  window.addEventListener('mouseup', firstTouch, { passive: true });

  // The on-screen keyboard: a text box kept out of sight, focused while a text field of the
  // game has the focus. It holds one space so a backspace on an empty field is still seen;
  // what is typed is handed on and the box set back to that space.
  var kSentinel = ' ';
  function keyboardBox() {
    if (page.keyboard) return page.keyboard;
    var box = document.getElementById('keyboard');
    page.keyboard = box;
    box.value = kSentinel;
    var composing = false;
    function handOn() {
      var value = box.value;
      if (value.length < kSentinel.length) page.events.push('backspace');
      else if (value.length > kSentinel.length) page.events.push('text ' + value.substring(kSentinel.length));
      box.value = kSentinel;
    }
    box.addEventListener('compositionstart', function () { composing = true; });
    box.addEventListener('compositionend', function () { composing = false; handOn(); });
    box.addEventListener('input', function () { if (!composing) handOn(); });
    box.addEventListener('keydown', function (e) {
      if (e.key === 'Enter') {
        e.preventDefault();
        page.events.push('submit');
      } else if (e.key === 'Backspace' && box.value === kSentinel) {
        e.preventDefault();
        page.events.push('backspace');
      }
    });
    return box;
  }
  page.showKeyboard = function (shown) {
    var box = keyboardBox();
    if (shown) {
      box.value = kSentinel;
      box.focus({ preventScroll: true });
    } else {
      box.blur();
    }
  };

  page.open = function (url) {
    return window.open(url, '_blank', 'noopener') !== null || true;
  };

  page.ended = function () {
    document.body.classList.add('ended');
    window.close();  // allowed for an installed app's window; a tab stays on the closing words
  };
  return page;
})();
