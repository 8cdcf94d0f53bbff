// The game's windows on the page's screen (#screen, or the body): each an
// element with a frame drawn by the page (caption bar, icon, title, close
// box) around a canvas for its client area. The page's look is in
// index.html.

var LibraryPageWindows = {
  $PageWindows__deps: ['$PageEvents', '$PageDrag', '$PageDraw'],
  $PageWindows: {
    windows: {},
    nextWindow: 1,
    topmost: 10,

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
    // work has a canvas that is a button and says so.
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
    },

    place: function(w, left, top) {
      w.left = left;
      w.top = top;
      w.frame.style.left = left + 'px';
      w.frame.style.top = top + 'px';
    },
  },

  page_make_window: function(border, caption, clientWidth, clientHeight) {
    var id = PageWindows.nextWindow++;
    var frame = document.createElement('div');
    frame.className = 'window ' + ['borderless', 'single', 'tool'][border];
    frame.setAttribute('role', 'dialog');
    frame.style.visibility = 'hidden';
    frame.style.position = 'absolute';
    var w = {id: id, frame: frame, left: 0, top: 0, width: clientWidth, height: clientHeight, buttons: 0};
    if (border !== 0) {
      var bar = document.createElement('div');
      bar.className = 'caption';
      var icon = document.createElement('canvas');
      icon.className = 'icon';
      icon.hidden = true;
      var title = document.createElement('span');
      title.className = 'title';
      title.textContent = UTF8ToString(caption);
      var close = document.createElement('button');
      close.className = 'close';
      close.type = 'button';
      close.setAttribute('aria-label', PageWindows.word('close') || 'Close');
      close.textContent = '\u00d7';
      close.addEventListener('click', function() { PageEvents.queue(PageEvents.closeAsked, id, 0, 0); });
      bar.append(icon, title, close);
      frame.append(bar);
      w.caption = bar;
      w.title = title;
      w.icon = icon;
      w.close = close;
      PageDrag.watchCaption(w);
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
    w.frame.remove();
    delete PageWindows.windows[id];
    PageEvents.forget(id);
  },

  page_frame: function(id, margins) {
    var w = PageWindows.windows[id];
    var outer = w.frame.getBoundingClientRect(), inner = w.canvas.getBoundingClientRect();
    HEAP32[(margins >> 2)] = Math.round(inner.left - outer.left);
    HEAP32[(margins >> 2) + 1] = Math.round(inner.top - outer.top);
    HEAP32[(margins >> 2) + 2] = Math.round(outer.right - inner.right);
    HEAP32[(margins >> 2) + 3] = Math.round(outer.bottom - inner.bottom);
  },

  page_move_window: function(id, left, top) {
    PageWindows.place(PageWindows.windows[id], left, top);
  },

  page_show_window: function(id, shown) {
    var w = PageWindows.windows[id];
    if (shown && w.frame.style.visibility === 'hidden')
      PageWindows.raise(w);
    w.frame.style.visibility = shown ? 'visible' : 'hidden';
  },

  page_set_caption: function(id, caption) {
    var w = PageWindows.windows[id];
    var text = UTF8ToString(caption);
    PageWindows.name(w, text);
    if (w.title)
      w.title.textContent = text;
  },

  page_set_icon: function(id, number) {
    var w = PageWindows.windows[id];
    if (!w.icon)
      return;
    var picture = PageDraw.pictures[number];
    w.icon.hidden = !picture;
    if (!picture)
      return;
    var scale = PageDraw.scale();
    w.icon.width = 16 * scale;
    w.icon.height = 16 * scale;
    var context = w.icon.getContext('2d');
    context.imageSmoothingQuality = 'high';
    context.drawImage(picture.scaled[1], 0, 0, w.icon.width, w.icon.height);
  },

  page_set_client_size: function(id, width, height) {
    var w = PageWindows.windows[id];
    w.width = width;
    w.height = height;
    PageDraw.sizeCanvas(w);
  },

  page_set_text: function(id, text) {
    PageWindows.windows[id].said.firstChild.data = UTF8ToString(text);
  },

  page_screen_width: function() {
    return PageWindows.screen().clientWidth || window.innerWidth;
  },

  page_screen_height: function() {
    return PageWindows.screen().clientHeight || window.innerHeight;
  },

  // Every window is gone: the page says so and offers to start again.
  page_ended: function() {
    document.dispatchEvent(new CustomEvent('zumora-ended'));
  },
};

autoAddDeps(LibraryPageWindows, '$PageWindows');
mergeInto(LibraryManager.library, LibraryPageWindows);
