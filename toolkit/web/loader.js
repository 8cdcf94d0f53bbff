// The page around the game: its words in the player's language, the loading
// view and its progress, each failure said plainly, the service worker that
// keeps the game for offline play, and the game's start once its font and
// program are in. The build writes it into index.html, so that the loading
// view shows with the page's first bytes.
var pageFiles = {@SIZES@};
var pageFont = '@FONT@';
// The face the page ships, and the characters it holds when it is the cut
// (none when it is IPA P Gothic whole).
var pageFace = {family: 'Zumora Gothic', characters: '@CHARACTERS@'};
var pageVersion = '@VERSION@';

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
      program: 'ゲームのプログラムを読み込めませんでした。接続を確かめて、ページを読み込み直してください。',
      broken: 'ゲームのプログラム（zumora.wasm）が壊れているため動かせません。サイトのファイルを置き直してください。',
      font: 'ゲームの文字（フォント）を読み込めませんでした。接続を確かめて、ページを読み込み直してください。',
      wasm: 'このブラウザーは WebAssembly を使えないため、ゲームを動かせません。新しい Chrome、Firefox、Safari で開いてください。',
      disk: 'ファイルから開いたページにはブラウザーがゲームを読み込まないので、このフォルダーで python3 -m http.server を実行して http://localhost:8000/ を開いてください。',
      stopped: 'ゲームが思わぬところで止まりました。ページを読み込み直してください。',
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
      broken: 'The game\'s program (zumora.wasm) is damaged and cannot run: put the site\'s files back.',
      font: 'The game\'s font could not be loaded: check the connection and reload the page.',
      wasm: 'This browser cannot run WebAssembly, which the game needs: open the page in a current Chrome, Firefox or Safari.',
      disk: 'The browser does not load the game into a page opened as a file: in this folder run python3 -m http.server and open http://localhost:8000/.',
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
    total += pageFiles[file];
    loaded += Math.min(pageLoaded[file] || 0, pageFiles[file]);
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

// The file's bytes, counted as they come; rejects with the failure's name.
// A first visit, which no service worker serves yet, keeps them for the
// worker to serve the next.
function Fetch(name, failure) {
  return fetch(name).then(function(response) {
    if (!response.ok)
      throw failure;
    var type = response.headers.get('Content-Type');
    var read = response.body ? ReadAll(name, response.body.getReader()) : response.arrayBuffer();
    return read.then(function(bytes) {
      Keep(name, bytes, type);
      return bytes;
    });
  }).catch(function() { throw failure; });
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

// Into the cache the service worker (sw.js) keeps this version's files in.
function Keep(name, bytes, type) {
  var workers = navigator.serviceWorker;
  if (!window.caches || !workers || workers.controller || !window.isSecureContext)
    return;
  var folder = new URL('.', location.href).href;
  caches.open('zumora ' + folder + ' ' + pageVersion).then(function(cache) {
    return cache.put(new URL(name, location.href).href,
                     new Response(bytes, {headers: type ? {'Content-Type': type} : {}}));
  }).catch(function() {});
}

// The labels' face is loaded before the game paints anything: the game
// measures its texts as it lays its windows out.
var pageFontReady = null;
function LoadFont() {
  if (!pageFontReady)
    pageFontReady = Fetch(pageFont, 'font').then(function(bytes) {
      return new FontFace(pageFace.family, bytes).load();
    }).then(function(face) {
      document.fonts.add(face);
    }, function() { throw 'font'; });
  return pageFontReady;
}

// zumora.js, run from the bytes fetched, and the compiled zumora.wasm, each
// fetched once for every round.
var pageProgram = null;
function LoadProgram() {
  if (!pageProgram) {
    var script = Fetch('zumora.js', 'program').then(function(bytes) {
      var element = document.createElement('script');
      element.text = new TextDecoder().decode(bytes);
      document.body.append(element);
      if (typeof StartZumora !== 'function')
        throw 'broken';
    });
    var compiled = Fetch('zumora.wasm', 'program').then(function(bytes) {
      return WebAssembly.compile(bytes).catch(function() { throw 'broken'; });
    });
    pageProgram = Promise.all([script, compiled]).then(function(both) { return both[1]; });
  }
  return pageProgram;
}

// The worker keeps the game's files for offline play; where there is none,
// the game plays all the same.
function KeepFiles() {
  var workers = navigator.serviceWorker;
  if (workers && window.isSecureContext)
    workers.register('sw.js').catch(function() {});
}

function Play(compiled) {
  return StartZumora({
    instantiateWasm: function(imports, receive) {
      WebAssembly.instantiate(compiled, imports).then(function(instance) {
        receive(instance, compiled);
      }, function() { Fail('broken'); });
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
  KeepFiles();
  Promise.all([LoadFont(), LoadProgram()]).then(function(both) {
    return Play(both[1]);
  }).catch(function(failure) {
    Fail(pageWords.failures[failure] ? failure : 'stopped');
  });
}

Say();
document.addEventListener('zumora-ended', function() {
  if (pageFailed)
    return;
  document.getElementById('ended').hidden = false;
  document.getElementById('again').focus();
});
document.getElementById('again').addEventListener('click', Start);
document.getElementById('screen').addEventListener('contextmenu', function(event) { event.preventDefault(); });
