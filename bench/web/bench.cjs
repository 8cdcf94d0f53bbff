// `make bench` for the browser build: the page that `make web` built, played
// in Debian's Chromium, headless, and watched from the page itself.
//   - Pace: the unbraked fall and crash (1165 + 300 slices), from the brake
//     window's show to the epilogue box, against bare_loop.html, the same
//     slices with no window, run at the same time in the same browser; its
//     overhead parted into floor slices and quiet ones, as on the desktop.
//     Three such pairs in turn: the figures are the median pair's.
//   - Start-up: from the navigation to the story box's first frame, against
//     story_box.html, the least page with the same box in the same font;
//     medians of 7, each a first visit (a fresh browser context, no cache).
//   - A first visit over a 1.5 Mbit/s line with 40 ms of latency, as
//     Chromium emulates it: what the server sends for it, file by file, and
//     the time from the navigation to the story box's first frame, median
//     of 3.
// It prints figures and fails no build.
//   node bench.cjs SITE_DIR
'use strict';

const path = require('node:path');
const {Serve, Launch, SlowLine} = require('../../scripts/web-browser.cjs');

const site = path.resolve(process.argv[2] || '');
const launches = 7;
const slowVisits = 3;
const pacePairs = 3;
const mebibyte = 1048576;
const slices = 1165 + 300;

// Notes, on the page's own clock, when the first box shows and the windows
// come and go.
function Watch() {
  window.marks = {};
  const show = HTMLDialogElement.prototype.showModal;
  HTMLDialogElement.prototype.showModal = function() {
    const result = show.call(this);
    const n = (window.boxes = (window.boxes || 0) + 1);
    window.marks[`box ${n}`] = performance.now();
    requestAnimationFrame(() => requestAnimationFrame(() => { window.marks[`box ${n} shown`] = performance.now(); }));
    return result;
  };
  new MutationObserver(() => {
    for (const frame of document.querySelectorAll('#screen .window')) {
      const key = `${frame.getAttribute('aria-label')} ${frame.style.visibility}`;
      if (!(key in window.marks))
        window.marks[key] = performance.now();
    }
    if (window.marks['ブレーキ visible'] && !('ブレーキ gone' in window.marks) &&
        !document.querySelector('#screen .window[aria-label="ブレーキ"]'))
      window.marks['ブレーキ gone'] = performance.now();
  // Windows show and hide by their style; the brake window goes as the
  // balloon comes back. The labels' texts change no style, and are left
  // unwatched: a watch on every change would cost the game its pace.
  }).observe(document, {subtree: true, attributes: true, attributeFilter: ['style']});
}

async function NewPage(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 1280, height: 1024});
  await page.evaluateOnNewDocument(Watch);
  return {context, page};
}

async function Mark(page, name, seconds) {
  await page.waitForFunction(key => key in window.marks, {timeout: seconds * 1000, polling: 200}, name);
  return page.evaluate(key => window.marks[key], name);
}

async function StartUp(browser, url) {
  const {context, page} = await NewPage(browser);
  await page.goto(url);
  const shown = await Mark(page, 'box 1 shown', 30);
  await context.close();
  return shown;
}

async function SlowFirstVisit(browser, url) {
  const {context, page} = await NewPage(browser);
  const stop = await SlowLine(browser, await page.createCDPSession(), {latency: 40, megabits: 1.5});
  await page.goto(url);
  const shown = await Mark(page, 'box 1 shown', 60);
  stop();
  await context.close();
  return shown;
}

// One fall and crash beside the bare loop, on the page's own clock.
async function PacePair(browser, base) {
  const game = await NewPage(browser);
  const bare = await NewPage(browser);
  await game.page.goto(`${base}/`);
  await Mark(game.page, 'box 1', 30);
  await game.page.click('#box .box-ok');
  const fall = await Mark(game.page, 'ブレーキ visible', 30);
  await bare.page.goto(`${base}/bench/bare_loop.html?slices=${slices}`);
  const crash = await Mark(game.page, 'ブレーキ gone', 60);
  const epilogue = await Mark(game.page, 'box 2', 30);
  await bare.page.waitForFunction(() => window.bareLoop, {timeout: 60000, polling: 200});
  const loop = await bare.page.evaluate(() => window.bareLoop);
  await game.context.close();
  await bare.context.close();
  return {fall, crash, epilogue, loop, ratio: (epilogue - fall) / loop};
}

function Goal(text, met) {
  return `goal: ${text} (${met ? 'met' : 'MISSED'})`;
}

function Median(values) {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function Line(label, value) {
  return `${label.padEnd(22)} ${value}`;
}

async function Main() {
  // The site at /, this folder's pages under /bench/.
  let served = null;
  const server = await Serve({'/': site, '/bench/': __dirname}, {served: (name, bytes) => {
    if (served)
      served.push([name.slice(1) || 'index.html', bytes]);
  }});
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await Launch();
  try {
    // What a first visit loads over a slow line, as the server sends it.
    let loads = [];
    const slow = [];
    for (let i = 0; i < slowVisits; ++i) {
      served = [];
      slow.push(await SlowFirstVisit(browser, `${base}/`));
      if (!i)
        loads = served;
      served = null;
    }

    // The fall and crash beside the bare loop, three times: one pair alone
    // moved with the machine's load by as much as the game's own overhead.
    const pairs = [];
    for (let i = 0; i < pacePairs; ++i)
      pairs.push(await PacePair(browser, base));
    const {fall, crash, epilogue, loop} = pairs.slice().sort((a, b) => a.ratio - b.ratio)[Math.floor(pacePairs / 2)];

    // Start-up, in turn, after one of each to warm up.
    await StartUp(browser, `${base}/`);
    await StartUp(browser, `${base}/bench/story_box.html`);
    const ours = [], theirs = [];
    for (let i = 0; i < launches; ++i) {
      ours.push(await StartUp(browser, `${base}/`));
      theirs.push(await StartUp(browser, `${base}/bench/story_box.html`));
    }

    const played = (epilogue - fall) / 1000;
    const ratio = played / (loop / 1000);
    const startUp = Median(ours), boxStartUp = Median(theirs);
    const total = loads.reduce((sum, [, size]) => sum + size, 0);
    console.log(Line('fall and crash:', `${played.toFixed(3)} s (fall ${((crash - fall) / 1000).toFixed(3)} s, ` +
                     `crash ${((epilogue - crash) / 1000).toFixed(3)} s)`));
    console.log(Line('bare loop:', `${(loop / 1000).toFixed(3)} s (1165 + 300 slices, nominal ${(slices * 0.02).toFixed(3)} s)`));
    const paired = `${ratio.toFixed(4)} (median of ${pacePairs} pairs: ${pairs.map(pair => pair.ratio.toFixed(4)).join(', ')})`;
    console.log(Line('pace ratio:', `${paired}  ${Goal('at most 1.006', ratio <= 1.006)}`));
    console.log(Line('overhead per slice:', `${((played * 1000 - loop) / slices).toFixed(3)} ms`));
    // The crash scene's slices repaint no floor: their rate is the quiet one;
    // the fall's 165 slices beyond its 1000 floors go at that rate too.
    const bareSlice = loop / slices;
    const quiet = (epilogue - crash - 300 * bareSlice) / 300;
    const floor = (crash - fall - 1165 * bareSlice - 165 * quiet) / 1000;
    console.log(Line('floor slice overhead:', `${floor.toFixed(3)} ms (each of the 1000 floors; the fall's 165 other slices at the quiet rate)`));
    console.log(Line('quiet slice overhead:', `${quiet.toFixed(3)} ms (the crash scene's 300 slices, which repaint no floor)`));
    console.log(Line('start-up:', `${Math.round(startUp)} ms to the story box (median of ${launches}, first visits)`));
    console.log(Line('story box start-up:', `${Math.round(boxStartUp)} ms (median of ${launches})`));
    const startRatio = startUp / boxStartUp;
    console.log(Line('start-up ratio:', startRatio.toFixed(2)));
    const slowShown = Median(slow) / 1000;
    console.log(Line('first visit:', `${(total / mebibyte).toFixed(3)} MiB in ${loads.length} files`.padEnd(47) +
                     Goal('at most 0.6 MiB', total <= 0.6 * mebibyte)));
    console.log(Line('slow line start-up:', `${slowShown.toFixed(2)} s to the story box at 1.5 Mbit/s, 40 ms ` +
                     `(median of ${slowVisits})  ` + Goal('at most 6 s', slowShown <= 6)));
    for (const [name, size] of loads.sort((a, b) => b[1] - a[1]))
      console.log(Line('', `${String(size).padStart(9)} bytes  ${name}`));
  } finally {
    await browser.close();
    server.close();
  }
}

Main().catch(error => {
  console.log(`bench: ${error.stack || error}`);
});
