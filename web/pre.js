// Runs inside the game's script before the game starts: where the game
// finds its data and keeps its settings, and the files a test run names.
//
// The data is packed at /game. Settings and records go to /save, kept in
// the browser's IndexedDB: read back before the game starts, and written
// back after every save (each save ends with a rename of the finished file
// over the old one, so what is written back is always a whole file).
Module.preRun = Module.preRun || [];
Module.preRun.push(function kavunPrepare() {
  ENV.KAVUN_DATA_DIR = '/game';
  ENV.HOME = '/save';
  ENV.XDG_CONFIG_HOME = '/save/config';
  ENV.XDG_DATA_HOME = '/save/data';

  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('kavun-saves');
  FS.syncfs(true, function (error) {
    if (error) err('kavun: the saved settings could not be read back: ' + error);
    removeRunDependency('kavun-saves');
  });

  // One write-back at a time; a save during one is written by the next.
  var syncing = false, again = false, whenWritten = [];
  function WriteBack() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) err('kavun: cannot keep the settings in this browser: ' + error);
      if (again) { again = false; WriteBack(); return; }
      whenWritten.splice(0).forEach(function (then) { then(); });
    });
  }
  // Calls back once every save so far is in the browser's storage (the
  // page waits for it before it says the game has ended).
  Module.kavunWhenSaved = function (then) {
    if (syncing) whenWritten.push(then); else then();
  };
  var rename = FS.rename;
  FS.rename = function (from, to) {
    var result = rename.apply(this, arguments);
    if (String(to).indexOf('/save/') === 0) WriteBack();
    return result;
  };

  // The page starts the game on the player's go-ahead.
  if (Module.kavunGesture) {
    addRunDependency('kavun-gesture');
    Module.kavunGesture(function () { removeRunDependency('kavun-gesture'); });
  }

  // Files the command line reads (a replay), fetched from the page's
  // server by the path given, relative to the page; and for tests, game
  // files replaced by others (Module.kavunReplace: [[game path, address]]).
  var args = Module.arguments || [];
  var wanted = [];
  args.forEach(function (arg, i) {
    if (args[i - 1] === '--replay' && arg) wanted.push([arg.charAt(0) === '/' ? arg : '/' + arg, arg]);
  });
  (Module.kavunReplace || []).forEach(function (pair) { wanted.push(['/game/' + pair[0], pair[1]]); });
  wanted.forEach(function (pair) {
    var path = pair[0], arg = pair[1];
    addRunDependency('kavun-file ' + path);
    fetch(arg).then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.arrayBuffer();
    }).then(function (data) {
      // Written just before the game starts, over the packed data (which
      // may still be arriving now).
      var before = Module.onRuntimeInitialized;
      Module.onRuntimeInitialized = function () {
        if (before) before();
        var folder = path.substring(0, path.lastIndexOf('/'));
        if (folder) FS.mkdirTree(folder);
        try { FS.unlink(path); } catch (e) { /* not there: a new file */ }
        FS.writeFile(path, new Uint8Array(data));
      };
    }).catch(function (error) {
      // The game says the file is missing, as it would on the desktop.
      err('kavun: cannot fetch ' + arg + ': ' + error.message);
    }).finally(function () {
      removeRunDependency('kavun-file ' + path);
    });
  });
});
