// Runs before the game starts: the documents folder on IndexedDB (emscripten's IDBFS), read
// back before main() so the game opens its profile as it was last saved.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/profile');
  FS.mount(IDBFS, {}, '/profile');
  addRunDependency('durnholt-profile');
  FS.syncfs(true, function (error) {
    if (error) console.warn('durnholt: the saved profile could not be read back', error);
    removeRunDependency('durnholt-profile');
  });
});

// Copies the folder to IndexedDB (the game asks after every save). A flush asked while one is
// under way runs right after it, so the last save is the one that stays.
Module.durnholtStorage = {
  busy: false,
  again: false,
  completed: 0,
  flush: function () {
    var storage = this;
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
