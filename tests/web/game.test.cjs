// The browser build played in Debian's Chromium, headless, as a player
// would: the story box, the three windows and where they stand, the balloon's
// lines, a crash round to the end, an arrival and a second round, closes at
// moments, and the pictures at a device pixel ratio of 2. One browser for
// all of it; every case plays in a browser context of its own, a few at once.
//   node game.test.cjs SITE_DIR     (SITE_DIR: what `make web` built)
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {Serve, Launch, RunCases} = require('../../scripts/web-browser.cjs');

const site = path.resolve(process.argv[2] || '');
const large = {width: 1280, height: 1024};
const small = {width: 800, height: 600};
const storyTitle = 'ズモラ! ～トルバ ミルネ物語';
const storyText = 'これは、世界初の「自然落下式エレベーター」を備えた超高層ビルで、\n' +
    '一人のエレベーターガールとして働く少女 ミルネ の物語である。';
const arrivalEpilogues = [
  'その後ミルネは…日本一の、いや、宇宙一のエレベーターガールとして名をはせた。',
  'がんばれミルネ！日本一のエレベーターガールへの道は険しいぞ！',
  'その後ミルネは…受付嬢への転属を命じられた。',
];
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));
// The balloon as a screen reader names it on a Japanese page.
const balloonName = 'セリフ';

// Where the game puts its windows, in twips as it reckons them: half the
// room left (whole twips here), halved toward zero.
function HalfDifference(screenTwips, windowTwips) {
  return Math.trunc(Math.round(screenTwips - windowTwips) / 2);
}

function Near(actual, wanted, what) {
  assert.ok(Math.abs(actual - wanted) <= 1, `${what}: ${actual}, want ${wanted} within 1 px`);
}

class Game {
  // languages: the browser's, first first, as it sends them.
  constructor(browser, url, viewport, languages = 'ja-JP,ja') {
    this.browser = browser;
    this.url = url;
    this.viewport = viewport;
    this.languages = languages;
    this.errors = [];
  }

  async Open() {
    this.context = await this.browser.createBrowserContext();
    this.page = await this.context.newPage();
    const session = await this.page.createCDPSession();
    await session.send('Emulation.setUserAgentOverride',
                       {userAgent: await this.browser.userAgent(), acceptLanguage: this.languages});
    this.page.on('pageerror', error => this.errors.push(error.message));
    this.page.on('console', message => {
      if (message.type() === 'error')
        this.errors.push(message.text());
    });
    // Counts the boxes shown, so that a box that follows another at once is
    // not taken for the one before it.
    // Notes on the page's own clock when a close box is clicked and when the
    // game has ended, so that a busy machine's slow test driver does not
    // count as the game's time.
    await this.page.evaluateOnNewDocument(() => {
      window.boxesShown = 0;
      document.addEventListener('click', event => {
        if (event.target.closest && event.target.closest('.window .close'))
          window.closedAt = performance.now();
      }, true);
      document.addEventListener('zumora-ended', () => { window.endedAt = performance.now(); });
      const show = HTMLDialogElement.prototype.showModal;
      HTMLDialogElement.prototype.showModal = function() {
        ++window.boxesShown;
        return show.call(this);
      };
    });
    await this.page.setViewport(this.viewport);
    this.opened = Date.now();
    await this.page.goto(this.url);
    return this;
  }

  async Close() {
    if (this.context)
      await this.context.close();
    assert.deepEqual(this.errors, [], 'the page reported errors');
  }

  // The n-th box of this run, once it is open: title, text and buttons.
  async Box(n, seconds) {
    await this.page.waitForFunction(count => window.boxesShown >= count && document.getElementById('box').open,
                                    {timeout: seconds * 1000, polling: 20}, n);
    return this.page.$eval('#box', box => ({
      title: box.querySelector('.box-title').textContent,
      text: box.querySelector('.box-text').textContent,
      cancel: box.querySelector('.box-cancel').getBoundingClientRect().width > 0,
      information: box.querySelector('.box-icon').getBoundingClientRect().width > 0,
      focused: document.activeElement && document.activeElement.className,
    }));
  }

  async Answer(how) {
    if (how === 'escape')
      await this.page.keyboard.press('Escape');
    else if (how === 'enter')
      await this.page.keyboard.press('Enter');
    else
      await this.page.click(how === 'cancel' ? '#box .box-cancel' : '#box .box-ok');
  }

  // The windows on the page: the visible ones, unless all are asked for.
  async Windows(all) {
    return this.page.$$eval('#screen .window', (frames, every) => frames
        .filter(frame => every || frame.style.visibility !== 'hidden')
        .map(frame => {
          const outer = frame.getBoundingClientRect();
          const canvas = frame.querySelector('canvas.client');
          const inner = canvas.getBoundingClientRect();
          return {
            label: frame.getAttribute('aria-label'),
            role: frame.getAttribute('role'),
            visible: frame.style.visibility !== 'hidden',
            frame: {left: outer.left, top: outer.top, width: outer.width, height: outer.height},
            client: {left: inner.left, top: inner.top, width: inner.width, height: inner.height},
            pixels: {width: canvas.width, height: canvas.height},
            closeBox: !!frame.querySelector('.close'),
            caption: frame.querySelector('.caption') ? frame.querySelector('.caption .title').textContent : null,
          };
        }), !!all);
  }

  async Window(label) {
    return (await this.Windows()).find(w => w.label === label);
  }

  async WaitWindow(label, seconds, shown = true) {
    await this.page.waitForFunction((name, want) => {
      const frame = document.querySelector(`#screen .window[aria-label="${name}"]`);
      return want ? frame && frame.style.visibility !== 'hidden' : !frame || frame.style.visibility === 'hidden';
    }, {timeout: seconds * 1000, polling: 20}, label, shown);
    return Date.now();
  }

  // What a screen reader finds in the window's canvas, line by line, and
  // whether it is read out as it changes.
  async Said(label) {
    const frame = await this.page.$(`#screen .window[aria-label="${label}"]`);
    if (!frame)
      return null;
    const tree = await this.page.accessibility.snapshot({root: frame, interestingOnly: false});
    let canvas = null;
    const find = node => {
      if (!canvas && /canvas/i.test(node.role))
        canvas = node;
      (node.children || []).forEach(find);
    };
    find(tree || {});
    if (!canvas)
      return {lines: [], live: null, tree};
    const lines = [];
    let live = null;
    const gather = node => {
      if (node.live)
        live = node.live;
      if (node.role === 'StaticText' && node.name)
        lines.push(...node.name.split('\n'));
      else
        (node.children || []).forEach(gather);
    };
    gather(canvas);
    return {lines, live, tree};
  }

  // The canvas's pixels in the game's pixel rectangle, at the canvas's scale.
  async Pixels(label, rect) {
    return this.page.$eval(`#screen .window[aria-label="${label}"] canvas.client`, (canvas, r) => {
      const scale = canvas.width / parseFloat(canvas.style.width);
      const data = canvas.getContext('2d').getImageData(r.left * scale, r.top * scale, r.width * scale,
                                                        r.height * scale);
      return {scale, width: data.width, height: data.height, data: Array.from(data.data)};
    }, rect);
  }

  // The colour most of the dialogue line's strongly coloured pixels have.
  async LineColour() {
    const pixels = await this.Pixels(balloonName, {left: 0, top: 40, width: 594, height: 33});
    let red = 0, blue = 0;
    for (let i = 0; i < pixels.data.length; i += 4) {
      const [r, g, b] = pixels.data.slice(i, i + 3);
      if (r > 200 && g < 60 && b < 60)
        ++red;
      if (b > 200 && r < 60 && g < 60)
        ++blue;
    }
    return red > 20 && red > 4 * blue ? 'red' : blue > 20 && blue > 4 * red ? 'blue' : `unclear (${red} red, ${blue} blue)`;
  }

  async Ended() {
    return this.page.evaluate(() => ({
      shown: !document.getElementById('ended').hidden,
      windows: document.querySelectorAll('#screen .window').length,
      box: document.getElementById('box').open,
      text: document.getElementById('ended').innerText,
    }));
  }

  async WaitEnded(seconds) {
    await this.page.waitForFunction(() => !document.getElementById('ended').hidden,
                                    {timeout: seconds * 1000, polling: 20});
    const ended = await this.Ended();
    ended.afterClose = await this.page.evaluate(() => window.closedAt ? window.endedAt - window.closedAt : null);
    assert.equal(ended.windows, 0, 'windows are left on the page after the end');
    assert.equal(ended.box, false, 'a box is left open after the end');
    return ended;
  }

  async StoryBoxAnswered() {
    const box = await this.Box(1, 15);
    assert.deepEqual((await this.Windows()).map(w => w.label), [], 'a window shows before the story box');
    assert.equal(box.title, storyTitle);
    assert.equal(box.text, storyText);
    assert.equal(box.cancel, false, 'the story box has a Cancel button');
    assert.equal(box.information, true, 'the story box has no information icon');
    await this.Answer('enter');
    return this.WaitWindow('ズモラ!', 5);
  }

  async ClickClose(label) {
    await this.page.click(`#screen .window[aria-label="${label}"] .close`);
    return Date.now();
  }

  // Drags the window by its caption bar, away from its close box.
  async Drag(label, dx, dy) {
    const w = await this.Window(label);
    const x = w.frame.left + 40, y = w.frame.top + (w.client.top - w.frame.top) / 2;
    await this.page.mouse.move(x, y);
    await this.page.mouse.down();
    await this.page.mouse.move(x + dx, y + dy, {steps: 8});
    await this.page.mouse.up();
    return this.Window(label);
  }

  async HoldBrake(milliseconds) {
    const brake = await this.Window('ブレーキ');
    await this.page.mouse.move(brake.client.left + brake.client.width / 2, brake.client.top + brake.client.height - 10);
    await this.page.mouse.down();
    await sleep(milliseconds);
    await this.page.mouse.up();
  }
}

// The story box, then the three windows where the rules put them, with the
// balloon's lines in order, their colours and what a screen reader reads.
async function Opening(game) {
  await game.Open();
  await game.StoryBoxAnswered();
  const screen = game.viewport;
  const cab = await game.Window('ズモラ!');
  const balloon = await game.Window(balloonName);
  assert.ok(cab && balloon, 'the cab window and the balloon come with the opening');
  assert.equal(cab.role, 'dialog');
  assert.equal(balloon.role, 'dialog');
  assert.deepEqual([cab.client.width, cab.client.height], [250, 180], 'cab client size');
  assert.deepEqual([balloon.client.width, balloon.client.height], [594, 101], 'balloon client size');
  assert.deepEqual(balloon.frame, balloon.client, 'the balloon has a frame');
  assert.equal(balloon.closeBox, false, 'the balloon has a close box');
  assert.equal(balloon.caption, null, 'the balloon has a caption bar');
  assert.equal(cab.closeBox, true, 'the cab window has no close box');
  assert.equal(cab.caption, 'ズモラ!');
  assert.ok(cab.frame.height > cab.client.height + 10, 'the cab window has no caption bar');
  const hidden = (await game.Windows(true)).find(w => w.label === 'ブレーキ');
  assert.ok(hidden && !hidden.visible, 'the brake window is not loaded hidden in the opening');

  const cabLeft = HalfDifference(screen.width * 15, cab.frame.width * 15) - 200;
  const cabTop = HalfDifference(screen.height * 15, cab.frame.height * 15);
  Near(cab.frame.left, cabLeft / 15, 'cab left');
  Near(cab.frame.top, cabTop / 15, 'cab top');
  Near(balloon.frame.left, HalfDifference(screen.width * 15, 594 * 15) / 15, 'balloon left');
  Near(balloon.frame.top, (cabTop - 101 * 15 - 100) / 15, 'balloon top');

  // The dialogue, as it is painted and as it is read.
  const wanted = [
    [/^いらっしゃいませ！$/, 'red'],
    [/^ご利用階をお申し付け下さい。$/, 'red'],
    [/^([1-9]\d*)階を頼む。$/, 'blue'],
    [/^かしこまりました。$/, 'red'],
  ];
  const heard = [];
  let last = null;
  const until = Date.now() + 15000;
  while (heard.length < wanted.length && Date.now() < until) {
    const said = await game.Said(balloonName);
    assert.equal(said.live, 'polite', 'the balloon is not read out as it changes');
    const line = said.lines.join(' / ');
    if (line && line !== last) {
      heard.push({line, colour: await game.LineColour()});
      last = line;
    }
    await sleep(100);
  }
  assert.deepEqual(heard.map(h => h.line).length, wanted.length, `lines heard: ${JSON.stringify(heard)}`);
  heard.forEach((h, i) => {
    assert.match(h.line, wanted[i][0]);
    assert.equal(h.colour, wanted[i][1], `colour of "${h.line}"`);
  });
  const floor = Number(wanted[2][0].exec(heard[2].line)[1]);
  assert.ok(floor >= 1 && floor <= 600, `the passenger asks for floor ${floor}`);
  const indicator = await game.Said('ズモラ!');
  assert.deepEqual(indicator.lines, ['1000階'], 'the floor indicator as read');

  // The brake window comes as the balloon goes, beside the cab window.
  await game.WaitWindow('ブレーキ', 15);
  const brake = await game.Window('ブレーキ');
  assert.equal(await game.Window(balloonName), undefined, 'the balloon stays up in the fall');
  assert.deepEqual([brake.client.width, brake.client.height], [81, 80], 'brake client size');
  assert.equal(brake.closeBox, true, 'the brake window has no close box');
  assert.equal(brake.caption, 'ブレーキ');
  Near(brake.frame.left, (cab.frame.width * 15 + cabLeft + 100) / 15, 'brake left');
  Near(brake.frame.top + brake.frame.height, cab.frame.top + cab.frame.height, 'brake bottom');
  await game.Close();
  return `${screen.width}x${screen.height}: cab ${cab.frame.left},${cab.frame.top} ${cab.frame.width}x${cab.frame.height}, ` +
      `balloon ${balloon.frame.left},${balloon.frame.top}, brake ${brake.frame.left},${brake.frame.top} ` +
      `${brake.frame.width}x${brake.frame.height}; floor ${floor}`;
}

// No brake: the cab falls to floor 0, the crash scene plays, its epilogue and
// the END box follow; OK ends the game, and the page starts it again.
// Escape answers the epilogue, which has OK alone.
async function CrashRound(game) {
  await game.Open();
  await game.StoryBoxAnswered();
  const fall = await game.WaitWindow('ブレーキ', 20);
  const crash = await game.WaitWindow('ブレーキ', 60, false);
  const said = [];
  for (let i = 0; i < 10 && !said.includes('ドカーン！'); ++i) {
    said.push(...((await game.Said(balloonName)) || {lines: []}).lines);
    await sleep(100);
  }
  assert.ok(said.includes('ドカーン！'), `the crash says ${JSON.stringify(said)}`);
  assert.deepEqual((await game.Said('ズモラ!')).lines, ['地下1階'], 'the indicator after the crash');
  const epilogue = await game.Box(2, 15);
  const scene = Date.now() - crash;
  assert.deepEqual([epilogue.title, epilogue.text, epilogue.cancel], [
    'ズモラ!', 'その後ミルネは…地下382階食品売り場に転属となった。', false]);
  // A box with no Cancel takes Escape as OK.
  await game.Answer('escape');
  const end = await game.Box(3, 5);
  assert.deepEqual([end.title, end.text, end.cancel, end.information, end.focused], ['ズモラ!', 'END', true, true, 'box-ok']);
  await game.Answer('ok');
  const ended = await game.WaitEnded(2);
  assert.match(ended.text, /ゲームは終わりました。/);
  await game.page.click('#again');
  const story = await game.Box(4, 15);
  assert.equal(story.text, storyText, 'the game does not start again');
  await game.Close();
  return `fall ${((crash - fall) / 1000).toFixed(2)} s, crash scene ${(scene / 1000).toFixed(2)} s`;
}

// The brake held for 3.5 s stops the cab high up: an arrival, its epilogue,
// Cancel in the END box (Escape), a second round, and the cab window closed.
// The cab window dragged in the first fall stays where the player put it,
// and the second round's brake window stands beside it there.
async function TwoRounds(game) {
  await game.Open();
  await game.StoryBoxAnswered();
  const fall = await game.WaitWindow('ブレーキ', 20);
  const before = await game.Window('ズモラ!');
  const dragged = await game.Drag('ズモラ!', -60, -40);
  assert.deepEqual([dragged.frame.left, dragged.frame.top], [before.frame.left - 60, before.frame.top - 40],
                   'the cab window does not follow the drag');
  await game.HoldBrake(3500);
  const heard = new Set();
  const stopped = game.WaitWindow('ブレーキ', 27, false);
  await stopped;
  for (let i = 0; i < 20; ++i) {
    ((await game.Said(balloonName)) || {lines: []}).lines.forEach(line => heard.add(line));
    if ([...heard].some(line => /^\d+階でございま～す！$/.test(line)))
      break;
    await sleep(100);
  }
  assert.ok([...heard].some(line => /^[1-9]\d*階でございま～す！$/.test(line)),
            `the attendant does not name the floor: ${[...heard]}`);
  const epilogue = await game.Box(2, 27);
  const took = (Date.now() - fall) / 1000;
  assert.ok(took < 27, `epilogue after ${took} s: the cab did not stop`);
  assert.ok(arrivalEpilogues.includes(epilogue.text), `an arrival's epilogue: ${epilogue.text}`);
  await game.Answer('enter');
  const end = await game.Box(3, 5);
  assert.equal(end.text, 'END');
  await game.Answer('escape');
  const story = await game.Box(4, 5);
  assert.equal(story.text, storyText, 'Cancel does not start a new round');
  await game.Answer('ok');
  await game.WaitWindow('ズモラ!', 5);
  await sleep(1000);
  assert.ok(await game.Window(balloonName), 'no balloon in the second round');
  await game.WaitWindow('ブレーキ', 20);
  const cab = await game.Window('ズモラ!'), brake = await game.Window('ブレーキ');
  assert.deepEqual([cab.frame.left, cab.frame.top], [dragged.frame.left, dragged.frame.top],
                   'the cab window went back from where the player put it');
  Near(brake.frame.left, cab.frame.left + cab.frame.width + 100 / 15, 'second round brake left');
  Near(brake.frame.top + brake.frame.height, cab.frame.top + cab.frame.height, 'second round brake bottom');
  await game.ClickClose('ズモラ!');
  const ended = await game.WaitEnded(10);
  assert.ok(ended.afterClose !== null && ended.afterClose < 1000, `ended ${ended.afterClose} ms after the close`);
  await game.Close();
  return `arrival after ${took.toFixed(2)} s of fall`;
}

// Closing the cab window or the brake window by its close box ends the game
// within a second, whatever the round is doing.
async function CloseAt(game, what, label, moment) {
  await game.Open();
  const opened = await game.StoryBoxAnswered();
  await moment(game, opened);
  const closed = await game.ClickClose(label);
  const ended = await game.WaitEnded(10);
  assert.ok(ended.afterClose !== null && ended.afterClose < 1000, `ended ${ended.afterClose} ms after the close`);
  await game.Close();
  return `${what}: closed ${((closed - opened) / 1000).toFixed(2)} s after the cab came, ended ` +
      `${(ended.afterClose / 1000).toFixed(2)} s later`;
}

const moments = [
  ['cab window, opening wait', 'ズモラ!', async game => {
    await sleep(500);
    assert.equal(await game.Window('ブレーキ'), undefined, 'the brake window is up');
  }],
  ['brake window, fall', 'ブレーキ', async game => {
    await game.WaitWindow('ブレーキ', 20);
    await sleep(500);
  }],
  ['cab window, fall', 'ズモラ!', async game => {
    await game.WaitWindow('ブレーキ', 20);
    await sleep(500);
  }],
  // The door loop runs from 300 to 349 of the opening's 474 slices.
  ['cab window, door loop', 'ズモラ!', async (game, opened) => {
    await sleep(opened + 324.5 * 20 - Date.now());
    assert.equal(await game.Window('ブレーキ'), undefined, 'the brake window is up');
  }],
  ['cab window, crash scene', 'ズモラ!', async game => {
    await game.WaitWindow('ブレーキ', 20);
    await game.WaitWindow('ブレーキ', 60, false);
    await sleep(1500);
    assert.ok(!(await game.page.evaluate(() => document.getElementById('box').open)), 'the epilogue is up');
  }],
];

// At a device pixel ratio of 2 every picture pixel is two by two screen
// pixels of the same colour, and the text is drawn at that resolution.
async function PixelRatio(browser, url) {
  const sharp = new Game(browser, url, {...small, deviceScaleFactor: 2});
  const plain = new Game(browser, url, {...small, deviceScaleFactor: 1});
  await Promise.all([sharp.Open(), plain.Open()]);
  await Promise.all([sharp.StoryBoxAnswered(), plain.StoryBoxAnswered()]);
  await sleep(300);
  const cab = await sharp.Window('ズモラ!');
  assert.deepEqual([cab.client.width, cab.client.height, cab.pixels.width, cab.pixels.height], [250, 180, 500, 360]);
  // The portrait over the wall: pictures alone, no shape or text.
  const rect = {left: 20, top: 40, width: 180, height: 135};
  const [two, one] = await Promise.all([sharp.Pixels('ズモラ!', rect), plain.Pixels('ズモラ!', rect)]);
  assert.equal(two.scale, 2);
  assert.equal(one.scale, 1);
  let differing = 0;
  for (let y = 0; y < rect.height * 2; ++y)
    for (let x = 0; x < rect.width * 2; ++x)
      for (let c = 0; c < 4; ++c)
        if (two.data[(y * two.width + x) * 4 + c] !== one.data[((y >> 1) * one.width + (x >> 1)) * 4 + c])
          ++differing;
  assert.equal(differing, 0, 'picture pixels at a ratio of 2 differ from the doubled ones at 1');
  // The indicator's text has edges finer than a pixel of the game.
  const text = await sharp.Pixels('ズモラ!', {left: 40, top: 8, width: 105, height: 17});
  let fine = 0;
  for (let y = 0; y < text.height; y += 2)
    for (let x = 0; x < text.width; x += 2) {
      const at = (dx, dy) => text.data.slice(((y + dy) * text.width + x + dx) * 4, ((y + dy) * text.width + x + dx) * 4 + 3).join();
      if (new Set([at(0, 0), at(1, 0), at(0, 1), at(1, 1)]).size > 1)
        ++fine;
    }
  assert.ok(fine > 20, `the indicator's text is not drawn at full resolution (${fine} finer blocks)`);
  await Promise.all([sharp.Close(), plain.Close()]);
  return `${rect.width}x${rect.height} picture pixels each 2x2 the same, text with ${fine} finer blocks`;
}

async function Main() {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no index.html in ${site}: run make web`);
  const server = await Serve({'/': site});
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await Launch();
  const cases = [
    ['opening at 1280x1024', () => Opening(new Game(browser, url, large))],
    ['opening at 800x600', () => Opening(new Game(browser, url, small))],
    ['crash round to the end and again', () => CrashRound(new Game(browser, url, large))],
    ['arrival, Cancel and a second round', () => TwoRounds(new Game(browser, url, large))],
    ...moments.map(([what, label, moment]) =>
        [`close: ${what}`, () => CloseAt(new Game(browser, url, small), what, label, moment)]),
    ['device pixel ratio 2', () => PixelRatio(browser, url)],
  ];
  let failed = 1;
  try {
    // A few at once: each case waits on the game's own clock most of the time.
    failed = await RunCases(cases, 4);
  } finally {
    await browser.close();
    server.close();
  }
  process.exit(failed ? 1 : 0);
}

Main().catch(error => {
  console.log(`FAIL: ${error.stack || error}`);
  process.exit(1);
});
