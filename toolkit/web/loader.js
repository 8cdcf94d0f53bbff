// The page around the game: its words in the player's language, the loading
// view and its progress, each failure said plainly, the service worker that
// keeps the game for offline play, and the game's start once its font and
// program are in. The build writes the sizes and SHA-256 sums of the files
// it loads into it, and the version of the files the worker keeps.
var pageFiles = {@FILES@};
var pageFont = '@FONT@';
// The face the page ships, and the characters it holds when it is the cut
// (none when it is IPA P Gothic whole).
var pageFace = {family: 'Zumora Gothic', characters: '@CHARACTERS@'};

var pageLanguages = {
  ja: {
    loading: '読み込み中…',
    howTo: '遊び方',
    steps: [
      '最初の箱の OK を押します。',
      '乗客の言う階をよく聞きます。',
      'かごが落ち始めたら「ブレーキ」の窓の中でマウスのボタン（または指）を押し続けます。長く押すほど強く効きます。その階で止めましょう。',
      'END の箱では OK で終わり、キャンセルでもう一度遊べます。',
    ],
    notes: 'ライセンス（ゲーム、フォント）',
    ended: 'ゲームは終わりました。',
    again: 'もう一度遊ぶ',
    cancel: 'キャンセル',
    information: '情報',
    close: '閉じる',
    minimise: '最小化',
    // The windows' names for a screen reader, by their captions.
    names: {'Form2': 'セリフ'},
    held: {'ブレーキ': 'ブレーキ（押しているあいだ効きます）'},
    failures: {
      program: 'ゲームのプログラムを読み込めなかったので、接続を確かめてからページを読み込み直してください。',
      programBroken: 'ゲームのプログラムが壊れて届いたので、ページを読み込み直し、直らなければサイトに知らせてください。',
      font: 'ゲームの文字（フォント）を読み込めなかったので、接続を確かめてからページを読み込み直してください。',
      fontBroken: 'ゲームの文字（フォント）が壊れて届いたので、ページを読み込み直し、直らなければサイトに知らせてください。',
      wasm: 'このブラウザーでは WebAssembly が使えずゲームを動かせないので、新しい Chrome、Firefox、Safari で開いてください。',
      disk: 'ファイルから開いたページにはブラウザーがゲームを読み込まないので、このフォルダーで python3 -m http.server を実行して http://localhost:8000/ を開いてください。',
      blocked: 'サイトの設定のためにブラウザーがゲームを動かせないので、サイトに知らせてください。',
      stopped: 'ゲームが思わぬところで止まったので、ページを読み込み直してください。',
    },
  },
  en: {
    loading: 'Loading…',
    howTo: 'How to play',
    steps: [
      'Press OK in the first box.',
      'Listen to the floor the passenger asks for.',
      'When the cab starts to fall, hold a mouse button (or a finger) down in the ブレーキ window: the longer you hold it, the harder it brakes. Stop on that floor.',
      'In the END box, OK ends the game and Cancel plays again.',
    ],
    notes: 'Licences (the game, the font)',
    ended: 'The game has ended.',
    again: 'Play again',
    cancel: 'Cancel',
    information: 'Information',
    close: 'Close',
    minimise: 'Minimise',
    names: {'Form2': 'Speech'},
    held: {'ブレーキ': 'Brake (brakes while you hold it)'},
    failures: {
      program: 'The game\'s program could not be loaded: check the connection and reload the page.',
      programBroken: 'The game\'s program arrived damaged: reload the page, and if that does not help, tell the site.',
      font: 'The game\'s font could not be loaded: check the connection and reload the page.',
      fontBroken: 'The game\'s font arrived damaged: reload the page, and if that does not help, tell the site.',
      wasm: 'This browser cannot run WebAssembly, which the game needs: open the page in a current Chrome, Firefox or Safari.',
      disk: 'The browser does not load the game into a page opened as a file: in this folder run python3 -m http.server and open http://localhost:8000/.',
      blocked: 'The site\'s settings keep the browser from running the game: tell the site.',
      stopped: 'The game stopped unexpectedly: reload the page.',
    },
  },
};

// Japanese, unless the browser's first language is another.
var pageLanguage = /^ja\b/i.test((navigator.languages && navigator.languages[0]) || navigator.language || 'ja') ?
    'ja' : 'en';
var pageWords = pageLanguages[pageLanguage];
var pageLoaded = {};
var pageFailed = false;
var pageRefused = false;

function Say() {
  document.documentElement.lang = pageLanguage;
  document.getElementById('loading-text').textContent = pageWords.loading;
  var howTo = document.getElementById('how-to');
  howTo.querySelector('summary').textContent = pageWords.howTo;
  howTo.querySelector('ol').replaceChildren.apply(howTo.querySelector('ol'), pageWords.steps.map(function(step) {
    var item = document.createElement('li');
    item.textContent = step;
    return item;
  }));
  howTo.querySelector('.notes a').textContent = pageWords.notes;
  // On a small screen the steps wait to be opened, clear of the game.
  if (window.innerWidth < 640)
    howTo.open = false;
  document.querySelector('#box .box-cancel').textContent = pageWords.cancel;
  document.querySelector('#box .box-icon svg').setAttribute('aria-label', pageWords.information);
  document.querySelector('#ended p').textContent = pageWords.ended;
  document.getElementById('again').textContent = pageWords.again;
}

function ShowProgress(name, bytes) {
  pageLoaded[name] = bytes;
  var total = 0, loaded = 0;
  for (var file in pageFiles) {
    total += pageFiles[file][0];
    loaded += Math.min(pageLoaded[file] || 0, pageFiles[file][0]);
  }
  document.getElementById('progress').value = total ? loaded / total : 0;
}

// One sentence, in place of the loading view; from the disk, where the
// browser refuses to load the game, the way to serve it.
function Fail(what) {
  if (pageFailed)
    return;
  pageFailed = true;
  if (location.protocol === 'file:' && what !== 'wasm')
    what = 'disk';
  var loading = document.getElementById('loading');
  loading.className = 'failed';
  loading.setAttribute('role', 'alert');
  document.getElementById('loading-text').textContent = pageWords.failures[what];
  loading.hidden = false;
  document.getElementById('ended').hidden = true;
}

function Hex(sum) {
  return Array.prototype.map.call(new Uint8Array(sum), function(byte) {
    return (byte < 16 ? '0' : '') + byte.toString(16);
  }).join('');
}

// Whether the bytes are this version's file: its size, and its sum where the
// browser takes one (on a secure page only).
function Whole(name, bytes) {
  if (bytes.byteLength !== pageFiles[name][0])
    return Promise.resolve(false);
  if (!window.crypto || !crypto.subtle)
    return Promise.resolve(true);
  return crypto.subtle.digest('SHA-256', bytes).then(function(sum) { return Hex(sum) === pageFiles[name][1]; });
}

// The file's bytes, counted as they come, once they are whole; rejects with
// the failure's name, failure + 'Broken' where they came damaged. What came
// past the service worker is handed to it, to keep for the next visit.
function Fetch(name, failure) {
  var past = !navigator.serviceWorker || !navigator.serviceWorker.controller;
  return fetch(name).then(function(response) {
    if (!response.ok)
      throw failure;
    var type = response.headers.get('Content-Type');
    var read = response.body ? ReadAll(name, response.body.getReader()) : response.arrayBuffer();
    return read.catch(function() { throw failure; }).then(function(bytes) {
      return Whole(name, bytes).then(function(whole) {
        if (!whole)
          throw failure + 'Broken';
        if (past)
          Hand(name, bytes, type);
        return bytes;
      });
    });
  }, function() { throw failure; });
}

function ReadAll(name, reader) {
  var chunks = [], length = 0;
  var next = function() {
    return reader.read().then(function(part) {
      if (part.done)
        return;
      chunks.push(part.value);
      length += part.value.length;
      ShowProgress(name, length);
      return next();
    });
  };
  return next().then(function() {
    var bytes = new Uint8Array(length), at = 0;
    chunks.forEach(function(chunk) { bytes.set(chunk, at); at += chunk.length; });
    return bytes.buffer;
  });
}

// To the service worker (sw.js), which keeps it where it is its version's.
function Hand(name, bytes, type) {
  if (window.isSecureContext && navigator.serviceWorker)
    navigator.serviceWorker.ready.then(function(registration) {
      registration.active.postMessage({keep: name, bytes: bytes, type: type});
    });
}

// The labels' face is loaded before the game paints anything: the game
// measures its texts as it lays its windows out.
var pageFontReady = null;
function LoadFont() {
  if (!pageFontReady)
    pageFontReady = Fetch(pageFont, 'font').then(function(bytes) {
      return new FontFace(pageFace.family, bytes).load().catch(function() { throw 'fontBroken'; });
    }).then(function(face) {
      document.fonts.add(face);
    });
  return pageFontReady;
}

// The page's own script from the site, checked against its sum; where it
// does not run, what kept it from the page.
function Script(name) {
  return new Promise(function(resolve, reject) {
    var element = document.createElement('script');
    var sum = pageFiles[name][1].match(/../g).map(function(pair) { return String.fromCharCode(parseInt(pair, 16)); });
    element.src = name;
    element.integrity = 'sha256-' + btoa(sum.join(''));
    element.onload = function() {
      ShowProgress(name, pageFiles[name][0]);
      resolve();
    };
    // Refused by the site's policy for scripts, or not there, or not whole
    // when it came (and perhaps whole by now).
    element.onerror = function() {
      if (pageRefused)
        reject('blocked');
      else
        Fetch(name, 'program').then(function() { reject('programBroken'); }, reject);
    };
    document.body.append(element);
  });
}

// zumora.js once the page is the service worker's, which keeps it; the
// compiled zumora.wasm, fetched once for every round.
var pageProgram = null;
function LoadProgram() {
  if (!pageProgram) {
    var script = pageServed.then(function() { return Script('zumora.js'); });
    var compiled = Fetch('zumora.wasm', 'program').then(function(bytes) {
      // Whole by its sum and still refused: the site's policy for scripts.
      return WebAssembly.compile(bytes).catch(function() {
        throw window.crypto && crypto.subtle ? 'blocked' : 'programBroken';
      });
    });
    pageProgram = Promise.all([script, compiled]).then(function(both) { return both[1]; });
  }
  return pageProgram;
}

// Resolves once the page is the service worker's, or when no worker will
// take it; where there is none, the game plays all the same. A page the
// worker does not serve (a reload that passed it by) asks it to.
var pageServed = null;
function KeepFiles() {
  var workers = navigator.serviceWorker;
  if (!workers || !window.isSecureContext)
    return Promise.resolve();
  return new Promise(function(resolve) {
    if (workers.controller)
      resolve();
    workers.addEventListener('controllerchange', function() { resolve(); });
    workers.addEventListener('message', function(event) {
      if (event.data === 'claimed')
        resolve();
    });
    workers.register('sw.js').then(function(registration) {
      var coming = registration.installing || registration.waiting;
      if (coming)
        coming.addEventListener('statechange', function() {
          if (coming.state === 'redundant')
            resolve();
        });
      workers.ready.then(function(ready) {
        if (!workers.controller)
          ready.active.postMessage({claim: true});
      });
    }, function() { resolve(); });
  });
}

function Play(compiled) {
  return StartZumora({
    instantiateWasm: function(imports, receive) {
      WebAssembly.instantiate(compiled, imports).then(function(instance) {
        receive(instance, compiled);
      }, function() { Fail('stopped'); });
      return {};
    },
    // The story box comes in the same turn.
    onRuntimeInitialized: function() { document.getElementById('loading').hidden = true; },
    onAbort: function() { Fail('stopped'); },
  });
}

function Start() {
  document.getElementById('ended').hidden = true;
  if (pageFailed)
    return;
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.compile !== 'function') {
    Fail('wasm');
    return;
  }
  if (!pageServed)
    pageServed = KeepFiles();
  Promise.all([LoadFont(), LoadProgram()]).then(function(both) {
    return Play(both[1]);
  }).catch(function(failure) {
    Fail(pageWords.failures[failure] ? failure : 'stopped');
  });
}

document.getElementById('stuck').remove();
// The browser says so as it refuses a script for the site's policy.
document.addEventListener('securitypolicyviolation', function(event) {
  if (/^script-src/.test(event.effectiveDirective))
    pageRefused = true;
});
Say();
document.addEventListener('zumora-ended', function() {
  if (pageFailed)
    return;
  document.getElementById('ended').hidden = false;
  document.getElementById('again').focus();
});
document.getElementById('again').addEventListener('click', Start);
document.getElementById('screen').addEventListener('contextmenu', function(event) { event.preventDefault(); });
Start();
