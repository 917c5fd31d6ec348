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

  // Sound: the game's audio context is made at start-up, before any touch, so the browser
  // keeps it suspended until the page has had a user activation. A touch gives that at its
  // END (touchend, pointerup), not at touchstart, and the game cancels its touches, so no
  // mouse event follows: the contexts are resumed from the end of every touch, click or key
  // until they run (a resume refused before the activation is simply asked again).
  page.audioContexts = function () {
    var contexts = [];
    if (typeof AL !== 'undefined' && AL.contexts) {
      for (var id in AL.contexts) if (AL.contexts[id] && AL.contexts[id].audioCtx) contexts.push(AL.contexts[id].audioCtx);
    }
    return contexts;
  };
  function resumeSound() {
    page.audioContexts().forEach(function (context) {
      if (context.state === 'suspended') context.resume().catch(function () {});
    });
  }
  ['touchend', 'pointerup', 'mouseup', 'click', 'keyup'].forEach(function (type) {
    window.addEventListener(type, resumeSound, { passive: true, capture: true });
  });

  // The first touch: full screen and landscape where the browser allows it.
  function firstTouch() {
    if (page.started) return;
    page.started = true;
    // The profile is the player's progress: asked to be kept when the browser runs short of
    // room (granted at once for an installed app or a site used often, or after a question).
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(function (kept) { page.storageKept = kept; }).catch(function () {});
    }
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
  // what is typed is handed on and the box set back to that space. A word the keyboard is
  // composing (most phone keyboards compose every word until it is picked or spaced) is shown
  // in the game's field as it grows, and committed when the composition ends.
  var kSentinel = ' ';
  function keyboardBox() {
    if (page.keyboard) return page.keyboard;
    var box = document.getElementById('keyboard');
    page.keyboard = box;
    box.value = kSentinel;
    var composing = false;
    function typed() { return box.value.substring(kSentinel.length); }
    function handOn() {
      var value = box.value;
      if (value.length < kSentinel.length) page.events.push('backspace');
      else if (value.length > kSentinel.length) page.events.push('text ' + typed());
      box.value = kSentinel;
    }
    box.addEventListener('compositionstart', function () { composing = true; });
    box.addEventListener('compositionend', function () {
      composing = false;
      page.events.push('compose ');
      handOn();
    });
    box.addEventListener('input', function (e) {
      if (composing || e.isComposing) page.events.push('compose ' + typed());
      else handOn();
    });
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

  // The field above the keyboard: the keyboard takes the lower part of the view (the visual
  // viewport shrinks, the page does not), so while a field has the focus the canvas moves up
  // just enough for the field to sit above the keyboard's top with a margin, and back down
  // when the keyboard goes. The field is given in content units (its top and bottom).
  var field = null;
  var kMargin = 8;
  function canvasShift() {
    var canvas = document.getElementById('canvas');
    var view = window.visualViewport;
    var shift = 0;
    if (field && view) {
      var rect = canvas.getBoundingClientRect();
      var width = window.innerWidth, height = window.innerHeight;
      var scale = Math.min(width / 480, height / 320);
      var bottom = (height - 320 * scale) / 2 + field.bottom * scale;
      var visibleBottom = view.offsetTop + view.height - kMargin;
      var top = (height - 320 * scale) / 2 + field.top * scale;
      // Up by what the keyboard covers of the field, but never so far that its top leaves the view.
      shift = Math.max(0, Math.min(bottom - visibleBottom, top - view.offsetTop - kMargin));
    }
    canvas.style.transform = shift > 0 ? 'translateY(' + (-shift) + 'px)' : '';
    page.shift = shift;
  }
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', canvasShift);
    window.visualViewport.addEventListener('scroll', canvasShift);
  }
  page.showKeyboard = function (shown, top, bottom) {
    var box = keyboardBox();
    field = shown ? { top: top, bottom: bottom } : null;
    if (shown) {
      box.value = kSentinel;
      box.focus({ preventScroll: true });
    } else {
      box.blur();
    }
    canvasShift();
  };

  // The pixel budget (web/pixel_budget.js): two device pixels to a CSS pixel at most, and
  // fewer when the browser cannot draw the game at 50 frames a second: each stretch of three
  // seconds of frames (the page shown, no stall) under that takes the next lower step, down to
  // one device pixel a CSS pixel. A screen at rest draws nothing and keeps its frames up, so
  // only a moving screen too big to draw lowers the budget, which never rises again in a run.
  Module.durnholtPixels = {
    cap: 2,
    steps: [2, 1.5, 1],
    kWantedFps: 50,
    kStretchMs: 3000,
    kStallMs: 250,
    adapting: true,  // the benchmark measures each step with this off
    ratio: function (device) { return Math.min(device, this.cap); },
    lower: function () {
      var device = window.devicePixelRatio || 1;
      var next = this.steps.filter(function (step) { return step < Math.min(device, this.cap); }, this)[0];
      if (next === undefined) return false;
      this.cap = next;
      window.dispatchEvent(new Event('resize'));  // SDL reads the ratio again and resizes the canvas
      return true;
    },
    watch: function () {
      var pixels = this;
      var start = 0, last = 0, frames = 0;
      function frame(now) {
        if (now - last > pixels.kStallMs || document.hidden) start = now, frames = 0;
        last = now;
        frames++;
        if (now - start >= pixels.kStretchMs) {
          if (pixels.adapting && (frames - 1) * 1000 / (now - start) < pixels.kWantedFps) pixels.lower();
          start = now, frames = 0;
        }
        requestAnimationFrame(frame);
      }
      requestAnimationFrame(frame);
    },
  };
  // From a few seconds after the game has started: its own start-up is no measure.
  page.gameStarted = function () { setTimeout(function () { Module.durnholtPixels.watch(); }, 3000); };

  page.open = function (url) {
    return window.open(url, '_blank', 'noopener') !== null || true;
  };

  page.ended = function () {
    document.body.classList.add('ended');
    window.close();  // allowed for an installed app's window; a tab stays on the closing words
  };
  return page;
})();
