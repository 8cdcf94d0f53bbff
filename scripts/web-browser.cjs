// What the browser build's tests and benchmark share: the folders served as
// a static host serves them, each on a port of its own, Debian's Chromium
// or Firefox ESR, headless, with a profile of its own that goes when it
// closes, what the browser itself said, kept aside for a run that fails
// (browser.BrowserSaid()), and the runner of test cases.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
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

// The browser runs through a small script in the folder `work` that sends
// what it writes to a log there. On a loaded machine a browser may take a
// while to start: two minutes, not puppeteer's 30 s.
async function LaunchLogged(work, program, options) {
  const log = path.join(work, 'browser.log');
  const script = path.join(work, 'browser');
  fs.writeFileSync(script, `#!/bin/sh\nexec ${ShellQuoted(program)} "$@" >>${ShellQuoted(log)} 2>&1\n`, {mode: 0o700});
  let browser;
  try {
    browser = await puppeteer.launch({...options, executablePath: script, headless: true, timeout: 120000});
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
    browser: 'firefox', executablePath: BrowserPath('ZUMORA_FIREFOX', 'firefox-esr'), headless: true, timeout: 120000,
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

// Runs the test cases ([name, run] pairs, run giving what to print) a few at
// once, each to its end whatever the others do; resolves to how many failed.
// Each runner may have something of its own (a browser): start gives it,
// run is handed it, stop ends it.
async function RunCases(cases, atOnce, {start, stop} = {}) {
  let passed = 0, failed = 0;
  const queue = cases.slice();
  const worker = async () => {
    const own = start ? await start() : undefined;
    try {
      for (let next; (next = queue.shift());) {
        const [name, run] = next;
        try {
          console.log(`ok: ${name}: ${await run(own)}`);
          ++passed;
        } catch (error) {
          console.log(`FAIL: ${name}: ${error.stack || error}`);
          ++failed;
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

module.exports = {Serve, Launch, SlowLine, RunCases};
