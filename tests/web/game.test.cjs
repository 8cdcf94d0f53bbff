// The browser build played in Debian's Chromium or Firefox ESR, headless, as
// a player would: the story box, the three windows and where they stand, the
// balloon's lines, a crash round to the end, an arrival and a second round,
// closes at moments, the pictures at device pixel ratios from 1.25 to 2 and
// one changed mid-round, windows kept within reach of drags and smaller
// pages, phones, pinches and swipes over the windows, the minimise box, and
// holds of the brake by each button, a finger and Space, read back from the
// three windows' own program. Every case plays in a browser context of its
// own, a few at once (Firefox, which holds back pages not in front, a
// browser each). The game's time is its slices, the lines it said are those
// the page noted as they were shown, a hold is as long as the page's events
// say; what a failed case's page showed is kept in web-ENGINE-failed/.
//   node game.test.cjs SITE_DIR [chromium|firefox] [THREE_WINDOWS.js]
//   (SITE_DIR: what `make web` built)
'use strict';

const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {Serve, Launch, RunCases, AtOnce, KeepFolder, KeepBrowserSaid, Track, Watch, WaitFor, Slices} =
    require('../../scripts/web-browser.cjs');

const site = path.resolve(process.argv[2] || '');
const engine = process.argv[3] || 'chromium';
const threeWindows = process.argv[4] ? path.resolve(process.argv[4]) : null;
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
const keep = KeepFolder(`web-${engine}-failed`);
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

// The window wholly on the page, as the player sees it (a small page's
// scaled screen included).
function Whole(w, page) {
  const f = w.frame;
  assert.ok(f.left >= -0.5 && f.top >= -0.5 && f.left + f.width <= page.width + 0.5 &&
            f.top + f.height <= page.height + 0.5,
            `${w.label} at ${f.left},${f.top} ${f.width}x${f.height} is not whole on ${page.width}x${page.height}`);
}

// The caption bar's whole height and its first 40 px (the icon and the
// title's beginning) on the page.
function InReach(w, page) {
  const bar = {left: w.frame.left + (w.frame.width - w.client.width) / 2, top: w.frame.top, bottom: w.client.top};
  assert.ok(bar.left >= -0.5 && bar.left + 40 <= page.width + 0.5 && bar.top >= -0.5 && bar.bottom <= page.height + 0.5,
            `${w.label}'s caption bar at ${bar.left},${bar.top} is out of reach on ${page.width}x${page.height}`);
}

// A CSS pixel that starts a whole device pixel at the ratios tested (1.25,
// 1.5, 2), so that the page's picture of a rectangle is taken as it is.
function Aligned(value) {
  return Math.ceil(value / 4) * 4;
}

class Game {
  // languages: the browser's, first first, as it sends them.
  constructor(browser, url, viewport, languages = 'ja-JP,ja') {
    this.browser = browser;
    this.url = url;
    this.viewport = viewport;
    this.languages = languages;
    this.errors = [];
    this.printed = [];
  }

  async Open() {
    this.context = await this.browser.createBrowserContext();
    this.page = await this.context.newPage();
    if (engine === 'firefox') {
      // No CDP there: the page is given the languages as it reads them.
      await this.page.evaluateOnNewDocument(languages => {
        const list = languages.split(',');
        Object.defineProperty(Navigator.prototype, 'languages', {get: () => list});
        Object.defineProperty(Navigator.prototype, 'language', {get: () => list[0]});
      }, this.languages);
    } else {
      const session = await this.page.createCDPSession();
      await session.send('Emulation.setUserAgentOverride',
                         {userAgent: await this.browser.userAgent(), acceptLanguage: this.languages});
    }
    Track(this.page, () => `errors: ${JSON.stringify(this.errors)}\nconsole: ${this.printed.slice(-40).join('\n  ')}`);
    await this.page.evaluateOnNewDocument(Watch);
    this.page.on('pageerror', error => this.errors.push(error.message));
    this.page.on('console', message => {
      if (message.type() === 'error')
        this.errors.push(message.text());
      else
        this.printed.push(message.text());
    });
    // Notes the page's clock and the game's slice when a close box is
    // clicked and when the game has ended, so that a busy machine's slow
    // test driver does not count as the game's time.
    await this.page.evaluateOnNewDocument(() => {
      document.addEventListener('click', event => {
        if (event.target.closest && event.target.closest('.window .close')) {
          window.closedAt = performance.now();
          window.closedSlice = window.slicesTaken;
        }
      }, true);
      document.addEventListener('zumora-ended', () => {
        window.endedAt = performance.now();
        window.endedSlice = window.slicesTaken;
      });
      // A menu the page lets the browser open: one not prevented by the time
      // the event has passed every handler.
      window.menusLetOpen = 0;
      window.menusAsked = 0;
      window.addEventListener('contextmenu', event => {
        ++window.menusAsked;
        if (!event.defaultPrevented)
          ++window.menusLetOpen;
      });
    });
    await this.page.setViewport(this.viewport);
    await this.page.goto(this.url);
    return this;
  }

  async Close() {
    if (this.context)
      await this.context.close();
    assert.deepEqual(this.errors, [], 'the page reported errors');
  }

  // Waits for probe on the page, for `seconds` of the game's time.
  WaitFor(what, seconds, probe, ...args) {
    return WaitFor(this.page, what, probe, {args, seconds});
  }

  Slices(count) {
    return Slices(this.page, count);
  }

  // The texts the window's canvas said, each as it was shown, in order.
  Lines(label) {
    return this.page.evaluate(name => window.shown.filter(said => said.window === name), label);
  }

  // The n-th box of this run, once it is open: title, text and buttons, and
  // the slice it came in.
  async Box(n, seconds) {
    await this.WaitFor(`box ${n}`, seconds, count => window.boxes.length >= count && document.getElementById('box').open, n);
    return this.page.$eval('#box', box => ({
      title: box.querySelector('.box-title').textContent,
      text: box.querySelector('.box-text').textContent,
      cancel: box.querySelector('.box-cancel').getBoundingClientRect().width > 0,
      information: box.querySelector('.box-icon').getBoundingClientRect().width > 0,
      focused: document.activeElement && document.activeElement.className,
      slice: window.boxes[window.boxes.length - 1].slice,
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

  // Resolves to the slice the game had taken when the window was seen so.
  async WaitWindow(label, seconds, shown = true) {
    const seen = await this.WaitFor(`the window ${label} ${shown ? 'shown' : 'gone'}`, seconds, (name, want) => {
      const frame = document.querySelector(`#screen .window[aria-label="${name}"]`);
      const there = want ? frame && frame.style.visibility !== 'hidden' : !frame || frame.style.visibility === 'hidden';
      return there && {slice: window.slicesTaken};
    }, label, shown);
    return seen.slice;
  }

  // What a screen reader finds in the window's canvas, line by line, and
  // whether it is read out as it changes.
  async Said(label) {
    const frame = await this.page.$(`#screen .window[aria-label="${label}"]`);
    if (!frame)
      return null;
    // Firefox gives puppeteer no accessibility tree: there the canvas's
    // content is read, from which the browser makes it.
    if (engine === 'firefox')
      return frame.$eval('canvas.client', canvas => {
        const said = canvas.querySelector('p');
        return {lines: said.textContent ? said.textContent.split('\n') : [], live: said.getAttribute('aria-live')};
      });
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

  // What a screen reader finds in the window while it stands with a text:
  // read again until it does, as long as the window stands.
  async ReadWhileShown(label) {
    for (;;) {
      const said = await this.Said(label);
      if (said && said.live && said.lines.length)
        return said;
      if (!await this.Window(label))
        throw new Error(`${label} went before a screen reader found a text in it: ${JSON.stringify(said)}`);
      await this.Slices(2);
    }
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

  async Ended() {
    return this.page.evaluate(() => ({
      shown: !document.getElementById('ended').hidden,
      windows: document.querySelectorAll('#screen .window').length,
      box: document.getElementById('box').open,
      text: document.getElementById('ended').innerText,
    }));
  }

  // afterClose: the slices from the last close to the end, and ms.
  async WaitEnded(seconds) {
    await this.WaitFor('the end screen', seconds, () => !document.getElementById('ended').hidden);
    const ended = await this.Ended();
    ended.afterClose = await this.page.evaluate(() => window.closedAt ?
        {slices: window.endedSlice - window.closedSlice, ms: window.endedAt - window.closedAt} : null);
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
    // Tab stays on the box's one button.
    assert.deepEqual(await this.Tabbed(['Tab']), ['box-ok'], 'Tab leaves the story box');
    await this.Answer('enter');
    return this.WaitWindow('ズモラ!', 5);
  }

  // After an arrival's epilogue: Enter to it, Cancel (Escape) in the END
  // box, OK to the story box, and the next fall's brake window up.
  async NextRound() {
    await this.Answer('enter');
    await this.Box(3, 5);
    await this.Answer('escape');
    await this.Box(4, 5);
    await this.Answer('ok');
    return this.WaitWindow('ブレーキ', 30);
  }

  // Presses each key and notes the class of what has the focus after it.
  async Tabbed(keys) {
    const focused = [];
    for (const key of keys) {
      if (key === 'Shift+Tab') {
        await this.page.keyboard.down('Shift');
        await this.page.keyboard.press('Tab');
        await this.page.keyboard.up('Shift');
      } else {
        await this.page.keyboard.press(key);
      }
      focused.push(await this.page.evaluate(() => document.activeElement && document.activeElement.className));
    }
    return focused;
  }

  // Resolves to the slice the game had taken at the click.
  async ClickClose(label) {
    await this.page.click(`#screen .window[aria-label="${label}"] .close`);
    return this.page.evaluate(() => window.closedSlice);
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

  // Presses the caption bar away from its boxes and lets it go at (x, y).
  async DragTo(label, x, y) {
    const w = await this.Window(label);
    const from = {x: w.frame.left + 40, y: w.frame.top + (w.client.top - w.frame.top) / 2};
    await this.page.mouse.move(from.x, from.y);
    await this.page.mouse.down();
    await this.page.mouse.move(x, y, {steps: 8});
    await this.page.mouse.up();
    return this.Window(label);
  }

  // The distinct colours of the page's picture (taken whole, at the
  // device's pixels) in a rectangle of CSS pixels, as 0xRRGGBB.
  async ScreenColours(rect) {
    const png = await this.page.screenshot({encoding: 'base64'});
    return this.page.evaluate(async (data, r) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const scale = image.naturalWidth / document.documentElement.clientWidth;
      const canvas = document.createElement('canvas');
      canvas.width = Math.round(r.width * scale);
      canvas.height = Math.round(r.height * scale);
      const context = canvas.getContext('2d', {willReadFrequently: true});
      context.drawImage(image, -Math.round(r.x * scale), -Math.round(r.y * scale));
      const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
      const colours = new Set();
      for (let i = 0; i < pixels.length; i += 4)
        colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
      return {width: canvas.width, height: canvas.height, colours: [...colours]};
    }, png, rect);
  }

  // How many of the icon's pixels are drawn, and its canvas's side; null
  // for a window without one.
  async Icon(label) {
    return this.page.$eval(`#screen .window[aria-label="${label}"] canvas.icon`, icon => {
      if (icon.hidden)
        return null;
      const pixels = icon.getContext('2d').getImageData(0, 0, icon.width, icon.height).data;
      let drawn = 0;
      for (let i = 3; i < pixels.length; i += 4)
        drawn += pixels[i] > 0 ? 1 : 0;
      return {side: icon.width, drawn};
    });
  }

  // Held for as many of the game's slices as it takes in `milliseconds`:
  // a starved game gets no less of a hold.
  async HoldBrake(milliseconds) {
    const brake = await this.Window('ブレーキ');
    await this.page.mouse.move(brake.client.left + brake.client.width / 2, brake.client.top + brake.client.height - 10);
    await this.page.mouse.down();
    await this.Slices(milliseconds / 20);
    await this.page.mouse.up();
  }

  // A finger held in the middle of the brake window.
  async HoldFinger(milliseconds) {
    const brake = await this.Window('ブレーキ');
    await this.page.touchscreen.touchStart(brake.client.left + brake.client.width / 2,
                                           brake.client.top + brake.client.height / 2);
    await this.Slices(milliseconds / 20);
    await this.page.touchscreen.touchEnd();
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

  // The dialogue, as each line was shown and painted, and as it is read.
  const wanted = [
    [/^いらっしゃいませ！$/, 'red'],
    [/^ご利用階をお申し付け下さい。$/, 'red'],
    [/^([1-9]\d*)階を頼む。$/, 'blue'],
    [/^かしこまりました。$/, 'red'],
  ];
  const read = await game.ReadWhileShown(balloonName);
  await game.WaitFor('the attendant\'s last line', 20,
                     name => window.shown.some(said => said.window === name && said.text === 'かしこまりました。'),
                     balloonName);
  const heard = [];
  for (const said of await game.Lines(balloonName))
    if (said.text && said.text !== heard[heard.length - 1]?.line)
      heard.push({line: said.text, colour: said.colour, live: said.live});
  assert.equal(heard.length, wanted.length, `lines shown: ${JSON.stringify(heard)}`);
  heard.forEach((h, i) => {
    assert.match(h.line, wanted[i][0]);
    assert.equal(h.colour, wanted[i][1], `colour of "${h.line}"`);
    assert.equal(h.live, 'polite', 'the balloon is not read out as it changes');
  });
  assert.ok(heard.some(h => h.line === read.lines.join('\n')),
            `the balloon is read as ${JSON.stringify(read.lines)}, which it never showed`);
  const floor = Number(wanted[2][0].exec(heard[2].line)[1]);
  assert.ok(floor >= 1 && floor <= 600, `the passenger asks for floor ${floor}`);
  const reading = (await game.Said('ズモラ!')).lines.join('\n');
  const indicator = (await game.Lines('ズモラ!')).filter(said => said.text);
  assert.equal(indicator[0] && indicator[0].text, '1000階', 'the floor indicator shown first');
  assert.ok(/^\d+階$/.test(reading) && indicator.some(said => said.text === reading),
            `the floor indicator is read as ${JSON.stringify(reading)}`);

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
  const bang = await game.WaitFor('the crash\'s line', 10, () => {
    const at = window.shown.findIndex(said => said.live && said.text === 'ドカーン！');
    return at >= 0 && {indicator: window.shown.slice(0, at).filter(said => said.window === 'ズモラ!').pop()};
  });
  assert.equal(bang.indicator && bang.indicator.text, '地下1階', 'the indicator as the crash is said');
  const epilogue = await game.Box(2, 15);
  const scene = epilogue.slice - crash;
  assert.deepEqual([epilogue.title, epilogue.text, epilogue.cancel], [
    'ズモラ!', 'その後ミルネは…地下382階食品売り場に転属となった。', false]);
  // A box with no Cancel takes Escape as OK.
  await game.Answer('escape');
  const end = await game.Box(3, 5);
  assert.deepEqual([end.title, end.text, end.cancel, end.information, end.focused], ['ズモラ!', 'END', true, true, 'box-ok']);
  // Tab and Shift+Tab go round the two buttons; Enter answers the focused.
  assert.deepEqual(await game.Tabbed(['Tab', 'Tab', 'Shift+Tab', 'Shift+Tab']),
                   ['box-cancel', 'box-ok', 'box-cancel', 'box-ok'], 'Tab in the END box');
  await game.Answer('enter');
  const ended = await game.WaitEnded(2);
  assert.match(ended.text, /ゲームは終わりました。/);
  await game.page.click('#again');
  const story = await game.Box(4, 15);
  assert.equal(story.text, storyText, 'the game does not start again');
  await game.Close();
  return `fall ${crash - fall} slices, crash scene ${scene} slices`;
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
  await game.WaitWindow('ブレーキ', 27, false);
  const epilogue = await game.Box(2, 27);
  const heard = (await game.Lines(balloonName)).map(said => said.text);
  assert.ok(heard.some(line => /^[1-9]\d*階でございま～す！$/.test(line)),
            `the attendant does not name the floor: ${JSON.stringify(heard)}`);
  const took = epilogue.slice - fall;
  assert.ok(took < 27 * 50, `epilogue after ${took} slices: the cab did not stop`);
  assert.ok(arrivalEpilogues.includes(epilogue.text), `an arrival's epilogue: ${epilogue.text}`);
  await game.Answer('enter');
  const end = await game.Box(3, 5);
  assert.equal(end.text, 'END');
  await game.Answer('escape');
  const story = await game.Box(4, 5);
  assert.equal(story.text, storyText, 'Cancel does not start a new round');
  await game.Answer('ok');
  await game.WaitWindow('ズモラ!', 5);
  await game.WaitWindow(balloonName, 5);
  await game.WaitWindow('ブレーキ', 20);
  const cab = await game.Window('ズモラ!'), brake = await game.Window('ブレーキ');
  assert.deepEqual([cab.frame.left, cab.frame.top], [dragged.frame.left, dragged.frame.top],
                   'the cab window went back from where the player put it');
  Near(brake.frame.left, cab.frame.left + cab.frame.width + 100 / 15, 'second round brake left');
  Near(brake.frame.top + brake.frame.height, cab.frame.top + cab.frame.height, 'second round brake bottom');
  await game.ClickClose('ズモラ!');
  EndedWithinASecond(await game.WaitEnded(10));
  await game.Close();
  return `arrival after ${took} slices of fall`;
}

// A second of the game's slices at most from the close box's click to the
// end of the game.
function EndedWithinASecond(ended) {
  const after = ended.afterClose;
  assert.ok(after !== null && after.slices <= 50, `ended ${JSON.stringify(after)} slices (ms) after the close`);
}

// Closing the cab window or the brake window by its close box ends the game
// within a second, whatever the round is doing.
async function CloseAt(game, what, label, moment) {
  await game.Open();
  await game.StoryBoxAnswered();
  const opened = (await game.Lines('ズモラ!')).find(said => said.text).slice;
  await moment(game, opened);
  const closed = await game.ClickClose(label);
  const ended = await game.WaitEnded(10);
  EndedWithinASecond(ended);
  await game.Close();
  return `${what}: closed ${closed - opened} slices after the cab came, ended ${ended.afterClose.slices} slices ` +
      `(${(ended.afterClose.ms / 1000).toFixed(2)} s) later`;
}

const moments = [
  ['cab window, opening wait', 'ズモラ!', async game => {
    await game.Slices(25);
    assert.equal(await game.Window('ブレーキ'), undefined, 'the brake window is up');
  }],
  ['brake window, fall', 'ブレーキ', async game => {
    await game.WaitWindow('ブレーキ', 20);
    await game.Slices(25);
  }],
  ['cab window, fall', 'ズモラ!', async game => {
    await game.WaitWindow('ブレーキ', 20);
    await game.Slices(25);
  }],
  // The door loop runs from 300 to 349 of the opening's 474 slices.
  ['cab window, door loop', 'ズモラ!', async (game, opened) => {
    await game.WaitFor('the door loop', 15, from => window.slicesTaken >= from, opened + 324);
    assert.equal(await game.Window('ブレーキ'), undefined, 'the brake window is up');
  }],
  ['cab window, crash scene', 'ズモラ!', async game => {
    await game.WaitWindow('ブレーキ', 20);
    await game.WaitWindow('ブレーキ', 60, false);
    await game.Slices(75);
    assert.ok(!(await game.page.evaluate(() => document.getElementById('box').open)), 'the epilogue is up');
  }],
];

// At a device pixel ratio of 2 every picture pixel is two by two screen
// pixels of the same colour, and the text is drawn at that resolution.
async function PixelRatio(browser, url) {
  // The portrait over the wall: pictures alone, no shape or text. One game
  // after the other, each read as the doors stand open.
  const rect = {left: 20, top: 40, width: 180, height: 135};
  const read = [];
  for (const factor of [2, 1]) {
    const game = new Game(browser, url, {...small, deviceScaleFactor: factor});
    await game.Open();
    await game.StoryBoxAnswered();
    await game.Slices(15);
    read.push({game, cab: await game.Window('ズモラ!'), pixels: await game.Pixels('ズモラ!', rect)});
    if (factor === 2)
      read[0].text = await game.Pixels('ズモラ!', {left: 40, top: 8, width: 105, height: 17});
    await game.Close();
  }
  const cab = read[0].cab, two = read[0].pixels, one = read[1].pixels;
  assert.deepEqual([cab.client.width, cab.client.height, cab.pixels.width, cab.pixels.height], [250, 180, 500, 360]);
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
  const text = read[0].text;
  let fine = 0;
  for (let y = 0; y < text.height; y += 2)
    for (let x = 0; x < text.width; x += 2) {
      const at = (dx, dy) => text.data.slice(((y + dy) * text.width + x + dx) * 4, ((y + dy) * text.width + x + dx) * 4 + 3).join();
      if (new Set([at(0, 0), at(1, 0), at(0, 1), at(1, 1)]).size > 1)
        ++fine;
    }
  assert.ok(fine > 20, `the indicator's text is not drawn at full resolution (${fine} finer blocks)`);
  return `${rect.width}x${rect.height} picture pixels each 2x2 the same, text with ${fine} finer blocks`;
}

// At ratios that are not whole the game's pixels are still blocks of whole
// device pixels: the page's picture of the portrait has no colour that the
// same patch, a little larger, lacks at a ratio of 1; and the canvases hold
// a pixel for each device pixel, where the text is drawn.
async function FractionalRatio(browser, url, ratio) {
  const patch = [];
  for (const factor of [1, ratio]) {
    const game = new Game(browser, url, {...small, deviceScaleFactor: factor});
    await game.Open();
    await game.StoryBoxAnswered();
    await game.Slices(15);
    const cab = await game.Window('ズモラ!');
    const margin = factor === 1 ? 4 : 0;
    const left = Aligned(cab.client.left + 40), top = Aligned(cab.client.top + 60);
    patch.push({cab, picture: await game.ScreenColours(
        {x: left - margin, y: top - margin, width: 60 + 2 * margin, height: 60 + 2 * margin})});
    await game.Close();
  }
  const [plain, sharp] = patch;
  assert.deepEqual([sharp.cab.pixels.width, sharp.cab.pixels.height], [Math.round(250 * ratio), Math.round(180 * ratio)],
                   `the cab's canvas at a ratio of ${ratio}`);
  assert.equal(sharp.picture.width, Math.round(60 * ratio), 'the page\'s picture is not at the device\'s pixels');
  const known = new Set(plain.picture.colours);
  const blended = sharp.picture.colours.filter(colour => !known.has(colour));
  assert.deepEqual(blended.map(c => c.toString(16)), [],
                   `${blended.length} colours at ${ratio} that 1 has not (${sharp.picture.colours.length} in all)`);
  return `60x60 of the cab: ${sharp.picture.colours.length} colours, as at 1 (${plain.picture.colours.length})`;
}

// A ratio changed mid-round (a zoom, a move to another screen) repaints both
// windows whole at the new one, their icons too.
async function RatioChange(browser, url) {
  const game = new Game(browser, url, {...small, deviceScaleFactor: 1});
  await game.Open();
  await game.StoryBoxAnswered();
  await game.WaitWindow('ブレーキ', 20);
  await game.Slices(15);
  // Below the floor indicator, whose text changes in the fall.
  const areas = async () => {
    const found = {};
    for (const label of ['ズモラ!', 'ブレーキ']) {
      const w = await game.Window(label);
      const top = label === 'ズモラ!' ? 40 : 4;
      const rect = {x: Aligned(w.client.left), y: Aligned(w.client.top + top)};
      rect.width = Math.floor((w.client.left + w.client.width - rect.x) / 4) * 4;
      rect.height = Math.floor((w.client.top + w.client.height - rect.y) / 4) * 4;
      found[label] = {w, picture: await game.ScreenColours(rect), icon: await game.Icon(label)};
    }
    return found;
  };
  const before = await areas();
  await game.page.setViewport({...small, deviceScaleFactor: 1.5});
  await game.Slices(25);
  const after = await areas();
  for (const label of Object.keys(after)) {
    const {w, picture, icon} = after[label];
    assert.deepEqual([w.pixels.width, w.pixels.height], [Math.round(w.client.width * 1.5), Math.round(w.client.height * 1.5)],
                     `${label}'s canvas after the change`);
    const known = new Set(before[label].picture.colours);
    const strange = picture.colours.filter(colour => !known.has(colour));
    assert.deepEqual(strange.map(c => c.toString(16)), [], `${label} after the change: colours it had not`);
    assert.ok(picture.colours.length * 2 >= known.size, `${label} after the change: ${picture.colours.length} colours of ${known.size}`);
    assert.equal(!icon, label === 'ブレーキ', `${label}'s icon`);
    if (icon) {
      assert.equal(icon.side, 24, `${label}'s icon is not drawn anew at 1.5`);
      assert.ok(icon.drawn > icon.side * icon.side / 4, `${label}'s icon is blank after the change`);
    }
  }
  await game.Close();
  return `cab ${after['ズモラ!'].picture.colours.length} colours, brake ${after['ブレーキ'].picture.colours.length}, icon 24 px`;
}

// Dragged off the page in the fall, the cab window stops with its caption
// bar within reach; in the next round the brake window stands beside the cab
// window where it really is, though moved up onto the page and over the
// page's own panels, where the brake is held to an arrival.
async function DragOffPage(browser, url) {
  const game = new Game(browser, url, large);
  await game.Open();
  await game.StoryBoxAnswered();
  await game.WaitWindow('ブレーキ', 20);
  const cab = await game.DragTo('ズモラ!', 1, large.height - 1);
  InReach(cab, large);
  assert.ok(cab.client.top >= large.height - 1, `the cab window stopped at ${cab.frame.top}, short of the page's foot`);
  await Arrives(game, () => game.HoldBrake(3500));
  await game.NextRound();
  const windows = await game.Windows();
  windows.filter(w => w.caption !== null).forEach(w => InReach(w, large));
  const brake = windows.find(w => w.label === 'ブレーキ'), next = windows.find(w => w.label === 'ズモラ!');
  Whole(brake, large);
  Near(brake.frame.left, next.frame.left + next.frame.width + 100 / 15, 'brake left beside the cab');
  Near(brake.frame.top + brake.frame.height, large.height, 'brake bottom, moved up to the page\'s foot');
  // The brake window now stands over the page's how-to-play, which stays
  // open: the press is the window's, not the panel's.
  assert.ok(await game.page.$eval('#how-to', panel => panel.open), 'the how-to-play was folded');
  await Arrives(game, () => game.HoldBrake(3500));
  await game.Close();
  return `cab dragged to ${cab.frame.left},${cab.frame.top}, next round at ${next.frame.left},${next.frame.top}, ` +
      `brake at ${brake.frame.left},${brake.frame.top}`;
}

// Holding the brake long enough stops the cab: the epilogue is an arrival's.
async function Arrives(game, hold) {
  await hold();
  const epilogue = await game.Box(2, 30);
  assert.ok(arrivalEpilogues.includes(epilogue.text), `no arrival after the hold: ${epilogue.text}`);
}

// A page shrunk mid-fall brings the windows onto it, by as little as they
// need, and the brake is held there to an arrival; the game took the moves
// as the player's, and places the next round's brake window beside the cab
// window where it now stands, moved in where it would pass the page's edge,
// and held there to an arrival again.
async function ShrunkMidFall(browser, url) {
  const game = new Game(browser, url, large);
  const page = {width: 640, height: 480};
  await game.Open();
  await game.StoryBoxAnswered();
  await game.WaitWindow('ブレーキ', 20);
  await game.page.setViewport(page);
  await game.Slices(15);
  const windows = await game.Windows();
  windows.forEach(w => Whole(w, page));
  const brake = windows.find(w => w.label === 'ブレーキ');
  Near(brake.frame.left, page.width - brake.frame.width, 'brake left, moved in');
  Near(brake.frame.top, page.height - brake.frame.height, 'brake top, moved in');
  await Arrives(game, () => game.HoldBrake(3500));
  const cab = windows.find(w => w.label === 'ズモラ!');
  await game.NextRound();
  const again = await game.Windows();
  again.filter(w => w.caption !== null).forEach(w => InReach(w, page));
  const next = again.find(w => w.label === 'ブレーキ');
  Whole(next, page);
  const beside = cab.frame.left + cab.frame.width + 100 / 15;
  Near(next.frame.left, Math.min(beside, page.width - next.frame.width), 'next round brake left beside the moved cab');
  Near(next.frame.top + next.frame.height, cab.frame.top + cab.frame.height, 'next round brake bottom');
  await Arrives(game, () => game.HoldBrake(3500));
  await game.Close();
  return `brake moved in to ${brake.frame.left},${brake.frame.top}, cab to ${cab.frame.left},${cab.frame.top}, ` +
      `next round brake at ${next.frame.left},${next.frame.top}`;
}

// On a phone the screen is scaled down as one picture: the three windows
// whole, and a finger held in the brake window stops the cab.
async function Phone(browser, url, page) {
  const game = new Game(browser, url, {...page, hasTouch: true});
  await game.Open();
  await game.StoryBoxAnswered();
  await game.Slices(25);
  const opening = await game.Windows();
  assert.deepEqual(opening.map(w => w.label).sort(), [balloonName, 'ズモラ!'].sort());
  opening.forEach(w => Whole(w, page));
  await game.WaitWindow('ブレーキ', 20);
  const brake = await game.Window('ブレーキ');
  (await game.Windows()).forEach(w => Whole(w, page));
  const scale = brake.client.width / 81;
  await Arrives(game, () => game.HoldFinger(3500));
  await game.Close();
  return `${page.width}x${page.height}: scaled by ${scale.toFixed(3)}`;
}

// Two fingers spread over the cab window's picture in the fall, and one
// swept across it: the page neither zooms nor scrolls, and the browser takes
// none of the touches for its own (a pointercancel). A finger then drags the
// cab window by its caption as the mouse does, and one held in the brake
// window stops the cab. Firefox's driver makes its touches inside the page,
// past the browser's own zooming, so there only the game's side is shown.
async function TouchOverWindows(browser, url) {
  const game = new Game(browser, url, {...small, hasTouch: true});
  await game.Open();
  await game.StoryBoxAnswered();
  await game.WaitWindow('ブレーキ', 20);
  await game.page.evaluate(() => {
    window.touchesCancelled = 0;
    document.addEventListener('pointercancel', () => ++window.touchesCancelled, true);
  });
  const view = () => game.page.evaluate(() => ({
    scale: visualViewport.scale, left: visualViewport.pageLeft, top: visualViewport.pageTop,
    cancelled: window.touchesCancelled}));
  const still = {scale: 1, left: 0, top: 0, cancelled: 0};
  const touch = game.page.touchscreen;
  const cab = await game.Window('ズモラ!');
  const x = Math.round(cab.client.left + cab.client.width / 2), y = Math.round(cab.client.top + cab.client.height / 2);
  const fingers = [await touch.touchStart(x - 10, y), await touch.touchStart(x + 10, y)];
  for (let d = 14; d <= 100; d += 4) {
    await fingers[0].move(x - d, y + d / 4);
    await fingers[1].move(x + d, y - d / 4);
  }
  for (const finger of fingers)
    await finger.end();
  await game.Slices(15);
  assert.deepEqual(await view(), still, 'the page after a pinch over the cab window');
  const swipe = await touch.touchStart(x + 100, y + 70);
  for (let i = 1; i <= 12; ++i)
    await swipe.move(x + 100 - 16 * i, y + 70 - 12 * i);
  await swipe.end();
  await game.Slices(15);
  assert.deepEqual(await view(), still, 'the page after a swipe over the cab window');

  const bar = {x: Math.round(cab.frame.left + 40), y: Math.round(cab.frame.top + (cab.client.top - cab.frame.top) / 2)};
  const finger = await touch.touchStart(bar.x, bar.y);
  for (let i = 1; i <= 8; ++i)
    await finger.move(bar.x - 60 * i / 8, bar.y - 40 * i / 8);
  await finger.end();
  const moved = await game.Window('ズモラ!');
  assert.deepEqual([moved.frame.left, moved.frame.top], [cab.frame.left - 60, cab.frame.top - 40],
                   'a finger does not drag the cab window by its caption');
  assert.deepEqual(await view(), still, 'the page after a finger\'s drag');
  await Arrives(game, () => game.HoldFinger(3500));
  await game.Close();
  return `scale 1 and no scroll after a pinch and a swipe; the cab dragged by a finger to ${moved.frame.left},${moved.frame.top}`;
}

// The minimise box hides the cab window to a bar at the page's foot; a click
// on the bar brings it back, and so does Enter.
async function Minimise(browser, url) {
  const game = new Game(browser, url, small);
  await game.Open();
  await game.StoryBoxAnswered();
  const before = await game.Window('ズモラ!');
  const state = () => game.page.evaluate(() => {
    const frame = document.querySelector('#screen .window[aria-label="ズモラ!"]');
    const bar = document.querySelector('#screen .minimised');
    const r = bar && bar.getBoundingClientRect();
    return {shown: getComputedStyle(frame).display !== 'none' && frame.getBoundingClientRect().width > 0,
            bar: r ? {text: bar.textContent, bottom: r.bottom, width: r.width, focused: document.activeElement === bar} : null};
  });
  for (const restore of ['click', 'enter']) {
    await game.page.click('#screen .window[aria-label="ズモラ!"] .minimise');
    const hidden = await state();
    assert.equal(hidden.shown, false, 'the cab window shows when minimised');
    assert.ok(hidden.bar && hidden.bar.text === 'ズモラ!' && hidden.bar.width > 0, `no bar: ${JSON.stringify(hidden.bar)}`);
    Near(hidden.bar.bottom, small.height, 'the bar\'s foot');
    if (restore === 'click') {
      await game.page.click('#screen .minimised');
    } else {
      assert.ok(hidden.bar.focused, 'the bar has not the focus');
      await game.page.keyboard.press('Enter');
    }
    const back = await state();
    assert.deepEqual([back.shown, back.bar], [true, null], `${restore} does not restore the cab window`);
    const cab = await game.Window('ズモラ!');
    assert.deepEqual([cab.frame.left, cab.frame.top], [before.frame.left, before.frame.top], 'the cab window moved');
  }
  await game.WaitWindow('ブレーキ', 20);
  await game.Close();
  return 'hidden to the bar and back by a click and by Enter';
}

// Windows kept together as the page changes: in the game's pixels (the
// page's, unscaled by the screen's zoom), the shown windows.
async function Arrangement(game) {
  const zoom = await game.page.evaluate(() => {
    const scaled = /scale\(([\d.]+)\)/.exec(document.getElementById('screen').style.transform);
    return scaled ? Number(scaled[1]) : 1;
  });
  return (await game.Windows()).map(w => ({
    label: w.label, left: w.frame.left / zoom, top: w.frame.top / zoom,
    right: (w.frame.left + w.frame.width) / zoom, bottom: (w.frame.top + w.frame.height) / zoom,
  }));
}

// No window over another, and each where it stood beside the first.
function Together(now, before, what) {
  for (const [i, a] of now.entries())
    for (const b of now.slice(i + 1)) {
      const across = Math.min(a.right, b.right) - Math.max(a.left, b.left);
      const down = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
      assert.ok(across <= 1 || down <= 1, `${what}: ${a.label} and ${b.label} share ${across}x${down} px`);
    }
  assert.deepEqual(now.map(w => w.label), before.map(w => w.label), `${what}: the windows shown`);
  for (const [i, w] of now.entries()) {
    Near(w.left - now[0].left, before[i].left - before[0].left, `${what}: ${w.label}'s left from ${now[0].label}'s`);
    Near(w.top - now[0].top, before[i].top - before[0].top, `${what}: ${w.label}'s top from ${now[0].label}'s`);
  }
}

// A phone turned mid-fall, and a storm of sizes that ends at the first:
// the windows move as one, whole on the page, and the brake still stops the
// cab.
const pageChanges = [
  ['a phone turned mid-fall', {width: 844, height: 390, hasTouch: true}, [{width: 390, height: 844}]],
  ['a storm of sizes back to the first', {width: 1024, height: 768},
   [{width: 800, height: 600}, {width: 640, height: 480}, {width: 390, height: 844}, {width: 500, height: 400},
    {width: 844, height: 390}, {width: 360, height: 640}, {width: 1280, height: 1024}, {width: 1024, height: 768}]],
];

async function PageChanged(browser, url, viewport, sizes) {
  const game = new Game(browser, url, viewport);
  await game.Open();
  await game.StoryBoxAnswered();
  await game.WaitWindow('ブレーキ', 20);
  const before = await Arrangement(game);
  // Each size seen by the page: its resize comes before its next frame.
  for (const size of sizes) {
    await game.page.setViewport({...viewport, ...size});
    await game.page.evaluate(() => new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  }
  await sleep(300);
  const page = sizes[sizes.length - 1];
  const windows = await game.Windows();
  windows.forEach(w => Whole(w, page));
  Together(await Arrangement(game), before, `at ${page.width}x${page.height}`);
  await Arrives(game, () => viewport.hasTouch ? game.HoldFinger(3500) : game.HoldBrake(3500));
  await game.Close();
  const cab = windows.find(w => w.label === 'ズモラ!');
  return `the cab at ${Math.round(cab.frame.left)},${Math.round(cab.frame.top)}, the brake beside it`;
}

// The keys and a screen reader as a desktop gives them. What has the
// focus: its window, its role and name.
async function Focused(game) {
  return game.page.evaluate(() => {
    const at = document.activeElement;
    const frame = at && at.closest && at.closest('#screen .window');
    return {window: frame ? frame.getAttribute('aria-label') : at ? at.id || at.tagName : null,
            role: at && at.getAttribute('role'), name: at && at.getAttribute('aria-label')};
  });
}

function Luminance(colour) {
  const linear = [16, 8, 0].map(shift => {
    const c = ((colour >> shift) & 255) / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
}

function Contrast(a, b) {
  const [light, dark] = [Luminance(a), Luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

// Every text a screen reader can reach on the page (Chromium's tree).
async function Readable(game) {
  const texts = [];
  const walk = node => {
    if (node.name)
      texts.push(node.name);
    (node.children || []).forEach(walk);
  };
  walk(await game.page.accessibility.snapshot({interestingOnly: false}));
  return texts;
}

// A crash round by the keys alone: after each box and each window that
// goes, the focus is in a window; the brake window takes it as it comes,
// as a button named for what it does, ringed where the player sees it on
// both ends of the caption bar; the hidden balloon and, behind a box, the
// windows are out of a screen reader's reach.
async function KeysAndReader(browser, url) {
  const game = new Game(browser, url, small);
  await game.Open();
  await game.StoryBoxAnswered();
  await game.WaitFor('a window with the focus', 5,
                     () => !!(document.activeElement && document.activeElement.closest('#screen .window')));
  await game.WaitWindow('ブレーキ', 20);
  const brake = await Focused(game);
  assert.deepEqual([brake.window, brake.role], ['ブレーキ', 'button'], 'what has the focus in the fall');
  assert.match(brake.name, /ブレーキ/);
  const w = await game.Window('ブレーキ');
  const band = {x: w.client.left + 20, y: w.client.top - 4, width: 20, height: 4};
  const ringed = await game.ScreenColours(band);
  const bar = [];
  for (const x of [w.frame.left + 4, w.frame.left + w.frame.width - 22])
    bar.push(...(await game.ScreenColours({x, y: w.frame.top + 5, width: 1, height: 1})).colours);
  await game.page.evaluate(() => document.activeElement.blur());
  const plain = await game.ScreenColours(band);
  const ring = ringed.colours.filter(c => !plain.colours.includes(c));
  for (const c of bar)
    assert.ok(ring.some(r => Contrast(r, c) >= 3),
              `no colour of the focus ring (${ring.map(r => r.toString(16))}) stands 3:1 against #${c.toString(16)}`);
  await game.page.focus('#screen .window[aria-label="ブレーキ"] canvas.client');
  if (engine === 'chromium') {
    const texts = await Readable(game);
    const said = [balloonName, 'いらっしゃいませ！', 'ご利用階をお申し付け下さい。', 'かしこまりました。', 'ぽちっとな。'];
    const lines = texts.filter(text => said.includes(text) || /階を頼む。$/.test(text));
    assert.deepEqual(lines, [], 'the hidden balloon is readable');
  }
  await game.WaitWindow('ブレーキ', 60, false);
  assert.equal((await Focused(game)).window, 'ズモラ!', 'where the focus went with the brake window');
  await game.Box(2, 30);
  if (engine === 'chromium') {
    const texts = await Readable(game);
    assert.deepEqual(texts.filter(text => /階$/.test(text)), [], 'the floor is readable behind the box');
  }
  await game.Answer('enter');
  await game.Box(3, 10);
  await game.Answer('escape');
  await game.Box(4, 10);
  await game.Answer('enter');
  await game.WaitWindow('ズモラ!', 10);
  await game.WaitFor('a window with the focus', 5,
                     () => !!(document.activeElement && document.activeElement.closest('#screen .window')));
  await game.Close();
  return `ring ${ring.map(r => '#' + r.toString(16).padStart(6, '0')).join(', ')} on the caption's ` +
      `${bar.map(c => '#' + c.toString(16).padStart(6, '0')).join(' to ')}`;
}

// The three windows' own program on a page like the game's: it prints the
// brake built up as the player closes the brake window.
// It goes by the game's names, with its own sizes and sums in the page's
// script.
function HoldSite(folder) {
  let loader = fs.readFileSync(path.join(site, 'loader.js'), 'utf8');
  for (const name of ['zumora.js', 'zumora.wasm']) {
    const bytes = fs.readFileSync(path.join(path.dirname(threeWindows), name.replace('zumora', 'three_windows')));
    const entry = new RegExp(`'${name.replace('.', '\\.')}': \\[\\d+, '[0-9a-f]+'\\]`);
    assert.ok(entry.test(loader), `loader.js no longer names ${name} by its size and sum`);
    const sum = crypto.createHash('sha256').update(bytes).digest('hex');
    loader = loader.replace(entry, `'${name}': [${bytes.length}, '${sum}']`);
    fs.writeFileSync(path.join(folder, name), bytes);
  }
  fs.writeFileSync(path.join(folder, 'loader.js'), loader);
  // The rest of the site as it is: the page, the font, the service worker.
  for (const name of fs.readdirSync(site))
    if (!fs.existsSync(path.join(folder, name)))
      fs.symlinkSync(path.join(site, name), path.join(folder, name));
}

// The fewest ticks a 100 ms timer gives while the game holds the button,
// however starved, from the waits the page's game set ([when, how long],
// each the end of a turn that took its events and ran its timers): the
// press is taken by the turn that ends first after it, the release is not
// by a turn that ends before it, and a turn that starts 100 ms after the
// last tick could have been ticks again. 3 ms spare for the clocks'
// rounding and a timer that fires a little early.
function FewestTicks(waits, pressed, released) {
  let at = waits.findIndex(([moment]) => moment > pressed);
  if (at < 0)
    return 0;
  let ticks = 0, last = waits[at][0];
  for (++at; at < waits.length && waits[at][0] < released; ++at) {
    const [set, wait] = waits[at - 1];
    if (set + wait >= last + 103) {
      ++ticks;
      last = waits[at][0];
    }
  }
  return ticks;
}

// The most ticks a 100 ms timer gives in a hold: its ticks keep 100 ms
// apart but for the first, which may come late, so fewer than two more
// than the hold's hundreds; 4 ms spare for the clocks' rounding.
function MostTicks(held) {
  return Math.ceil((held + 4) / 100 + 2) - 1;
}

// A hold of about a second in the brake window builds up the ticks of
// brake its length gives, as the page received its press and release, a
// whole number of them, and leaves the crank's arm at its phase.
async function Hold(browser, url, how) {
  const game = new Game(browser, url, small);
  await game.Open();
  await game.WaitWindow('ブレーキ', 15);
  await game.Slices(15);
  const brake = await game.Window('ブレーキ');
  const extra = await how(game, brake);
  await game.Slices(25);
  const seen = await game.page.evaluate(() => ({inputs: window.inputs, waits: window.sliceTimes}));
  await game.ClickClose('ブレーキ');
  await game.WaitFor('the end screen', 10, () => !document.getElementById('ended').hidden);
  const line = game.printed.find(text => /^brake /.test(text));
  assert.ok(line, `nothing printed: ${JSON.stringify(game.printed)}`);
  const [, total, phase, arm] = /^brake (\S+) crankPhase (\d+) arm (-?\d+)/.exec(line).map(Number);
  const ticks = Math.round(total / 0.04);
  const press = seen.inputs.find(input => /down$/.test(input.type) && input.window === 'ブレーキ');
  const release = press && seen.inputs.find(input => input.at > press.at && /up$|cancel$/.test(input.type));
  assert.ok(press && release, `no press and release in the brake window: ${JSON.stringify(seen.inputs)}`);
  const held = release.at - press.at, fewest = FewestTicks(seen.waits, press.at, release.at), most = MostTicks(held);
  const hold = `a hold of ${held.toFixed(1)} ms (events ${(release.stamp - press.stamp).toFixed(1)} ms apart)`;
  assert.ok(ticks >= fewest && ticks <= most, `brake ${total}: ${ticks} ticks in ${hold}, want ${fewest} to ${most}`);
  assert.ok(Math.abs(total - ticks * 0.04) < 1e-4, `brake ${total} is not a whole number of ticks`);
  assert.equal(phase, ticks % 4, `crank phase ${phase} after ${ticks} ticks`);
  assert.equal(arm, phase, `arm ${arm} shown at crank phase ${phase}`);
  await game.Close();
  return `brake ${total}: ${ticks} ticks in ${hold} (${fewest} to ${most}), phase ${phase}${extra ? ', ' + extra : ''}`;
}

const holds = [
  ['the left button', async (game, brake) => {
    await game.page.mouse.move(brake.client.left + 40, brake.client.top + 40);
    await game.page.mouse.down();
    await sleep(1000);
    await game.page.mouse.up();
  }],
  ['the right button, no menu', async (game, brake) => {
    await game.page.mouse.move(brake.client.left + 40, brake.client.top + 40);
    await game.page.mouse.down({button: 'right'});
    await sleep(1000);
    await game.page.mouse.up({button: 'right'});
    const menus = await game.page.evaluate(() => [window.menusAsked, window.menusLetOpen]);
    assert.ok(menus[0] > 0, 'the browser asked for no menu: the right button was not pressed');
    assert.equal(menus[1], 0, 'the browser\'s menu opens over the game');
  }],
  ['a finger', async (game, brake) => {
    await game.page.touchscreen.touchStart(brake.client.left + 40, brake.client.top + 40);
    await sleep(1000);
    await game.page.touchscreen.touchEnd();
    assert.equal(await game.page.evaluate(() => window.menusLetOpen), 0, 'a long press opens the browser\'s menu');
  }],
  // Puppeteer has no pen of its own: Chromium's input takes one. Firefox's
  // WebDriver BiDi takes the pointer type "pen" but has no pen behind it:
  // "Unimplemented pointerMove for pointerType pen".
  ...(engine === 'chromium' ? [['a pen', async (game, brake) => {
    const session = await game.page.createCDPSession();
    const at = {x: brake.client.left + 40, y: brake.client.top + 40, pointerType: 'pen', button: 'left'};
    await session.send('Input.dispatchMouseEvent', {...at, type: 'mouseMoved', buttons: 0});
    await session.send('Input.dispatchMouseEvent', {...at, type: 'mousePressed', buttons: 1, clickCount: 1});
    await sleep(1000);
    await session.send('Input.dispatchMouseEvent', {...at, type: 'mouseReleased', buttons: 0, clickCount: 1});
    await session.detach();
  }]] : []),
  // The brake window has the focus as it comes; Tab goes round the windows
  // and passes the caption boxes by; no key presses them.
  ['Space in the focused brake window', async game => {
    const focused = [(await Focused(game)).window];
    assert.equal(focused[0], 'ブレーキ', 'the brake window does not take the focus as it comes');
    // Back to the cab window and on to the brake window again.
    for (const back of [true, false]) {
      if (back)
        await game.page.keyboard.down('Shift');
      await game.page.keyboard.press('Tab');
      if (back)
        await game.page.keyboard.up('Shift');
      const [now, captionBox] = await game.page.evaluate(() => {
        const at = document.activeElement;
        const frame = at && at.closest('.window');
        return at ? [frame ? frame.getAttribute('aria-label') : at.className || at.tagName,
                     !!at.closest('.caption button')] : ['', false];
      });
      focused.push(now);
      assert.ok(!captionBox, `Tab lands on a caption box: ${focused}`);
      await game.page.keyboard.press('Enter');
    }
    assert.deepEqual(focused, ['ブレーキ', 'ズモラ!', 'ブレーキ'], 'where Shift+Tab and Tab went');
    await game.page.keyboard.down(' ');
    await sleep(1000);
    await game.page.keyboard.up(' ');
    return `Tab went ${focused.join(' > ')}`;
  }],
];

async function Main() {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no index.html in ${site}: run make web`);
  const folders = {'/': site};
  let holdFolder = null;
  if (threeWindows) {
    holdFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'zumora-hold-'));
    HoldSite(holdFolder);
    folders['/hold/'] = holdFolder;
  }
  const server = await Serve(folders);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const cases = [
    ['opening at 1280x1024', browser => Opening(new Game(browser, url, large))],
    ['opening at 800x600', browser => Opening(new Game(browser, url, small))],
    ['crash round to the end and again', browser => CrashRound(new Game(browser, url, large))],
    ['arrival, Cancel and a second round', browser => TwoRounds(new Game(browser, url, large))],
    ...moments.map(([what, label, moment]) =>
        [`close: ${what}`, browser => CloseAt(new Game(browser, url, small), what, label, moment)]),
    ['device pixel ratio 2', browser => PixelRatio(browser, url)],
    ...[1.25, 1.5].map(ratio => [`device pixel ratio ${ratio}`, browser => FractionalRatio(browser, url, ratio)]),
    ['device pixel ratio changed mid-round', browser => RatioChange(browser, url)],
    ['a drag off the page', browser => DragOffPage(browser, url)],
    ['the page shrunk to 640x480 mid-fall', browser => ShrunkMidFall(browser, url)],
    ...[{width: 390, height: 844}, {width: 844, height: 390}].map(page =>
        [`a phone at ${page.width}x${page.height}`, browser => Phone(browser, url, page)]),
    ['a pinch and a swipe over the windows', browser => TouchOverWindows(browser, url)],
    ['the minimise box', browser => Minimise(browser, url)],
    ...pageChanges.map(([what, viewport, sizes]) => [what, browser => PageChanged(browser, url, viewport, sizes)]),
    ['the keys and a screen reader', browser => KeysAndReader(browser, url)],
    ...(threeWindows ? holds : []).map(([what, how]) =>
        [`a one-second hold with ${what}`, browser => Hold(browser, `${url}hold/`, how)]),
  ];
  let failed = 1;
  // Firefox holds back the timers and input of pages not in front, so each
  // of its runners has a browser of its own.
  const shared = engine === 'firefox' ? null : await Launch(engine);
  // A browser that saw a case fail shows what it said before it goes.
  let browsers = 0;
  const own = shared ? {keep} : {keep, start: async () => Object.assign(await Launch(engine), {number: ++browsers}),
                                 stop: async browser => {
    if (browser.sawFailure)
      KeepBrowserSaid(keep, `browser-${browser.number}`, browser);
    await browser.close();
  }};
  const watched = run => async browser => {
    try {
      return await run(shared || browser);
    } catch (error) {
      (shared || browser).sawFailure = true;
      throw error;
    }
  };
  try {
    // A few at once, no more than the processors this run has: each case's
    // game takes one while it plays.
    failed = await RunCases(cases.map(([name, run]) => [name, watched(run)]), AtOnce(4), own);
  } finally {
    if (shared) {
      if (failed)
        KeepBrowserSaid(keep, 'browser', shared);
      await shared.close();
    }
    server.close();
    if (holdFolder)
      fs.rmSync(holdFolder, {recursive: true, force: true});
  }
  process.exit(failed ? 1 : 0);
}

Main().catch(error => {
  console.log(`FAIL: ${error.stack || error}`);
  process.exit(1);
});
