// What the browser build's tests and benchmark share: the folders served as
// a static host serves them, each on a port of its own, Debian's Chromium
// or Firefox ESR, headless, with a profile of its own that goes when it
// closes, what the browser itself said, kept aside for a run that fails
// (browser.BrowserSaid()), what the game did as the page saw it, waits on
// the game's own time, and the runner of test cases.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const {AsyncLocalStorage} = require('node:async_hooks');
const puppeteer = require('puppeteer-core');

const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.ttf': 'font/ttf', '.woff2': 'font/woff2', '.png': 'image/png', '.txt': 'text/plain; charset=utf-8',
               '.webmanifest': 'application/manifest+json', '.css': 'text/css'};

// A slow line ({latency: ms, megabits: per second}) that every answer of a
// server shares: each waits the latency, then its bytes take their turns on
// the line, a few kilobytes at a time.
function SlowSender(line) {
  let free = 0;
  return async (response, body) => {
    await new Promise(resolve => setTimeout(resolve, line.latency));
    for (let at = 0; at < body.length && !response.destroyed; at += 4096) {
      const chunk = body.subarray(at, at + 4096);
      free = Math.max(Date.now(), free) + chunk.length * 8 / (line.megabits * 1000);
      await new Promise(resolve => setTimeout(resolve, free - Date.now()));
      response.write(chunk);
    }
    response.end();
  };
}

// folders: the address's first part ('/' or '/bench/') to the folder it
// serves; resolves to the server once it listens on 127.0.0.1. A test may
// answer an address itself: options.answer(address) gives {status, body} or
// a promise of it, or nothing for the file; options.served(address, bytes)
// hears of each answer. options.headers go with every answer, and
// options.line slows them all to the line's pace (SlowSender).
function Serve(folders, options = {}) {
  const slow = options.line && SlowSender(options.line);
  const server = http.createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://here').pathname);
    const send = (status, headers, body) => {
      response.writeHead(status, {...headers, ...options.headers});
      if (slow && body)
        slow(response, body);
      else
        response.end(body);
      if (options.served)
        options.served(name, body ? body.length : 0);
    };
    const own = options.answer && await options.answer(name);
    if (own) {
      send(own.status, {'Content-Type': types[path.extname(name)] || 'application/octet-stream'}, own.body);
      return;
    }
    const prefix = Object.keys(folders).sort((a, b) => b.length - a.length).find(p => name.startsWith(p));
    if (!prefix) {
      send(404, {});
      return;
    }
    const root = path.resolve(folders[prefix]);
    const rest = name.slice(prefix.length - 1);
    const file = path.join(root, path.normalize(rest === '/' ? '/index.html' : rest));
    fs.readFile(file, (error, data) => {
      if (error || !file.startsWith(root + path.sep)) {
        send(404, {});
        return;
      }
      send(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'}, data);
    });
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Chromium's own emulation of a slow line ({latency: ms, megabits: per
// second}) for the page of session and for each service worker that starts
// while it is on, which fetches what the page asks of it. Resolves to the
// function that takes it off the workers still to come.
async function SlowLine(browser, session, line) {
  const conditions = {offline: false, latency: line.latency, downloadThroughput: line.megabits * 1e6 / 8,
                      uploadThroughput: line.megabits * 1e6 / 8};
  const onTarget = async target => {
    if (target.type() !== 'service_worker')
      return;
    const worker = await target.createCDPSession();
    await worker.send('Network.enable');
    await worker.send('Network.emulateNetworkConditions', conditions);
  };
  browser.on('targetcreated', onTarget);
  await session.send('Network.enable');
  await session.send('Network.emulateNetworkConditions', conditions);
  return () => browser.off('targetcreated', onTarget);
}

// ZUMORA_CHROMIUM (or ZUMORA_FIREFOX), or the browser on PATH, or Debian's.
function BrowserPath(variable, name) {
  if (process.env[variable])
    return process.env[variable];
  for (const folder of (process.env.PATH || '').split(':')) {
    const candidate = path.join(folder || '.', name);
    if (fs.existsSync(candidate))
      return candidate;
  }
  return `/usr/bin/${name}`;
}

function ShellQuoted(text) {
  return `'${text.replace(/'/g, `'\\''`)}'`;
}

// On a loaded machine a browser may take a while to start, two minutes, not
// puppeteer's 30 s, and a page a while to answer: a call to it fails only
// after ten minutes, well past what a slow game takes.
const launchTimeout = 120000;
const protocolTimeout = 600000;

// The browser runs through a small script in the folder `work` that sends
// what it writes to a log there.
async function LaunchLogged(work, program, options) {
  const log = path.join(work, 'browser.log');
  const script = path.join(work, 'browser');
  fs.writeFileSync(script, `#!/bin/sh\nexec ${ShellQuoted(program)} "$@" >>${ShellQuoted(log)} 2>&1\n`, {mode: 0o700});
  let browser;
  try {
    browser = await puppeteer.launch({...options, executablePath: script, headless: true, timeout: launchTimeout,
                                      protocolTimeout});
  } catch (error) {
    error.message += `\nthe browser said:\n${BrowserLog(log)}`;
    fs.rmSync(work, {recursive: true, force: true});
    throw error;
  }
  browser.BrowserSaid = () => BrowserLog(log);
  return browser;
}

// Firefox through WebDriver BiDi; puppeteer makes its profile and removes it.
// Puppeteer reads Firefox's address from its stderr, so what Firefox says is
// kept from the stream once it has started.
async function LaunchFirefox() {
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: BrowserPath('ZUMORA_FIREFOX', 'firefox-esr'), headless: true,
    timeout: launchTimeout, protocolTimeout,
    extraPrefsFirefox: {'dom.min_background_timeout_value': 4, 'dom.timeout.enable_budget_timer_throttling': false},
  });
  let said = '';
  for (const stream of [browser.process()?.stdout, browser.process()?.stderr])
    stream?.on('data', chunk => { said = (said + chunk).slice(-20000); });
  browser.BrowserSaid = () => said || '(nothing)';
  return browser;
}

// Pages that are not in front keep their timers: several games play at once.
async function Launch(engine = 'chromium') {
  if (engine === 'firefox')
    return LaunchFirefox();
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zumora-chromium-'));
  const profile = path.join(work, 'profile');
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
                '--disable-backgrounding-occluded-windows', `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0)
    args.push('--no-sandbox');
  const browser = await LaunchLogged(work, BrowserPath('ZUMORA_CHROMIUM', 'chromium'), {args, pipe: true});
  // Chromium's helpers may still write to the profile as the browser goes:
  // it is removed once the browser has exited, trying again while it fills.
  const chromium = browser.process();
  const remove = () => {
    try {
      fs.rmSync(work, {recursive: true, force: true, maxRetries: 10, retryDelay: 100});
    } catch (error) {
      console.error(`web-browser: could not remove ${work}: ${error.message}`);
    }
  };
  browser.once('disconnected', () => {
    if (chromium && chromium.exitCode === null && chromium.signalCode === null)
      chromium.once('exit', remove);
    else
      remove();
  });
  return browser;
}

// The log's end: enough to say why, never the whole of a long run.
function BrowserLog(log) {
  try {
    const text = fs.readFileSync(log, 'utf8');
    return text.length > 20000 ? '...' + text.slice(-20000) : text || '(nothing)';
  } catch (error) {
    return `(no log: ${error.message})`;
  }
}

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// Installed on a page before its own scripts run (page.evaluateOnNewDocument):
// notes what the game does as the page sees it, on the page's own clock.
//   slicesTaken, sliceTimes: each wait the game sets (one a 20 ms slice, one
//     each 10 ms of a box), the game's own measure of its time, and when it
//     set it for how long ([ms, ms]);
//   shown: every text a window's canvas says, as it shows it, in order, with
//     the page's time and slice; a balloon line with the colour it was
//     painted in, read as the task that painted it ends;
//   boxes: each box as it opens; inputs: each press and release of a button,
//     a finger, a pen or Space the page received, with the event's own time.
function Watch() {
  window.slicesTaken = 0;
  window.sliceTimes = [];
  const setTimer = window.setTimeout;
  window.setTimeout = function(...rest) {
    ++window.slicesTaken;
    window.sliceTimes.push([performance.now(), Number(rest[1]) || 0]);
    if (window.sliceTimes.length > 20000)
      window.sliceTimes.splice(0, 10000);
    return setTimer.apply(this, rest);
  };
  // The dialogue line's strongly coloured pixels: red, blue or unclear.
  const colour = canvas => {
    const scale = canvas.width / parseFloat(canvas.style.width);
    const data = canvas.getContext('2d').getImageData(0, 40 * scale, 594 * scale, 33 * scale).data;
    let red = 0, blue = 0;
    for (let i = 0; i < data.length; i += 4) {
      red += data[i] > 200 && data[i + 1] < 60 && data[i + 2] < 60 ? 1 : 0;
      blue += data[i + 2] > 200 && data[i] < 60 && data[i + 1] < 60 ? 1 : 0;
    }
    return red > 20 && red > 4 * blue ? 'red' : blue > 20 && blue > 4 * red ? 'blue' : `unclear (${red} red, ${blue} blue)`;
  };
  window.shown = [];
  new MutationObserver(records => {
    const changed = new Set();
    for (const record of records) {
      const said = record.target.nodeType === Node.TEXT_NODE ? record.target.parentNode : record.target;
      if (said && said.matches && said.matches('.window canvas.client > p'))
        changed.add(said);
    }
    for (const said of changed) {
      const live = said.getAttribute('aria-live');
      window.shown.push({window: said.closest('.window').getAttribute('aria-label'), text: said.textContent, live,
                         at: performance.now(), slice: window.slicesTaken,
                         colour: live && said.textContent ? colour(said.parentNode) : null});
    }
  }).observe(document, {subtree: true, childList: true, characterData: true});
  window.boxes = [];
  const showModal = HTMLDialogElement.prototype.showModal;
  HTMLDialogElement.prototype.showModal = function() {
    window.boxes.push({at: performance.now(), slice: window.slicesTaken});
    return showModal.call(this);
  };
  window.inputs = [];
  for (const type of ['pointerdown', 'pointerup', 'pointercancel', 'keydown', 'keyup']) {
    window.addEventListener(type, event => {
      if (type.startsWith('key') && (event.key !== ' ' || event.repeat))
        return;
      const frame = event.target.closest && event.target.closest('.window');
      window.inputs.push({type, at: performance.now(), stamp: event.timeStamp, slice: window.slicesTaken,
                          window: frame && frame.getAttribute('aria-label')});
    }, true);
  }
}

// What moves on the page: the game's slices, the files it loaded, the
// loading bar, the boxes; a wait goes on as long as any of these does.
function Progress() {
  const bar = document.getElementById('progress');
  return {slices: window.slicesTaken || 0,
          signature: [window.slicesTaken, performance.getEntriesByType('resource').length, document.readyState,
                      bar && bar.value, window.boxes && window.boxes.length].join()};
}

// Waits until probe, run on the page with args, gives something true, and
// resolves to that. The deadline is the game's own: `seconds` of its slices
// (50 a second), however long the machine takes to give them; and the wait
// fails whenever the page shows no progress at all for `stall` ms. A page
// that loads anew between two looks is looked at again.
async function WaitFor(page, what, probe, {args = [], seconds = null, stall = 120000} = {}) {
  const look = `(async () => ({value: await (${probe})(...${JSON.stringify(args)}), progress: (${Progress})()}))()`;
  let first = null, signature = null, since = Date.now();
  for (;;) {
    let seen;
    try {
      seen = await page.evaluate(look);
    } catch (error) {
      if (!/context was destroyed|Cannot find context|navigat|no such (frame|realm|script)/i.test(error.message))
        throw error;
      seen = null;
    }
    if (seen && seen.value)
      return seen.value;
    if (seen) {
      first = first && first.slices <= seen.progress.slices ? first : seen.progress;
      const taken = seen.progress.slices - first.slices;
      if (seconds !== null && taken > seconds * 50)
        throw new Error(`${what}: not after ${taken} slices of the game (${seconds} s of it)`);
      if (seen.progress.signature !== signature) {
        signature = seen.progress.signature;
        since = Date.now();
      }
    }
    if (Date.now() - since > stall)
      throw new Error(`${what}: the page showed no progress for ${stall / 1000} s (${signature})`);
    await sleep(50);
  }
}

// Waits until the game has taken `count` more slices.
async function Slices(page, count) {
  const from = await page.evaluate(() => window.slicesTaken);
  await WaitFor(page, `${count} slices`, (until) => window.slicesTaken >= until, {args: [from + count]});
}

// What the page showed, for a case that failed: its windows and what each
// says, the box, the end, the loading view and the last lines shown.
function Showing() {
  const text = element => element ? element.textContent : '(none)';
  const lines = [`the page at ${Math.round(performance.now())} ms, ${window.slicesTaken} slices taken, ${location.href}`];
  const loading = document.getElementById('loading');
  if (loading)
    lines.push(`loading view: ${loading.hidden ? 'hidden' : 'shown'}, ${loading.className || 'loading'}: ` +
               text(document.getElementById('loading-text')));
  const box = document.getElementById('box');
  if (box)
    lines.push(`box: ${box.open ? 'open' : 'closed'}, ${(window.boxes || []).length} shown: ` +
               `${text(box.querySelector('.box-title'))} / ${text(box.querySelector('.box-text'))}`);
  const ended = document.getElementById('ended');
  if (ended)
    lines.push(`end screen: ${ended.hidden ? 'hidden' : 'shown'}`);
  for (const frame of document.querySelectorAll('#screen .window')) {
    const r = frame.getBoundingClientRect();
    lines.push(`window ${frame.getAttribute('aria-label')}: ${frame.style.visibility === 'hidden' ? 'hidden' : 'shown'} ` +
               `at ${Math.round(r.left)},${Math.round(r.top)} ${Math.round(r.width)}x${Math.round(r.height)}, says ` +
               JSON.stringify(text(frame.querySelector('canvas.client > p'))));
  }
  lines.push('the last texts shown (ms, slice, window, text):');
  for (const said of (window.shown || []).slice(-40))
    lines.push(`  ${Math.round(said.at)} ${said.slice} ${said.window}: ${JSON.stringify(said.text)}` +
               (said.colour ? ` (${said.colour})` : ''));
  return lines.join('\n');
}

// The pages of the case that runs, kept to be shown if it fails; notes()
// gives what the test itself heard of a page (its console, its errors).
const running = new AsyncLocalStorage();

function Track(page, notes = () => '') {
  const pages = running.getStore();
  if (pages)
    pages.push({page, notes});
}

function FileName(text) {
  return text.replace(/[^\w.-]+/g, '_').slice(0, 80);
}

// A failed case's pages: each one's picture and what it showed, in the
// folder `keep`; then the pages go, so that no game plays on beside the
// next cases. Resolves to the files kept.
async function KeepFailure(keep, name, pages) {
  const kept = [];
  fs.mkdirSync(keep, {recursive: true});
  for (const [i, {page, notes}] of pages.entries()) {
    if (page.isClosed())
      continue;
    const file = path.join(keep, FileName(name) + (pages.length > 1 ? `-${i + 1}` : ''));
    let showing;
    try {
      await page.screenshot({path: `${file}.png`});
      kept.push(`${file}.png`);
      showing = await page.evaluate(Showing);
    } catch (error) {
      showing = `the page did not answer: ${error.message}`;
    }
    fs.writeFileSync(`${file}.txt`, `${showing}\n${notes()}\n`);
    kept.push(`${file}.txt`);
    try {
      const context = page.browserContext();
      await (context === page.browser().defaultBrowserContext() ? page.close() : context.close());
    } catch (error) {
      // Gone already with its browser.
    }
  }
  return kept;
}

// The browser's own output for a run that failed: printed, and kept in the
// folder `keep` as name.log.
function KeepBrowserSaid(keep, name, browser) {
  const said = browser.BrowserSaid();
  fs.mkdirSync(keep, {recursive: true});
  const file = path.join(keep, `${FileName(name)}.log`);
  fs.writeFileSync(file, said);
  console.log(`the browser said (kept in ${file}):\n${said}`);
}

// As many cases at once as there are processors for this run, up to `most`:
// on a small machine the games do not starve each other.
function AtOnce(most) {
  return Math.max(1, Math.min(most, os.availableParallelism ? os.availableParallelism() : os.cpus().length));
}

// Runs the test cases ([name, run] pairs, run giving what to print) a few at
// once, each to its end whatever the others do; resolves to how many failed.
// Each runner may have something of its own (a browser): start gives it,
// run is handed it, stop ends it. What a failed case's pages showed is kept
// in the folder `keep`, emptied as the run starts.
async function RunCases(cases, atOnce, {start, stop, keep} = {}) {
  let passed = 0, failed = 0;
  const queue = cases.slice();
  const worker = async () => {
    const own = start ? await start() : undefined;
    try {
      for (let next; (next = queue.shift());) {
        const [name, run] = next;
        const pages = [];
        try {
          console.log(`ok: ${name}: ${await running.run(pages, () => run(own))}`);
          ++passed;
        } catch (error) {
          console.log(`FAIL: ${name}: ${error.stack || error}`);
          ++failed;
          if (keep)
            console.log(`what the page showed is kept in ${(await KeepFailure(keep, name, pages)).join(', ') || '(no page)'}`);
        }
      }
    } finally {
      if (stop)
        await stop(own);
    }
  };
  await Promise.all(Array.from({length: atOnce}, worker));
  console.log(`${passed} passed, ${failed} failed`);
  return failed;
}

// A run's folder for what its failures showed, emptied.
function KeepFolder(name) {
  const folder = path.resolve(name);
  fs.rmSync(folder, {recursive: true, force: true});
  return folder;
}

module.exports = {Serve, Launch, SlowLine, RunCases, AtOnce, KeepFolder, KeepBrowserSaid, Track, Watch, WaitFor,
                  Slices};
