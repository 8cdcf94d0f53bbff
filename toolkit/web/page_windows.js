// The game's windows on the page's screen (#screen, or the body): each an
// element with a frame drawn by the page (caption bar, icon, title, minimise
// and close boxes) around a canvas for its client area, kept within the
// player's reach. The page's look is in index.html.

var LibraryPageWindows = {
  $PageWindows__deps: ['$PageEvents', '$PageDrag', '$PageDraw'],
  $PageWindows: {
    windows: {},
    nextWindow: 1,
    topmost: 10,
    // The screen's scale on a page smaller than the game needs.
    zoom: 1,
    watching: false,
    // Of a window's caption bar, the left part stays on the screen: the icon
    // and the first letters of the title.
    reach: 40,

    screen: function() {
      return document.getElementById('screen') || document.body;
    },

    raise: function(w) {
      w.frame.style.zIndex = String(++PageWindows.topmost);
    },

    // The page's words in the player's language (index.html's pageWords).
    word: function(kind) {
      return (window.pageWords || {})[kind];
    },

    // What a screen reader calls the window: its caption, or where the
    // player never sees that, the page's name for it. A window held down to
    // work has a canvas that is a button and says so, and takes the focus
    // and the held Space in the window's place.
    name: function(w, caption) {
      w.frame.setAttribute('aria-label', (PageWindows.word('names') || {})[caption] || caption);
      var held = (PageWindows.word('held') || {})[caption];
      if (held) {
        w.canvas.setAttribute('role', 'button');
        w.canvas.setAttribute('aria-label', held);
      } else {
        w.canvas.removeAttribute('role');
        w.canvas.removeAttribute('aria-label');
      }
      if (!w.caption)
        return;
      w.keys = held ? w.canvas : w.frame;
      w.frame.tabIndex = held ? -1 : 0;
      if (held)
        w.canvas.tabIndex = 0;
      else
        w.canvas.removeAttribute('tabindex');
    },

    // The focus to a window, as a desktop gives it to one that comes; one
    // that comes under a box has it once the box goes.
    focus: function(w) {
      var box = document.getElementById('box');
      if (box && box.open)
        return;
      w.keys.focus({preventScroll: true});
    },

    // Where the focus goes when a box or a window goes: the topmost window
    // shown with a frame, but for the one going.
    focusNext: function(going) {
      var next = null;
      for (var id in PageWindows.windows) {
        var w = PageWindows.windows[id];
        if (w !== going && w.caption && !w.bar && w.frame.style.visibility !== 'hidden' &&
            (!next || Number(w.frame.style.zIndex) > Number(next.frame.style.zIndex)))
          next = w;
      }
      if (next)
        PageWindows.focus(next);
    },

    place: function(w, left, top) {
      w.left = left;
      w.top = top;
      w.frame.style.left = left + 'px';
      w.frame.style.top = top + 'px';
    },

    // The screen the game places its windows on, in CSS pixels of the game.
    size: function() {
      var screen = PageWindows.screen();
      return {width: screen.clientWidth || window.innerWidth, height: screen.clientHeight || window.innerHeight};
    },

    // A page smaller than the screen the game asks for (#screen's
    // data-smallest, "width height") shows a screen of that size, or larger
    // along one side to fill the page, scaled down as one picture.
    fit: function() {
      var screen = PageWindows.screen();
      var smallest = ((screen.dataset && screen.dataset.smallest) || '').split(' ').map(Number);
      var page = document.documentElement;
      var width = page.clientWidth || window.innerWidth, height = page.clientHeight || window.innerHeight;
      var zoom = 1;
      if (smallest.length === 2 && smallest[0] > 0 && smallest[1] > 0 && width > 0 && height > 0)
        zoom = Math.min(1, width / smallest[0], height / smallest[1]);
      PageWindows.zoom = zoom;
      screen.style.width = zoom < 1 ? width / zoom + 'px' : '';
      screen.style.height = zoom < 1 ? height / zoom + 'px' : '';
      screen.style.transformOrigin = zoom < 1 ? '0 0' : '';
      screen.style.transform = zoom < 1 ? 'scale(' + zoom + ')' : '';
    },

    // The nearest place to (left, top) where the window's caption bar is
    // within reach: its whole height and its left part on the screen.
    inReach: function(w, left, top) {
      if (!w.caption)
        return {left: left, top: top};
      var size = PageWindows.size();
      var barLeft = w.frame.clientLeft + w.caption.offsetLeft, barTop = w.frame.clientTop + w.caption.offsetTop;
      var reach = Math.min(PageWindows.reach, w.caption.offsetWidth);
      left = Math.max(-barLeft, Math.min(left, size.width - barLeft - reach));
      top = Math.max(0, Math.min(top, size.height - barTop - w.caption.offsetHeight));
      return {left: left, top: top};
    },

    // A window on a page that shrinks comes wholly onto the screen where it
    // fits, by as little as it can, and within reach where it does not; the
    // game hears of it as a move by the player.
    keepInReach: function(w) {
      if (w.frame.style.visibility === 'hidden' || w.bar)
        return;
      PageWindows.moveIn(w);
    },

    moveIn: function(w) {
      var size = PageWindows.size();
      var width = w.frame.offsetWidth, height = w.frame.offsetHeight;
      var left = width <= size.width ? Math.max(0, Math.min(w.left, size.width - width)) : w.left;
      var top = height <= size.height ? Math.max(0, Math.min(w.top, size.height - height)) : w.top;
      var at = PageWindows.inReach(w, left, top);
      if (at.left === w.left && at.top === w.top)
        return;
      PageWindows.place(w, at.left, at.top);
      PageEvents.queue(PageEvents.moved, w.id, at.left, at.top);
    },

    // The shown windows on a page that shrank move as one, by as little as
    // brings them all onto the screen, so that they keep the places the game
    // gave them beside one another; where together they do not fit, each
    // then comes in on its own.
    keepTogether: function() {
      var shown = [];
      for (var id in PageWindows.windows) {
        var w = PageWindows.windows[id];
        if (w.frame.style.visibility !== 'hidden' && !w.bar)
          shown.push(w);
      }
      var box = {left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity};
      shown.forEach(function(w) {
        box.left = Math.min(box.left, w.left);
        box.top = Math.min(box.top, w.top);
        box.right = Math.max(box.right, w.left + w.frame.offsetWidth);
        box.bottom = Math.max(box.bottom, w.top + w.frame.offsetHeight);
      });
      // A pixel in from the edge where there is room: the game places a
      // window beside a moved one by twips, which may round a pixel out.
      var size = PageWindows.size();
      var Shift = function(start, end, length) {
        var room = length - (end - start);
        if (room < 0)
          return 0;
        var margin = Math.min(1, room / 2);
        return start < 0 ? margin - start : end > length ? length - margin - end : 0;
      };
      var dx = Shift(box.left, box.right, size.width), dy = Shift(box.top, box.bottom, size.height);
      shown.forEach(function(w) {
        if (dx || dy) {
          PageWindows.place(w, w.left + dx, w.top + dy);
          PageEvents.queue(PageEvents.moved, w.id, w.left, w.top);
        }
        PageWindows.moveIn(w);
      });
    },

    // A page resized (a window snapped, a zoom, a phone turned) keeps the
    // windows together and within reach.
    watchPage: function() {
      if (PageWindows.watching)
        return;
      PageWindows.watching = true;
      PageWindows.fit();
      window.addEventListener('resize', function() {
        PageWindows.fit();
        PageDraw.checkRatio();
        PageWindows.keepTogether();
      });
    },

    // A desktop's caption boxes: the mouse presses them, no key does, and
    // Tab passes them by.
    captionBox: function(name, label, text, pressed) {
      var box = document.createElement('button');
      box.className = name;
      box.type = 'button';
      box.tabIndex = -1;
      box.setAttribute('aria-label', label);
      box.textContent = text;
      box.addEventListener('mousedown', function(event) { event.preventDefault(); });
      box.addEventListener('keydown', function(event) { event.preventDefault(); });
      box.addEventListener('keyup', function(event) { event.preventDefault(); });
      box.addEventListener('click', pressed);
      return box;
    },

    // The minimised window leaves a bar at the foot of the screen; a click
    // on it, or Enter, brings the window back.
    minimise: function(w) {
      if (w.bar)
        return;
      var bar = document.createElement('button');
      bar.className = 'minimised';
      bar.type = 'button';
      bar.textContent = w.title.textContent;
      bar.addEventListener('click', function() { PageWindows.restore(w); w.frame.focus(); });
      w.frame.style.display = 'none';
      w.bar = bar;
      PageWindows.screen().append(bar);
      bar.focus();
    },

    restore: function(w) {
      if (!w.bar)
        return;
      w.bar.remove();
      w.bar = null;
      w.frame.style.display = '';
      PageWindows.raise(w);
      PageWindows.keepInReach(w);
    },
  },

  page_make_window: function(border, caption, clientWidth, clientHeight) {
    PageWindows.watchPage();
    var id = PageWindows.nextWindow++;
    var frame = document.createElement('div');
    frame.className = 'window ' + ['borderless', 'single', 'tool'][border];
    frame.setAttribute('role', 'dialog');
    frame.style.visibility = 'hidden';
    frame.setAttribute('aria-hidden', 'true');
    frame.style.position = 'absolute';
    var w = {id: id, frame: frame, left: 0, top: 0, width: clientWidth, height: clientHeight, buttons: 0};
    if (border !== 0) {
      // A window with a frame takes the focus, for the keys.
      frame.tabIndex = 0;
      var bar = document.createElement('div');
      bar.className = 'caption';
      var icon = document.createElement('canvas');
      icon.className = 'icon';
      icon.hidden = true;
      var title = document.createElement('span');
      title.className = 'title';
      title.textContent = UTF8ToString(caption);
      bar.append(icon, title);
      if (border === 1)
        bar.append(PageWindows.captionBox('minimise', PageWindows.word('minimise') || 'Minimise', '_', function() {
          PageWindows.minimise(w);
        }));
      var close = PageWindows.captionBox('close', PageWindows.word('close') || 'Close', '\u00d7', function() {
        PageEvents.queue(PageEvents.closeAsked, id, 0, 0);
      });
      bar.append(close);
      frame.append(bar);
      w.caption = bar;
      w.title = title;
      w.icon = icon;
      w.close = close;
      PageDrag.watchCaption(w);
      PageEvents.watchKeys(w);
    }
    var canvas = document.createElement('canvas');
    canvas.className = 'client';
    // The canvas's own content is what a screen reader reads of it; the
    // balloon's is read out as it changes.
    var said = document.createElement('p');
    if (border === 0)
      said.setAttribute('aria-live', 'polite');
    // One text node, changed in place: cheaper than new content each floor.
    said.append(document.createTextNode(''));
    canvas.append(said);
    frame.append(canvas);
    w.canvas = canvas;
    w.said = said;
    PageWindows.name(w, UTF8ToString(caption));
    PageDraw.sizeCanvas(w);
    PageEvents.watchButtons(w);
    PageWindows.screen().append(frame);
    PageWindows.windows[id] = w;
    if (!PageDraw.ratio)
      PageDraw.ratio = PageDraw.scale();
    return id;
  },

  page_remove_window: function(id) {
    var w = PageWindows.windows[id];
    if (!w)
      return;
    if (w.frame.contains(document.activeElement))
      PageWindows.focusNext(w);
    PageWindows.restore(w);
    w.frame.remove();
    delete PageWindows.windows[id];
    PageEvents.forget(id);
  },

  page_frame: function(id, margins) {
    var w = PageWindows.windows[id];
    var zoom = PageWindows.zoom;
    var outer = w.frame.getBoundingClientRect(), inner = w.canvas.getBoundingClientRect();
    HEAP32[(margins >> 2)] = Math.round((inner.left - outer.left) / zoom);
    HEAP32[(margins >> 2) + 1] = Math.round((inner.top - outer.top) / zoom);
    HEAP32[(margins >> 2) + 2] = Math.round((outer.right - inner.right) / zoom);
    HEAP32[(margins >> 2) + 3] = Math.round((outer.bottom - inner.bottom) / zoom);
  },

  // Where the game puts a window it stands, as on a desktop, though partly
  // off the page; only a caption bar out of reach there brings it in. A
  // hidden window too: the game places it again as it shows it, and hears
  // of the move once it is shown.
  page_move_window: function(id, left, top) {
    var w = PageWindows.windows[id];
    PageWindows.place(w, left, top);
    var at = PageWindows.inReach(w, left, top);
    if (!w.bar && (at.left !== left || at.top !== top))
      PageWindows.moveIn(w);
  },

  page_show_window: function(id, shown) {
    var w = PageWindows.windows[id];
    var coming = shown && w.frame.style.visibility === 'hidden';
    if (coming) {
      PageWindows.raise(w);
      PageDraw.soon = true;
    }
    if (!shown)
      PageWindows.restore(w);
    // A hidden window is out of the screen reader's reach too, its canvas's
    // words with it.
    w.frame.style.visibility = shown ? 'visible' : 'hidden';
    if (shown)
      w.frame.removeAttribute('aria-hidden');
    else
      w.frame.setAttribute('aria-hidden', 'true');
    if (coming && w.caption)
      PageWindows.focus(w);
    else if (!shown && w.frame.contains(document.activeElement))
      PageWindows.focusNext(w);
  },

  page_set_caption: function(id, caption) {
    var w = PageWindows.windows[id];
    var text = UTF8ToString(caption);
    PageWindows.name(w, text);
    if (w.title)
      w.title.textContent = text;
    if (w.bar)
      w.bar.textContent = text;
  },

  page_set_icon: function(id, number) {
    var w = PageWindows.windows[id];
    if (!w.icon)
      return;
    w.iconPicture = number;
    PageDraw.drawIcon(w);
  },

  page_set_client_size: function(id, width, height) {
    var w = PageWindows.windows[id];
    w.width = width;
    w.height = height;
    PageDraw.sizeCanvas(w);
  },

  // With the drawing, which it says: a change in the page makes a frame too.
  page_set_text: function(id, text) {
    var said = PageWindows.windows[id].said.firstChild, now = UTF8ToString(text);
    PageDraw.draw(id, function() { said.data = now; });
  },

  page_screen_width: function() {
    return PageWindows.size().width;
  },

  page_screen_height: function() {
    return PageWindows.size().height;
  },

  // Every window is gone: the page says so and offers to start again.
  page_ended: function() {
    document.dispatchEvent(new CustomEvent('zumora-ended'));
  },
};

autoAddDeps(LibraryPageWindows, '$PageWindows');
mergeInto(LibraryManager.library, LibraryPageWindows);
