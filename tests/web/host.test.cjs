// The page as a site hosts it and a player comes back to it, in Debian's
// Chromium or Firefox ESR, headless: the web zip's files on a sub-path, under
// the strict content security policy a host may send. A first visit over a
// slow line keeps the whole game for the next, which downloads nothing and
// plays offline; a file cut short by the site once, or in the cache, is
// fetched again and never stops the game for good; a policy that refuses
// the program is said in a sentence. Waits are on the game's slices, or on
// the page's loading while it loads; what a failed case's page showed is
// kept in web-host-ENGINE-failed/.
//   node host.test.cjs BUILD_DIR CMAKE [chromium|firefox]
'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {Serve, Launch, SlowLine, RunCases, AtOnce, KeepFolder, KeepBrowserSaid, Track, Watch, WaitFor} =
    require('../../scripts/web-browser.cjs');

const build = path.resolve(process.argv[2] || '');
const cmake = process.argv[3] || 'cmake';
const engine = process.argv[4] || 'chromium';
const keep = KeepFolder(`web-host-${engine}-failed`);
const subPath = '/games/zumora/';
const strict = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'";
const font = 'fonts/zumora-gothic.woff2';
// What the game needs to start and play with no network.
const needed = ['index.html', 'page.css', 'loader.js', 'manifest.webmanifest', 'icon.png', 'zumora.js',
                'zumora.wasm', font];

function Site() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zumora-host-'));
  execFileSync(cmake, ['--install', build, '--prefix', folder], {stdio: ['ignore', 'ignore', 'inherit']});
  return folder;
}

// The site on a port of its own, sending the policy; it counts what it
// serves, and may answer an address itself (Serve's answer).
async function Host(site, {policy = strict, line, answer} = {}) {
  const host = {served: []};
  host.server = await Serve({[subPath]: site}, {
    headers: {'Content-Security-Policy': policy}, line, answer,
    served: name => host.served.push(name.slice(subPath.length) || 'index.html'),
  });
  host.url = `http://127.0.0.1:${host.server.address().port}${subPath}`;
  host.Gone = async () => {
    host.server.closeAllConnections();
    await new Promise(resolve => host.server.close(resolve));
  };
  return host;
}

// A page in a browser context of its own that notes each box shown and each
// breach of the page's policy; Chromium's line slowed where asked.
async function Visit(browser, {megabits} = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const visit = {context, page, errors: []};
  page.on('pageerror', error => visit.errors.push(error.message));
  Track(page, () => `errors: ${JSON.stringify(visit.errors)}`);
  await page.evaluateOnNewDocument(Watch);
  await page.evaluateOnNewDocument(() => {
    window.breaches = [];
    document.addEventListener('securitypolicyviolation', event => {
      window.breaches.push(`${event.effectiveDirective} ${event.blockedURI}`);
    });
  });
  await page.setViewport({width: 1024, height: 768});
  if (megabits && engine === 'chromium') {
    const session = await page.createCDPSession();
    visit.offLine = await SlowLine(browser, session, {latency: 40, megabits});
  }
  visit.Close = async () => {
    if (visit.offLine)
      visit.offLine();
    await context.close();
  };
  return visit;
}

// Waits for `seconds` of the game's slices, or while the page loads.
async function Box(page, n, seconds) {
  await WaitFor(page, `box ${n}`, count => window.boxes.length >= count && document.getElementById('box').open,
                {args: [n], seconds});
  return page.$eval('#box .box-text', text => text.textContent);
}

// The sentence the page shows in place of the game, and the one it should.
async function Failure(page, kind, seconds) {
  await WaitFor(page, 'the loading view failed', () => document.getElementById('loading').className === 'failed',
                {seconds});
  return page.evaluate(wanted => [document.getElementById('loading-text').textContent, pageWords.failures[wanted]],
                       kind);
}

// Each file the cache of this page's folder holds, by name, with its size.
async function Kept(page) {
  return page.evaluate(async folder => {
    const kept = {};
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      for (const request of await cache.keys()) {
        const file = new URL(request.url).pathname.slice(folder.length) || 'index.html';
        kept[file] = (await (await cache.match(request)).arrayBuffer()).byteLength;
      }
    }
    return kept;
  }, subPath);
}

// Waits until the cache holds every file the game needs whole.
async function AllKept(page, site) {
  const sizes = Object.fromEntries(needed.map(name => [name, fs.statSync(path.join(site, name)).size]));
  let kept = {};
  for (let tries = 0; tries < 300; ++tries) {
    kept = await Kept(page);
    if (needed.every(name => kept[name] === sizes[name]))
      return kept;
    await new Promise(resolve => setTimeout(resolve, 100));
  }
  assert.fail(`the cache holds ${JSON.stringify(kept)}, not every file whole: ${JSON.stringify(sizes)}`);
}

// The network gone: the server closed, and Chromium offline too.
async function Offline(host, visit) {
  await host.Gone();
  if (engine === 'chromium')
    await visit.page.setOfflineMode(true);
}

// A whole round with no brake, to END's OK.
async function CrashRound(page) {
  await Box(page, 1, 30);
  await page.click('#box .box-ok');
  assert.equal(await Box(page, 2, 90), 'その後ミルネは…地下382階食品売り場に転属となった。');
  await page.click('#box .box-ok');
  assert.equal(await Box(page, 3, 10), 'END');
  await page.click('#box .box-ok');
  await WaitFor(page, 'the end screen', () => !document.getElementById('ended').hidden, {seconds: 10});
}

async function Clean(visit) {
  assert.deepEqual(await visit.page.evaluate(() => window.breaches), [], 'breaches of the page\'s policy');
  assert.deepEqual(visit.errors, [], 'the page reported errors');
}

// A first visit over a slow line (Chromium's own emulation; for Firefox the
// server's pace), then a second visit that downloads nothing the worker
// keeps, then a round with no network.
async function SlowFirstVisit(browser, site, megabits) {
  const line = engine === 'chromium' ? undefined : {latency: 40, megabits};
  const host = await Host(site, {line});
  const visit = await Visit(browser, {megabits});
  try {
    await visit.page.goto(host.url, {waitUntil: 'domcontentloaded'});
    await Box(visit.page, 1, 120);
    const kept = await AllKept(visit.page, site);
    const first = host.served.length;
    await visit.page.reload();
    await Box(visit.page, 1, 60);
    const again = host.served.slice(first).filter(name => name !== 'sw.js');
    assert.deepEqual(again, [], 'the second visit downloaded again');
    await Offline(host, visit);
    await visit.page.reload();
    await CrashRound(visit.page);
    await Clean(visit);
    return `${Object.keys(kept).length} files kept from ${first} answers; the second visit downloaded ` +
        `${host.served.length - first - again.length} (sw.js); a round offline`;
  } finally {
    await visit.Close();
    host.server.close();
  }
}

// The site serves a file cut short once (status 200, half its bytes), as
// while it is being uploaded, then whole: the first visit says so in the
// file's own sentence, the next plays, and the one after that offline. A
// page cut before its script leaves the sentence of a page whose script
// never ran.
const cutOnce = [
  ['zumora.wasm', 'programBroken'],
  ['zumora.js', 'programBroken'],
  [font, 'fontBroken'],
  ['loader.js', 'stuck'],
];

async function CutOnce(browser, site, file, kind) {
  let cut = false;
  const host = await Host(site, {answer: name => {
    if (name !== subPath + file || cut)
      return;
    cut = true;
    const whole = fs.readFileSync(path.join(site, file));
    return {status: 200, body: whole.subarray(0, whole.length >> 1)};
  }});
  const visit = await Visit(browser);
  try {
    await visit.page.goto(host.url);
    let said;
    if (kind === 'stuck') {
      await WaitFor(visit.page, 'the stuck view', () => {
        const stuck = document.getElementById('stuck');
        return stuck && getComputedStyle(stuck).visibility === 'visible';
      }, {seconds: 30});
      said = await visit.page.$eval('#stuck', stuck => stuck.textContent.replace(/\s+/g, ' '));
      assert.match(said, /読み込み直し.*サイトに知らせて.*reload the page.*tell the site/);
    } else {
      const [text, wanted] = await Failure(visit.page, kind, 60);
      assert.equal(text, wanted, `the sentence for ${file} cut short`);
      said = text;
      // The program's script still on its way would be cut by the reload.
      if (file !== 'zumora.js')
        await WaitFor(visit.page, 'the program\'s script', () => typeof StartZumora === 'function');
    }
    assert.ok(cut, `${file} was never asked for`);
    // A script cut short is an error of its own visit.
    visit.errors.length = 0;
    await visit.page.reload();
    await Box(visit.page, 1, 60);
    await AllKept(visit.page, site);
    await Offline(host, visit);
    await visit.page.reload();
    await Box(visit.page, 1, 30);
    await Clean(visit);
    return `"${said}", then the game, then offline`;
  } finally {
    await visit.Close();
    host.server.close();
  }
}

// A kept copy cut short in the cache: the next visit fetches the file again
// and plays, and keeps it whole for the one after, offline.
const cutKept = [['zumora.wasm', 0], ['zumora.js', 2000], [font, 1000], ['index.html', 0], ['loader.js', 2000],
                 ['page.css', 100]];

async function CutKept(browser, site, file, length) {
  const host = await Host(site);
  const visit = await Visit(browser);
  try {
    await visit.page.goto(host.url);
    await Box(visit.page, 1, 30);
    await AllKept(visit.page, site);
    await visit.page.evaluate(async (url, length) => {
      for (const name of await caches.keys()) {
        const cache = await caches.open(name);
        const kept = await cache.match(url);
        if (kept) {
          const headers = kept.headers;
          await cache.put(url, new Response((await kept.arrayBuffer()).slice(0, length), {headers}));
        }
      }
    }, host.url + file, length);
    assert.equal((await Kept(visit.page))[file], length, `${file} was not cut in the cache`);
    const before = host.served.length;
    await visit.page.reload();
    await Box(visit.page, 1, 60);
    assert.ok(host.served.slice(before).includes(file), `${file} was not fetched again`);
    await AllKept(visit.page, site);
    await Offline(host, visit);
    await visit.page.reload();
    await Box(visit.page, 1, 30);
    await Clean(visit);
    return `fetched again, kept whole, offline`;
  } finally {
    await visit.Close();
    host.server.close();
  }
}

// A host whose policy has no 'wasm-unsafe-eval' refuses the program: the
// page says so, in place of loading for ever.
async function Refused(browser, site) {
  const host = await Host(site, {policy: "default-src 'self'"});
  const visit = await Visit(browser);
  try {
    await visit.page.goto(host.url);
    const [text, wanted] = await Failure(visit.page, 'blocked', 30);
    assert.equal(text, wanted);
    return text;
  } finally {
    await visit.Close();
    host.server.close();
  }
}

async function Main() {
  assert.ok(fs.existsSync(path.join(build, 'index.html')), `no index.html in ${build}: run make web`);
  const site = Site();
  const cases = [
    ...[1.5, 0.4].map(megabits =>
        [`a first visit at ${megabits * 1000} kbit/s`, browser => SlowFirstVisit(browser, site, megabits)]),
    ...cutOnce.map(([file, kind]) => [`${file} cut short once`, browser => CutOnce(browser, site, file, kind)]),
    ...cutKept.map(([file, length]) =>
        [`${file} cut to ${length} bytes in the cache`, browser => CutKept(browser, site, file, length)]),
    ['a policy that refuses the program', browser => Refused(browser, site)],
  ];
  // Firefox holds back the timers of pages not in front: each of its
  // runners has a browser of its own.
  const shared = engine === 'firefox' ? null : await Launch(engine);
  const own = shared ? {} : {start: () => Launch(engine), stop: browser => browser.close()};
  let failed = 1;
  try {
    // The slow visits alone, as their lines are slow, then the rest a few at
    // once, no more than the processors this run has.
    const run = list => list.map(([name, play]) => [name, browser => play(shared || browser)]);
    failed = await RunCases(run(cases.slice(0, 2)), 1, {...own, keep}) +
        await RunCases(run(cases.slice(2)), AtOnce(3), {...own, keep});
  } finally {
    if (shared) {
      if (failed)
        KeepBrowserSaid(keep, 'browser', shared);
      await shared.close();
    }
    fs.rmSync(site, {recursive: true, force: true});
  }
  process.exit(failed ? 1 : 0);
}

Main().catch(error => {
  console.log(`FAIL: ${error.stack || error}`);
  process.exit(1);
});
