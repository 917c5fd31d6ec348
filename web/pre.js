// Runs before the game starts: the documents folder on IndexedDB (emscripten's IDBFS), read
// back before main() so the game opens its profile as it was last saved.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/profile');
  FS.mount(IDBFS, {}, '/profile');
  addRunDependency('durnholt-profile');
  FS.syncfs(true, function (error) {
    if (error) console.warn('durnholt: the saved profile could not be read back', error);
    Module.durnholtStorage.restoreNewer();
    removeRunDependency('durnholt-profile');
  });
});

// Everything the game's start waited for has come (the page, its script, the wasm and the
// first load of assets): the benchmark counts the bytes fetched before this mark.
Module.onRuntimeInitialized = function () {
  performance.mark('durnholt-runtime-ready');
  Module.durnholtRuntimeReady();
  if (Module.onGameStarted) Module.onGameStarted();
  Module.durnholtPage.gameStarted();
};

// Copies the folder to IndexedDB (the game asks after every save). A flush asked while one is
// under way runs right after it, so the last save is the one that stays.
Module.durnholtStorage = {
  busy: false,
  again: false,
  completed: 0,
  // A copy of every file of the folder in localStorage, written at once: IndexedDB is
  // asynchronous, and a page closed or reloaded right after a save would lose what it had not
  // yet written. The files are small (the profile is a few KiB).
  copyNow: function () {
    (function copyFolder(folder) {
      FS.readdir(folder).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = folder + '/' + name;
        var stat = FS.stat(path);
        if (FS.isDir(stat.mode)) return copyFolder(path);
        var bytes = FS.readFile(path);
        var text = '';
        for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        try {
          localStorage.setItem('durnholt:' + path, JSON.stringify({ time: stat.mtime.getTime(), data: btoa(text) }));
        } catch (e) {
          // full or refused: IndexedDB alone keeps it
        }
      });
    })('/profile');
  },
  // At start, after IndexedDB was read back: a file whose copy is newer comes from the copy.
  restoreNewer: function () {
    for (var i = 0; i < localStorage.length; i++) {
      var key = localStorage.key(i);
      if (key.indexOf('durnholt:/profile/') !== 0) continue;
      var path = key.substring('durnholt:'.length);
      var copy = JSON.parse(localStorage.getItem(key));
      var stat = FS.analyzePath(path).exists ? FS.stat(path) : null;
      if (stat && stat.mtime.getTime() >= copy.time) continue;
      var text = atob(copy.data);
      var bytes = new Uint8Array(text.length);
      for (var j = 0; j < text.length; j++) bytes[j] = text.charCodeAt(j);
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes);
      FS.utime(path, copy.time, copy.time);
    }
  },
  flush: function () {
    var storage = this;
    storage.copyNow();
    if (storage.busy) {
      storage.again = true;
      return;
    }
    storage.busy = true;
    FS.syncfs(false, function (error) {
      storage.busy = false;
      storage.completed++;
      if (error) console.warn('durnholt: the profile could not be stored', error);
      if (storage.again) {
        storage.again = false;
        storage.flush();
      }
    });
  },
};

// The late parts of the asset folder (platform/files/asset_parts.hpp): each is fetched the
// first time the game needs it and its files are written into /assets, where the game reads
// them as if they had come with the page. The page lists them (window.durnholtParts, written
// by scripts/web/make-site from scripts/web/split-assets' index).
//
// A slow mobile link is shared in order: what a screen waits for (a race's track and cars)
// is fetched at once, all of it together; what only makes the game nicer (the sharper
// pictures, the music) waits in a queue and comes one part at a time while nothing else is
// on its way. A part of the queue under way when a race's parts are asked for is stopped and
// fetched again later, so the race's own parts have the whole link.
Module.durnholtParts = {
  state: {},     // part name -> 'queued', 'loading', 'ready' or 'failed'
  received: {},  // part name -> bytes in so far
  queue: [],     // the parts that wait for a free link, in the order asked
  running: {},   // part name -> {controller, later}: its fetch, and whether it came from the queue
  // Once the sharper set is asked for (a screen with two pixels or more to a content unit),
  // each part the game waited for is followed by its sharper copy, from the queue.
  sharp: false,
  waitsForFreeLink: function (name) {
    return name === 'audio/music.wav' || name.indexOf('2x/') === 0;
  },
  // 0 there (or no late part: it came with the page), 1 on its way, 2 failed. A failed part
  // is fetched again when it is next needed. A part still in the queue that a screen waits for
  // leaves the queue and comes at once.
  need: function (name) {
    var part = (window.durnholtParts || {})[name];
    if (!part) return 0;
    if (name === '2x/images') this.sharp = true;
    var state = this.state[name];
    if (state === 'queued' && !this.waitsForFreeLink(name)) {
      this.queue.splice(this.queue.indexOf(name), 1);
      state = undefined;
    }
    if (state === undefined) state = this.ask(name);
    if (state === 'failed') {
      delete this.state[name];
      delete this.received[name];
      return 2;
    }
    return state === 'ready' ? 0 : 1;
  },
  ask: function (name) {
    if (!this.waitsForFreeLink(name)) {
      this.stopQueued();
      return this.fetch(name, false);
    }
    // The music before the sharper pictures: it is the smaller, and the menu plays it.
    return this.later(name, name.indexOf('2x/') !== 0);
  },
  // Into the queue, at its front or its end, unless it is asked for already.
  later: function (name, first) {
    if (this.state[name] !== undefined) return this.state[name];
    this.state[name] = 'queued';
    if (first) this.queue.unshift(name);
    else this.queue.push(name);
    this.next();
    return 'queued';
  },
  // What comes next from the queue once a part is in: its sharper copy on a sharp screen, and
  // after a car's sheet the other sheets of its class, so that the next race, drawn among them,
  // finds them there (online or off).
  followers: function (name) {
    var index = window.durnholtParts || {};
    var out = [];
    if (this.sharp && index['2x/' + name]) out.push('2x/' + name);
    var car = /^images\/car[0-9]+([a-z]?)\.png$/.exec(name);
    if (car) {
      for (var other in index) {
        var same = /^images\/car[0-9]+([a-z]?)\.png$/.exec(other);
        if (same && same[1] === car[1] && other !== name) out.push(other);
      }
    }
    return out;
  },
  // Bytes in and bytes in all over the named parts (a part of the first load counts nothing).
  progress: function (names) {
    var index = window.durnholtParts || {};
    var got = 0, all = 0;
    for (var i = 0; i < names.length; i++) {
      var part = index[names[i]];
      if (!part) continue;
      all += part.bytes;
      got += this.state[names[i]] === 'ready' ? part.bytes : Math.min(this.received[names[i]] || 0, part.bytes);
    }
    return [got, all];
  },
  busy: function () {
    for (var name in this.state) if (this.state[name] === 'loading') return true;
    return false;
  },
  next: function () {
    if (this.busy() || this.queue.length === 0) return;
    this.fetch(this.queue.shift(), true);
  },
  // The queue's part under way goes back to the front of the queue.
  stopQueued: function () {
    for (var name in this.running) {
      if (!this.running[name].later) continue;
      this.running[name].controller.abort();
      delete this.running[name];
      this.state[name] = 'queued';
      this.received[name] = 0;
      this.queue.unshift(name);
    }
  },
  // The parts marked "early" (the sounds, the screens' pictures, the other scripts' letters), fetched
  // as soon as the first load is in, while the code starts and the start-up's interlude runs:
  // one rank after the other ("early": 1, 2, ...), so the first has the whole link. `then` once
  // they are all in (or failed: the game asks for them again when it needs them).
  fetchEarly: function (then) {
    var index = window.durnholtParts || {};
    var parts = this;
    var ranks = Object.keys(index).map(function (name) { return index[name].early || 0; })
      .filter(function (rank) { return rank > 0; })
      .sort(function (a, b) { return a - b; });
    (function fetchRank(at) {
      if (at >= ranks.length) return then();
      var rank = ranks[at];
      var names = Object.keys(index).filter(function (name) { return index[name].early === rank; });
      names.forEach(function (name) { parts.need(name); });
      (function whenIn() {
        if (names.some(function (name) { return parts.state[name] === 'loading'; })) return setTimeout(whenIn, 100);
        while (ranks[at] === rank) at++;
        fetchRank(at);
      })();
    })(0);
  },
  // A part that comes before the game runs is written once its files can be (emscripten's
  // folders are made as the runtime starts).
  filesWritable: new Promise(function (resolve) { Module.durnholtRuntimeReady = resolve; }),
  fetch: function (name, later) {
    var parts = this;
    var part = window.durnholtParts[name];
    var controller = new AbortController();
    parts.state[name] = 'loading';
    parts.received[name] = 0;
    parts.running[name] = { controller: controller, later: later };
    fetch(part.pack, { signal: controller.signal })
      .then(function (response) {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        return parts.readAll(response, name);
      })
      .then(function (bytes) {
        if (bytes.length !== part.bytes) throw new Error(bytes.length + ' bytes of ' + part.bytes);
        return parts.filesWritable.then(function () { return bytes; });
      })
      .then(function (bytes) {
        part.files.forEach(function (file) {
          var path = '/assets/' + file[0];
          FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
          FS.writeFile(path, bytes.subarray(file[1], file[1] + file[2]));
        });
        parts.finished(name, 'ready');
        parts.followers(name).forEach(function (follower) { parts.later(follower, false); });
      })
      .catch(function (error) {
        if (controller.signal.aborted) return;  // back in the queue
        console.warn('durnholt: the part ' + name + ' could not be fetched', error);
        parts.finished(name, 'failed');
      });
    return 'loading';
  },
  finished: function (name, state) {
    delete this.running[name];
    this.state[name] = state;
    this.next();
  },
  // The body in one array, its bytes counted as they come for the loading screens.
  readAll: function (response, name) {
    var parts = this;
    if (!response.body || !response.body.getReader) {
      return response.arrayBuffer().then(function (buffer) { return new Uint8Array(buffer); });
    }
    var reader = response.body.getReader();
    var chunks = [];
    return (function pump() {
      return reader.read().then(function (chunk) {
        if (!chunk.done) {
          chunks.push(chunk.value);
          parts.received[name] += chunk.value.length;
          return pump();
        }
        var bytes = new Uint8Array(parts.received[name]);
        for (var i = 0, at = 0; i < chunks.length; at += chunks[i].length, i++) bytes.set(chunks[i], at);
        return bytes;
      });
    })();
  },
};
