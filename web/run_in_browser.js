// Runs the game's page in headless Chromium and reports as the game would
// on a terminal: its standard output (the trace) on ours, line by line, its
// standard error on ours, and its exit status as ours.
//
//   node web/run_in_browser.js URL [--page-shot FILE [--shot-frame N]] [--profile DIR]
//
// Chromium is driven through its DevTools protocol (Debian's node-ws). A
// page that does not start the game by itself (no --headless) is started
// as a player would: a click on its start button. --page-shot writes a
// picture of the page as the trace line of flip N arrives (--shot-frame;
// the game plays on meanwhile, so in a window the picture is of that flip
// or one or two after it), or once the game has ended. --profile keeps the browser's profile (settings and records)
// in DIR, for runs that go on from an earlier one.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const WebSocket = require('ws');

const argv = process.argv.slice(2);
const url = argv[0];
let pageShot = null, shotFrame = 0, profile = null;
for (let i = 1; i < argv.length; i++) {
  if (argv[i] === '--page-shot') pageShot = argv[++i];
  else if (argv[i] === '--profile') profile = argv[++i];
  else if (argv[i] === '--shot-frame') shotFrame = Number(argv[++i]);
}
if (!url) {
  process.stderr.write('usage: run_in_browser.js URL [--page-shot FILE] [--profile DIR]\n');
  process.exit(2);
}
const ownProfile = !profile;
if (ownProfile) profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kavun-chromium-'));

const browser = spawn(process.env.CHROMIUM || 'chromium', [
  '--headless', '--no-sandbox', '--no-first-run', '--no-default-browser-check', '--disable-extensions',
  // WebGL on the processor, as on a machine without a graphics card.
  '--enable-unsafe-swiftshader', '--use-angle=swiftshader', ...(process.env.KAVUN_WEB_FLAGS ? process.env.KAVUN_WEB_FLAGS.split(' ') : []),
  '--autoplay-policy=no-user-gesture-required', '--window-size=1024,768',
  '--remote-debugging-port=0', '--user-data-dir=' + profile, 'about:blank',
], { stdio: ['ignore', 'ignore', 'pipe'] });

let finished = false, browserGone = false;
// Ends once the browser has: a kept profile is then whole (its saved
// settings written, its lock let go) for the next run.
function Finish(status) {
  if (finished) return;
  finished = true;
  process.stdout.write('', () => {
    const done = () => {
      // The browser's helper processes may still be writing into a
      // throwaway profile as it goes: retry, and never fail the run over
      // a temporary folder left behind.
      if (ownProfile) {
        try {
          fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
        } catch (error) {
          process.stderr.write(`could not remove ${profile}: ${error.code}\n`);
        }
      }
      process.exit(status);
    };
    if (browserGone) return done();
    browser.on('exit', done);
    browser.kill('SIGTERM');
    setTimeout(() => browser.kill('SIGKILL'), 10000);
  });
}
browser.on('exit', () => {
  browserGone = true;
  if (finished) return;
  process.stderr.write('run_in_browser: chromium ended:\n' + stderrText.split('\n').filter((l) => !/dbus/.test(l)).slice(-5).join('\n') + '\n');
  Finish(1);
});

// Stopped from outside (a time limit): the browser goes too.
process.on('SIGTERM', () => {
  browser.kill('SIGKILL');
  process.exit(124);
});

let stderrText = '';
browser.stderr.on('data', (chunk) => {
  stderrText += chunk.toString();
  const m = /DevTools listening on (ws:\/\/\S+)/.exec(stderrText);
  if (m && !Drive.started) { Drive.started = true; Drive(m[1]); }
});

async function Drive(browserSocket) {
  // The page's own target, found through the browser's list.
  const port = new URL(browserSocket).port;
  const list = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
  const target = list.find((t) => t.type === 'page');
  const ws = new WebSocket(target.webSocketDebuggerUrl, { perMessageDeflate: false, maxPayload: 1 << 30 });
  let nextId = 1;
  const waiting = new Map();
  function Send(method, params = {}) {
    const id = nextId++;
    ws.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
  }
  let exitStatus = null;
  ws.on('message', (data) => {
    const message = JSON.parse(data.toString());
    if (message.id && waiting.has(message.id)) {
      const { resolve, reject } = waiting.get(message.id);
      waiting.delete(message.id);
      if (message.error) reject(new Error(message.error.message));
      else resolve(message.result);
      return;
    }
    if (message.method === 'Runtime.consoleAPICalled') {
      const p = message.params;
      const text = p.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' ');
      if (p.type === 'debug' && /^kavun-exit -?\d+$/.test(text)) {
        exitStatus = Number(text.split(' ')[1]);
        Ended();
      } else if (p.type === 'log') {
        process.stdout.write(text + '\n');
        if (shotFrame > 0 && text.startsWith('{"f":' + shotFrame + ',')) Shoot();
      } else {
        process.stderr.write(text + '\n');
      }
    } else if (message.method === 'Page.javascriptDialogOpening') {
      // A box the game shows: written out as a headless run writes it, and
      // answered as a player closing it would.
      process.stderr.write('box: ' + message.params.message + '\n');
      Send('Page.handleJavaScriptDialog', { accept: false });
    } else if (message.method === 'Debugger.paused') {
      process.stderr.write(message.params.callFrames.slice(0, 30).map((f) => f.functionName).join('\n') + '\n');
      Finish(1);
    } else if (message.method === 'Runtime.exceptionThrown') {
      const d = message.params.exceptionDetails;
      // The page itself failed: the game cannot be trusted to end.
      process.stderr.write('page: ' + ((d.exception && d.exception.description) || d.text) + '\n');
      Finish(1);
    }
  });
  let shooting = null;
  function Shoot() {
    if (!shooting) {
      shooting = Send('Page.captureScreenshot', { format: 'png' }).then((shot) => {
        fs.writeFileSync(pageShot, Buffer.from(shot.data, 'base64'));
      });
    }
    return shooting;
  }
  async function Ended() {
    if (pageShot) await Shoot();
    Finish(exitStatus);
  }
  await new Promise((resolve) => ws.on('open', resolve));
  await Send('Runtime.enable');
  await Send('Page.enable');
  await Send('Page.navigate', { url });
  if (process.env.KAVUN_WEB_PAUSE_AFTER) {
    await Send('Debugger.enable');
    setTimeout(() => Send('Debugger.pause'), Number(process.env.KAVUN_WEB_PAUSE_AFTER));
  }
  // A page waiting for its player is started as one would.
  const started = setInterval(async () => {
    try {
      const r = await Send('Runtime.evaluate', {
        expression: "(function(){var b=document.getElementById('start');" +
          "if(b&&!b.hidden&&!window.kavunNoClick){b.click();return true}" +
          "return document.getElementById('status') ? document.getElementById('status').textContent : ''})()",
        userGesture: true, returnByValue: true,
      });
      if (r.result && r.result.value === true) clearInterval(started);
      else if (process.env.KAVUN_WEB_DEBUG) process.stderr.write('page: ' + JSON.stringify(r.result.value) + '\n');
    } catch (e) { /* the page is still loading */ }
  }, 200);
}
