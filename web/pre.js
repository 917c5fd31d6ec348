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
Module.durnholtParts = {
  state: {},  // part name -> 'loading', 'ready' or 'failed'
  // Once the sharper set is asked for (a screen with two pixels or more to a content unit),
  // a car's sheet comes at both densities.
  sharp: false,
  // 0 there (or no late part: it came with the page), 1 on its way, 2 failed. A failed part
  // is fetched again when it is next needed.
  need: function (name) {
    var index = window.durnholtParts || {};
    if (name === '2x/images') this.sharp = true;
    var names = this.sharp && index['2x/' + name] ? [name, '2x/' + name] : [name];
    var answer = 0;
    for (var i = 0; i < names.length; i++) {
      var part = index[names[i]];
      if (!part) continue;
      var state = this.state[names[i]];
      if (state === undefined) state = this.fetch(names[i], part);
      if (state === 'failed') {
        delete this.state[names[i]];
        answer = 2;
      } else if (state === 'loading' && answer === 0) {
        answer = 1;
      }
    }
    return answer;
  },
  fetch: function (name, part) {
    var parts = this;
    parts.state[name] = 'loading';
    // The sharper set only refines what is already on screen: the race's parts go first.
    fetch(part.pack, { priority: name === '2x/images' ? 'low' : 'high' })
      .then(function (response) {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        return response.arrayBuffer();
      })
      .then(function (buffer) {
        var bytes = new Uint8Array(buffer);
        if (bytes.length !== part.bytes) throw new Error(bytes.length + ' bytes of ' + part.bytes);
        part.files.forEach(function (file) {
          var path = '/assets/' + file[0];
          FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
          FS.writeFile(path, bytes.subarray(file[1], file[1] + file[2]));
        });
        parts.state[name] = 'ready';
      })
      .catch(function (error) {
        console.warn('durnholt: the part ' + name + ' could not be fetched', error);
        parts.state[name] = 'failed';
      });
    return 'loading';
  },
};
