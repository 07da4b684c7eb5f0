// The page around the game: its command line from the address, the data's
// loading bar, the start on a click or key (browsers let a page play sound
// only after one), the picture's size and full screen.
(function () {
  'use strict';
  var WIDTH = 640, HEIGHT = 480;
  var canvas = document.getElementById('canvas');
  var stage = document.getElementById('stage');
  var cover = document.getElementById('cover');
  var statusLine = document.getElementById('status');
  var fill = document.getElementById('fill');
  var start = document.getElementById('start');

  // index.html?args=--headless+--stage+1: the game's options, as on a
  // command line.
  var given = new URLSearchParams(location.search).get('args');
  var args = given ? given.split(/\s+/).filter(function (a) { return a.length > 0; }) : [];
  var headless = args.indexOf('--headless') >= 0;
  // &autostart=1: no click awaited (tests; the sound stays off until one).
  var autostart = new URLSearchParams(location.search).get('autostart') === '1';
  // &replace=enemy.lua:tests/data/scripts/x.lua (tests): a game file
  // replaced by another from the server.
  var replace = new URLSearchParams(location.search).getAll('replace').map(function (r) {
    var colon = r.indexOf(':');
    return [r.substring(0, colon), r.substring(colon + 1)];
  });

  // Whole steps of 640 x 480 where they fit (sharp pixels), else the
  // largest 4:3 picture that does.
  function Fit() {
    var full = document.fullscreenElement === stage;
    var w = full ? window.innerWidth : Math.max(320, window.innerWidth - 24);
    var h = full ? window.innerHeight : Math.max(240, window.innerHeight - 72);
    var whole = Math.floor(Math.min(w / WIDTH, h / HEIGHT));
    var scale = whole >= 1 ? whole : Math.min(w / WIDTH, h / HEIGHT);
    canvas.style.width = Math.floor(WIDTH * scale) + 'px';
    canvas.style.height = Math.floor(HEIGHT * scale) + 'px';
  }
  window.addEventListener('resize', Fit);
  document.addEventListener('fullscreenchange', Fit);
  Fit();

  document.getElementById('fullscreen').addEventListener('click', function () {
    if (stage.requestFullscreen) stage.requestFullscreen();
    canvas.focus();
  });

  var waitingForPlayer = false;

  function Ended(text, status) {
    cover.hidden = false;
    start.hidden = true;
    document.getElementById('bar').hidden = true;
    statusLine.textContent = text;
    window.kavunExitStatus = status;
    // The test runner waits for this line.
    console.debug('kavun-exit ' + status);
  }

  window.Module = {
    arguments: args,
    kavunReplace: replace,
    canvas: canvas,
    print: function (line) { console.log(line); },
    printErr: function (line) { console.error(line); },
    setStatus: function (text) {
      // The data packer reports "Downloading data... (done/total)".
      var m = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (m) {
        fill.style.width = (100 * Number(m[1]) / Math.max(1, Number(m[2]))) + '%';
        statusLine.textContent = 'Loading… ' + Math.round(Number(m[1]) / 1048576) + ' of ' +
          Math.round(Number(m[2]) / 1048576) + ' MB';
      }
    },
    // Called by the game's script before it starts: the start waits for
    // the player's click or key (not in a headless run, which plays no sound).
    kavunGesture: function (go) {
      if (headless || autostart) { cover.hidden = true; go(); return; }
      function Begin(event) {
        if (start.hidden) return;  // the data is still on its way
        if (event) event.preventDefault();
        window.removeEventListener('keydown', Begin, true);
        waitingForPlayer = false;
        cover.hidden = true;
        canvas.focus();
        go();
      }
      waitingForPlayer = true;
      start.addEventListener('click', Begin);
      window.addEventListener('keydown', Begin, true);
    },
    monitorRunDependencies: function (left) {
      // Only the player's go-ahead is left: the data has arrived.
      if (left === 1 && waitingForPlayer && start.hidden) {
        statusLine.textContent = 'Ready';
        fill.style.width = '100%';
        start.hidden = false;
      }
    },
    onExit: function (status) {
      // The last save reaches the browser's storage first (a write-back
      // that never answers holds the end two seconds at most).
      var ended = false;
      var end = function () {
        if (ended) return;
        ended = true;
        Ended('Kavun has ended. Reload the page to play again.', status);
      };
      setTimeout(end, 2000);
      if (window.Module.kavunWhenSaved) window.Module.kavunWhenSaved(end); else end();
    },
    onAbort: function (what) {
      console.error('kavun: ' + what);
      Ended('Kavun stopped on an error. Reload the page to play again.', 1);
    }
  };

  function Load(src, then) {
    var script = document.createElement('script');
    script.src = src;
    script.onload = then;
    script.onerror = function () { Ended('The game could not be loaded (' + src + ').', 1); };
    document.body.appendChild(script);
  }
  Load('kavun-data.js', function () { Load('kavun.js'); });
})();
