// The page around the browser build, in Debian's Chromium, headless: the
// web zip's files served from a sub-path, as a site would serve them. A
// first visit over a slow line, the loading view before the game, each load
// failure's sentence, the page's words by the browser's language, a round
// played offline after one visit, a new version taking the old one's place,
// the page as an app, and the web font cut to the game's characters. What a
// failed case's page showed is kept in web-page-failed/.
//   node page.test.cjs BUILD_DIR CMAKE
'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {Serve, Launch, SlowLine, RunCases, AtOnce, KeepFolder, KeepBrowserSaid, Track, Watch, WaitFor} =
    require('../../scripts/web-browser.cjs');

const build = path.resolve(process.argv[2] || '');
const cmake = process.argv[3] || 'cmake';
const wholeFont = '/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf';
const subPath = '/games/zumora/';
const mebibyte = 1048576;
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));
const keep = KeepFolder('web-page-failed');

// Every text the game shows, but for the floors, which are composed.
const gameTexts = [
  'ズモラ! ～トルバ ミルネ物語', 'ズモラ!', 'ブレーキ', 'END', 'OK',
  'これは、世界初の「自然落下式エレベーター」を備えた超高層ビルで、\n' +
      '一人のエレベーターガールとして働く少女 ミルネ の物語である。',
  'いらっしゃいませ！', 'ご利用階をお申し付け下さい。', 'かしこまりました。', 'あ', 'ぽちっとな。',
  'だめじゃん！', 'どうもありがとう。', 'う～ん、ここでもまぁいいかな。',
  'その後ミルネは…受付嬢への転属を命じられた。',
  'その後ミルネは…日本一の、いや、宇宙一のエレベーターガールとして名をはせた。',
  'がんばれミルネ！日本一のエレベーターガールへの道は険しいぞ！',
  '地下1階', 'ドカーン！', 'な～んちゃって。', 'じつは地下も', '1000階建て。',
  'その後ミルネは…地下382階食品売り場に転属となった。',
];
const floorTexts = [];
for (let floor = 0; floor <= 1000; ++floor)
  floorTexts.push(`${floor}階`, `${floor}階を頼む。`, `${floor}階でございま～す！`);

// The zip's files, installed as the zip holds them.
function Site() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zumora-site-'));
  execFileSync(cmake, ['--install', build, '--prefix', folder], {stdio: ['ignore', 'ignore', 'inherit']});
  return folder;
}

// A first visit in a browser context of its own, in the browser's languages;
// or in the browser's own, which is no private window, where asked.
async function Visit(browser, url, {languages = 'ja-JP,ja', before, ownContext = false} = {}) {
  const context = ownContext ? browser.defaultBrowserContext() : await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  Track(page, () => `errors: ${JSON.stringify(errors)}`);
  page.on('pageerror', error => errors.push(error.message));
  const session = await page.createCDPSession();
  await session.send('Emulation.setUserAgentOverride', {userAgent: await browser.userAgent(), acceptLanguage: languages});
  await page.setViewport({width: 1024, height: 768});
  await page.evaluateOnNewDocument(Watch);
  if (before)
    await before(page, session);
  if (url)
    await page.goto(url);
  return {context, page, session, errors};
}

// Waits for `seconds` of the game's slices, or while the page loads.
async function Box(page, n, seconds) {
  await WaitFor(page, `box ${n}`, count => window.boxes.length >= count && document.getElementById('box').open,
                {args: [n], seconds});
  return page.$eval('#box .box-text', text => text.textContent);
}

async function WindowShown(page, label, seconds, shown = true) {
  await WaitFor(page, `the window ${label} ${shown ? 'shown' : 'gone'}`, (name, want) => {
    const frame = document.querySelector(`#screen .window[aria-label="${name}"]`);
    return want ? frame && frame.style.visibility !== 'hidden' : !frame || frame.style.visibility === 'hidden';
  }, {args: [label, shown], seconds});
}

function Ended(page, seconds) {
  return WaitFor(page, 'the end screen', () => !document.getElementById('ended').hidden, {seconds});
}

function Controlled(page) {
  return WaitFor(page, 'a service worker in control', () => !!navigator.serviceWorker.controller);
}

// The loading view as the player sees it.
async function Loading(page) {
  return page.evaluate(() => {
    const loading = document.getElementById('loading');
    const shown = !loading.hidden && loading.getBoundingClientRect().height > 0;
    return {
      shown,
      title: loading.querySelector('h1').textContent,
      text: document.getElementById('loading-text').textContent,
      progress: loading.querySelector('progress').getBoundingClientRect().width > 0 ?
          loading.querySelector('progress').value : null,
      windows: document.querySelectorAll('#screen .window').length,
      box: document.getElementById('box').open,
    };
  });
}

// The page in Chromium's own network emulation of a 1.5 Mbit/s line with
// 40 ms of latency, for the page and for its service worker, which fetches
// what the page asks for on a first visit. The bytes are the server's.
async function FirstVisit(browser, site) {
  let bytes = 0;
  const files = {};
  const server = await Serve({[subPath]: site}, {served: (name, size) => {
    bytes += size;
    files[name] = (files[name] || 0) + size;
  }});
  const url = `http://127.0.0.1:${server.address().port}${subPath}`;
  let offLine = () => {};
  try {
    const visit = await Visit(browser, null, {before: async (page, session) => {
      offLine = await SlowLine(browser, session, {latency: 40, megabits: 1.5});
    }});
    const started = Date.now();
    await visit.page.goto(url, {waitUntil: 'domcontentloaded'});
    const early = await Loading(visit.page);
    await Box(visit.page, 1, 60);
    const seconds = await visit.page.evaluate(() => window.boxes[0].at / 1000);
    assert.ok(early.shown, 'no loading view with the page');
    assert.ok(bytes <= 0.6 * mebibyte, `the first visit loads ${bytes} bytes: ${JSON.stringify(files)}`);
    assert.ok(!files[`${subPath}fonts/ipagp.ttf`], 'the whole font is loaded');
    assert.deepEqual(visit.errors, []);
    await visit.context.close();
    return `${(bytes / mebibyte).toFixed(3)} MiB in ${Object.keys(files).length} files, story box after ` +
        `${seconds.toFixed(2)} s on the page's clock (${((Date.now() - started) / 1000).toFixed(2)} s here)`;
  } finally {
    offLine();
    server.close();
  }
}

// While the program is still on its way, the page shows its title and the
// progress of what it loads, and no window; then the story box.
async function LoadingFirst(browser, site) {
  let release;
  const held = new Promise(resolve => { release = resolve; });
  const server = await Serve({[subPath]: site}, {answer: async name => {
    if (name.endsWith('/zumora.wasm'))
      await held;
  }});
  try {
    const visit = await Visit(browser, `http://127.0.0.1:${server.address().port}${subPath}`);
    await WaitFor(visit.page, 'progress shown', () => document.getElementById('progress').value > 0);
    const loading = await Loading(visit.page);
    assert.deepEqual([loading.shown, loading.title, loading.text, loading.windows, loading.box],
                     [true, 'ズモラ! ～トルバ ミルネ物語', '読み込み中…', 0, false]);
    assert.ok(loading.progress > 0 && loading.progress < 1, `progress ${loading.progress} while the program loads`);
    // On the screen: the view's pixels are not those of the page without it.
    const shot = () => visit.page.screenshot({clip: {x: 0, y: 0, width: 1024, height: 768}});
    const painted = await shot();
    await visit.page.evaluate(() => { document.getElementById('loading').style.visibility = 'hidden'; });
    const bare = await shot();
    await visit.page.evaluate(() => { document.getElementById('loading').style.visibility = ''; });
    assert.ok(!painted.equals(bare), 'the loading view does not reach the screen');
    release();
    await Box(visit.page, 1, 30);
    const after = await Loading(visit.page);
    assert.equal(after.shown, false, 'the loading view stays over the story box');
    assert.deepEqual(visit.errors, []);
    await visit.context.close();
    return `progress ${loading.progress.toFixed(2)} with the program held back`;
  } finally {
    release();
    server.close();
  }
}

// The runtime's own words, which a player should never read.
const runtimeWording = /RuntimeError|Aborted|TypeError|NetworkError|Failed to fetch|ASSERTIONS|CompileError|undefined/;

// Each failure gives one sentence in the player's language in place of the
// loading view, and no game.
const failures = [
  ['the .wasm missing', 'program', {missing: 'zumora.wasm'}],
  ['zumora.js missing', 'program', {missing: 'zumora.js'}],
  ['the .wasm broken', 'programBroken', {broken: 'zumora.wasm'}],
  ['the font missing', 'font', {missing: 'fonts/zumora-gothic.woff2'}],
  ['the font broken', 'fontBroken', {broken: 'fonts/zumora-gothic.woff2'}],
  ['no WebAssembly', 'wasm', {noWebAssembly: true}],
  ['opened from the disk', 'disk', {fromDisk: true}],
];

async function Failure(browser, site, kind, how, languages) {
  const server = await Serve({[subPath]: site}, {answer: name => {
    if (name === subPath + how.missing)
      return {status: 404, body: ''};
    if (name === subPath + how.broken)
      return {status: 200, body: Buffer.from('<html>Not the file you asked for</html>')};
  }});
  try {
    const url = how.fromDisk ? `file://${site}/index.html` : `http://127.0.0.1:${server.address().port}${subPath}`;
    const visit = await Visit(browser, url, {languages, before: page => how.noWebAssembly &&
        page.evaluateOnNewDocument(() => { delete window.WebAssembly; })});
    await WaitFor(visit.page, 'the loading view failed', () => document.getElementById('loading').className === 'failed');
    await sleep(500);
    const seen = await visit.page.evaluate(wanted => ({
      text: document.getElementById('loading-text').textContent,
      wanted: pageWords.failures[wanted],
      role: document.getElementById('loading').getAttribute('role'),
      shown: document.getElementById('loading').getBoundingClientRect().height > 0,
      windows: document.querySelectorAll('#screen .window').length,
      box: document.getElementById('box').open,
      ended: !document.getElementById('ended').hidden,
      lang: document.documentElement.lang,
    }), kind);
    assert.equal(seen.text, seen.wanted, `the sentence for ${kind}`);
    assert.doesNotMatch(seen.text, runtimeWording);
    assert.deepEqual([seen.role, seen.shown, seen.windows, seen.box, seen.ended], ['alert', true, 0, false, false]);
    const japanese = /[ぁ-んァ-ン]/.test(seen.text);
    assert.equal(japanese, seen.lang === 'ja', `"${seen.text}" on a page in ${seen.lang}`);
    if (kind === 'disk')
      assert.match(seen.text, /python3 -m http\.server/);
    await visit.context.close();
    return seen.text;
  } finally {
    server.close();
  }
}

// The page's words by the browser's first language; the balloon, the brake
// window's canvas and the END box's Cancel as a player and a listener meet
// them; the end screen once the cab window is closed.
const languages = [
  ['ja-JP,ja', {lang: 'ja', cancel: 'キャンセル', balloon: 'セリフ', ended: 'ゲームは終わりました。', again: 'もう一度遊ぶ', howTo: '遊び方'}],
  ['en-GB,ja', {lang: 'en', cancel: 'Cancel', balloon: 'Speech', ended: 'The game has ended.', again: 'Play again', howTo: 'How to play'}],
  ['fr-FR', {lang: 'en', cancel: 'Cancel', balloon: 'Speech', ended: 'The game has ended.', again: 'Play again', howTo: 'How to play'}],
];

async function Language(browser, site, header, want) {
  const server = await Serve({[subPath]: site});
  try {
    const visit = await Visit(browser, `http://127.0.0.1:${server.address().port}${subPath}`, {languages: header});
    await Box(visit.page, 1, 30);
    const page = await visit.page.evaluate(() => ({
      lang: document.documentElement.lang,
      cancel: document.querySelector('#box .box-cancel').textContent,
      howTo: document.querySelector('#how-to summary').textContent,
      steps: [...document.querySelectorAll('#how-to li')].map(item => item.textContent),
    }));
    assert.deepEqual([page.lang, page.cancel, page.howTo], [want.lang, want.cancel, want.howTo]);
    assert.equal(page.steps.length, 4, 'the how-to-play\'s steps');
    assert.match(page.steps[0], /OK/);
    assert.match(page.steps[2], /ブレーキ/);
    assert.match(page.steps[3], new RegExp(`END.*OK.*${want.cancel}`));
    await visit.page.click('#box .box-ok');
    await WindowShown(visit.page, 'ブレーキ', 30);
    const names = await visit.page.evaluate(() => [...document.querySelectorAll('#screen .window')].map(frame => {
      const canvas = frame.querySelector('canvas.client');
      return [frame.getAttribute('aria-label'), canvas.getAttribute('role'), canvas.getAttribute('aria-label'),
              frame.querySelector('.caption .title') && frame.querySelector('.caption .title').textContent];
    }));
    const byName = Object.fromEntries(names.map(n => [n[0], n]));
    assert.ok(byName[want.balloon], `no window named ${want.balloon}: ${JSON.stringify(names)}`);
    assert.equal(byName[want.balloon][3], null, 'the balloon has a caption bar');
    const brake = byName['ブレーキ'];
    assert.equal(brake[1], 'button', 'the brake window\'s canvas has no role');
    assert.ok(brake[2] && /ブレーキ|Brake/.test(brake[2]), `the brake canvas is named ${brake[2]}`);
    assert.equal(byName['ズモラ!'][3], 'ズモラ!', 'the cab window is named by its caption');
    assert.equal(byName['ブレーキ'][3], 'ブレーキ', 'the brake window is named by its caption');
    await visit.page.click('#screen .window[aria-label="ズモラ!"] .close');
    await Ended(visit.page, 10);
    const ended = await visit.page.evaluate(() => [document.querySelector('#ended p').textContent,
                                                   document.getElementById('again').textContent]);
    assert.deepEqual(ended, [want.ended, want.again]);
    assert.deepEqual(visit.errors, []);
    await visit.context.close();
    return `${page.lang}: ${page.steps.join(' / ')}`;
  } finally {
    server.close();
  }
}

// A whole round with no brake: the fall, the crash, the epilogue and END,
// whose OK ends the game.
async function CrashRound(page) {
  await Box(page, 1, 30);
  await page.click('#box .box-ok');
  await WindowShown(page, 'ブレーキ', 30);
  await WindowShown(page, 'ブレーキ', 60, false);
  const epilogue = await Box(page, 2, 30);
  assert.equal(epilogue, 'その後ミルネは…地下382階食品売り場に転属となった。');
  await page.click('#box .box-ok');
  assert.equal(await Box(page, 3, 10), 'END');
  await page.click('#box .box-ok');
  await Ended(page, 10);
}

async function Kept(page) {
  return page.evaluate(async () => {
    const kept = [];
    for (const name of await caches.keys())
      for (const request of await (await caches.open(name)).keys())
        kept.push(new URL(request.url).pathname);
    return kept.sort();
  });
}

// One visit, then the server gone and the browser offline: the page comes
// back from the worker's cache, and a whole round plays.
async function Offline(browser, site) {
  const server = await Serve({[subPath]: site});
  const url = `http://127.0.0.1:${server.address().port}${subPath}`;
  const visit = await Visit(browser, url);
  try {
    await Box(visit.page, 1, 30);
    await Controlled(visit.page);
    const kept = await Kept(visit.page);
    for (const file of ['index.html', 'zumora.js', 'zumora.wasm', 'fonts/zumora-gothic.woff2', 'manifest.webmanifest'])
      assert.ok(kept.includes(subPath + file), `${file} is not kept: ${kept}`);
    server.closeAllConnections();
    await new Promise(resolve => server.close(resolve));
    await visit.page.setOfflineMode(true);
    await visit.page.reload();
    await CrashRound(visit.page);
    assert.deepEqual(visit.errors, []);
    return `${kept.length} files kept; a round played with no network`;
  } finally {
    await visit.context.close();
    server.close();
  }
}

// The site changed under a player who has visited it: the next visit finds
// the new version and puts its files in place of the old, downloading only
// the page that changed, and the visit after that, offline, is the new
// version.
async function NewVersion(browser, site) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zumora-next-'));
  fs.cpSync(site, folder, {recursive: true});
  const served = [];
  const server = await Serve({[subPath]: folder}, {served: name => served.push(name)});
  const url = `http://127.0.0.1:${server.address().port}${subPath}`;
  const visit = await Visit(browser, url);
  try {
    await Box(visit.page, 1, 30);
    await Controlled(visit.page);
    // The new page, and the worker that names its size and sum.
    const page = fs.readFileSync(path.join(folder, 'index.html'), 'utf8')
        .replace('<head>', '<head>\n<meta name="next-version">');
    fs.writeFileSync(path.join(folder, 'index.html'), page);
    const sum = crypto.createHash('sha256').update(page).digest('hex');
    const worker = fs.readFileSync(path.join(folder, 'sw.js'), 'utf8');
    const next = worker.replace(/var version = '([^']*)'/, "var version = '$1-next'")
        .replace(/'index\.html': \[\d+, '[0-9a-f]+'\]/, `'index.html': [${Buffer.byteLength(page)}, '${sum}']`);
    assert.notEqual(next, worker, 'sw.js names no version');
    fs.writeFileSync(path.join(folder, 'sw.js'), next);
    served.length = 0;
    await visit.page.reload();
    await WaitFor(visit.page, 'the new version kept alone', async () => {
      const names = await caches.keys();
      return names.length === 1 && names[0].endsWith('-next');
    });
    // Only what changed came from the site.
    assert.deepEqual([...new Set(served)].sort(), [`${subPath}index.html`, `${subPath}sw.js`],
                     'what the new version downloaded');
    server.closeAllConnections();
    await new Promise(resolve => server.close(resolve));
    await visit.page.setOfflineMode(true);
    await visit.page.reload();
    await Box(visit.page, 1, 30);
    assert.ok(await visit.page.$('meta[name="next-version"]'), 'the old page after the new version was kept');
    assert.deepEqual(visit.errors, []);
    return 'the old version\'s cache gone, the new one offline';
  } finally {
    await visit.context.close();
    server.close();
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

// Chromium finds the page installable as an app: its manifest, with the
// game's icon at 192 and 512 pixels, a theme colour and a start in the
// page's own folder, and a worker that serves it.
async function Installable(browser, site) {
  const server = await Serve({[subPath]: site});
  try {
    const url = `http://127.0.0.1:${server.address().port}${subPath}`;
    // Chromium installs no app from a private window.
    const visit = await Visit(browser, url, {ownContext: true});
    await Box(visit.page, 1, 30);
    await Controlled(visit.page);
    const manifest = await visit.session.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, [], 'the manifest\'s errors');
    const parsed = JSON.parse(manifest.data);
    assert.equal(new URL(parsed.start_url, manifest.url).href, url, 'the start URL');
    assert.match(parsed.theme_color, /^#[0-9a-f]{6}$/i);
    const icons = await visit.page.evaluate(async list => Promise.all(list.map(async icon => {
      const image = new Image();
      image.src = icon.src;
      await image.decode();
      return `${icon.sizes} ${image.naturalWidth}x${image.naturalHeight}`;
    })), parsed.icons);
    assert.deepEqual(icons, ['192x192 192x192', '512x512 512x512'], 'the icons');
    const installable = await visit.session.send('Page.getInstallabilityErrors');
    assert.deepEqual(installable.installabilityErrors, [], 'why the page cannot be installed');
    await visit.page.close();
    return `${parsed.short_name}, theme ${parsed.theme_color}, icons ${icons.join(', ')}`;
  } finally {
    server.close();
  }
}

// The characters the cut font has, and its names, read back by fontTools.
function FontFacts(file) {
  const script = 'import json, sys\nfrom fontTools.ttLib import TTFont\nfont = TTFont(sys.argv[1])\n' +
      'print(json.dumps({"characters": sorted(font.getBestCmap()), ' +
      '"names": [n.toUnicode() for n in font["name"].names if n.nameID in (1, 3, 4, 6, 16, 17)]}))';
  return JSON.parse(execFileSync('/usr/bin/python3', ['-c', script, file], {encoding: 'utf8'}));
}

// Every text the game and the page can show, in either language, has each
// of its characters in the cut font, which bears none of the original's
// names; and the game's labels are the same pixels in the cut as in the
// whole font.
async function Font(browser, site) {
  const fonts = fs.readdirSync(path.join(site, 'fonts'));
  assert.deepEqual(fonts.filter(name => /ipa/i.test(name)), ['IPA_Font_License.txt'], 'the font files\' names');
  const facts = FontFacts(path.join(site, 'fonts', 'zumora-gothic.woff2'));
  assert.deepEqual(facts.names.filter(name => /ipa/i.test(name)), [], 'the cut font\'s names');
  assert.ok(fs.readFileSync(path.join(site, 'fonts', 'README.txt'), 'utf8').includes('ZUMORA_WEB_FONT_CUT=OFF'),
            'the font\'s notes do not say how to put the original back');

  const server = await Serve({[subPath]: site, '/whole/': path.dirname(wholeFont)});
  try {
    const visit = await Visit(browser, `http://127.0.0.1:${server.address().port}${subPath}`, {before: page =>
      // The fonts the game's labels are drawn in, as it draws them.
      page.evaluateOnNewDocument(() => {
        window.labelFonts = new Set();
        const fill = CanvasRenderingContext2D.prototype.fillText;
        CanvasRenderingContext2D.prototype.fillText = function(...rest) {
          window.labelFonts.add(this.font);
          return fill.apply(this, rest);
        };
      })});
    await Box(visit.page, 1, 30);
    await visit.page.click('#box .box-ok');
    await WindowShown(visit.page, 'ブレーキ', 30);
    const pageTexts = await visit.page.evaluate(() => {
      const texts = [document.body.innerText];
      const walk = value => typeof value === 'string' ? texts.push(value) : Object.values(value).forEach(walk);
      walk(pageLanguages);
      return texts;
    });
    const have = new Set(facts.characters);
    const missing = new Set();
    for (const text of [...gameTexts, ...floorTexts, ...pageTexts])
      for (const c of text)
        if (c.trim() && !have.has(c.codePointAt(0)))
          missing.add(c);
    assert.deepEqual([...missing], [], 'characters the cut font does not have');

    const compared = await visit.page.evaluate(async texts => {
      const whole = new FontFace('Whole Font', 'url(/whole/ipagp.ttf)');
      document.fonts.add(await whole.load());
      const fonts = [...window.labelFonts].filter(font => /Zumora Gothic/.test(font));
      const canvas = document.createElement('canvas');
      canvas.width = 1200;
      canvas.height = 120;
      const context = canvas.getContext('2d', {willReadFrequently: true});
      const Draw = (font, text) => {
        context.clearRect(0, 0, canvas.width, canvas.height);
        context.font = font;
        context.fillText(text, 4, 90);
        return context.getImageData(0, 0, canvas.width, canvas.height).data;
      };
      const differing = [];
      let inked = 0;
      for (const font of fonts) {
        const wholeFont = font.replace(/"?Zumora Gothic"?(,.*)?$/, '"Whole Font"');
        for (const text of texts) {
          const cut = Draw(font.replace(/(,.*)$/, ''), text), original = Draw(wholeFont, text);
          inked += cut.some(value => value !== 0) ? 1 : 0;
          if (cut.some((value, i) => value !== original[i]))
            differing.push(`${font}: ${text}`);
        }
      }
      return {fonts, differing, inked};
    }, [...gameTexts, ...floorTexts.filter((_, i) => i % 3 === 0)]);
    assert.ok(compared.fonts.length >= 2, `the labels' fonts: ${compared.fonts}`);
    assert.deepEqual(compared.differing, [], 'labels drawn differently in the cut font');
    assert.ok(compared.inked > 0, 'nothing was drawn');
    assert.deepEqual(visit.errors, []);
    await visit.context.close();
    return `${facts.characters.length} characters; ${compared.inked} labels in ${compared.fonts.length} fonts the same`;
  } finally {
    server.close();
  }
}

async function Main() {
  assert.ok(fs.existsSync(path.join(build, 'index.html')), `no index.html in ${build}: run make web`);
  const site = Site();
  const browser = await Launch();
  const cases = [
    ['first visit at 1.5 Mbit/s', () => FirstVisit(browser, site)],
    ['the loading view before the game', () => LoadingFirst(browser, site)],
    ...failures.flatMap(([what, kind, how]) => ['ja-JP,ja', 'en-US,en'].map(languages =>
        [`${what} (${languages.split(',')[0]})`, () => Failure(browser, site, kind, how, languages)])),
    ...languages.map(([header, want]) => [`words for ${header}`, () => Language(browser, site, header, want)]),
    ['offline after one visit', () => Offline(browser, site)],
    ['a new version', () => NewVersion(browser, site)],
    ['installable', () => Installable(browser, site)],
    ['the cut font', () => Font(browser, site)],
  ];
  let failed = 1;
  try {
    // The first visit alone, as its line is slow, then the rest a few at
    // once, no more than the processors this run has.
    failed = await RunCases(cases.slice(0, 1), 1, {keep}) + await RunCases(cases.slice(1), AtOnce(4), {keep});
  } finally {
    if (failed)
      KeepBrowserSaid(keep, 'browser', browser);
    await browser.close();
    fs.rmSync(site, {recursive: true, force: true});
  }
  process.exit(failed ? 1 : 0);
}

Main().catch(error => {
  console.log(`FAIL: ${error.stack || error}`);
  process.exit(1);
});
