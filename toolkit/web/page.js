// The page's side of the browser backend: each window of the game is an
// element on the page's screen (#screen, or the body), with a frame drawn by
// the page and a canvas for its client area. Input is queued here and handed
// to the game when it processes events. The page's look is in index.html.

var LibraryPage = {
  $Page: {
    windows: {},
    nextWindow: 1,
    // Pixel buffers: canvases of no window, numbered below zero.
    buffers: {},
    nextBuffer: -1,
    events: [],
    pictures: {},
    topmost: 10,
    box: null,
    boxAnswer: 0,
    measuring: null,
    ascents: {},
    channel: null,
    ratio: 0,

    screen: function() {
      return document.getElementById('screen') || document.body;
    },

    // Pictures scale by a whole factor, pixel for pixel; text is drawn at
    // the same factor, sharp. At 1.5 the canvas is drawn at 2 and the
    // browser takes it down.
    scale: function() {
      return Math.max(1, Math.round(window.devicePixelRatio || 1));
    },

    // A window's canvas, or a pixel buffer's, by its number.
    canvas: function(id) {
      return id > 0 ? Page.windows[id] : Page.buffers[id];
    },

    colour: function(value) {
      return '#' + (value & 0xffffff).toString(16).padStart(6, '0');
    },

    queue: function(kind, id, a, b) {
      // Only the last place of a drag matters.
      var last = Page.events[Page.events.length - 1];
      if (kind === 4 && last && last[0] === 4 && last[1] === id) {
        last[2] = a;
        last[3] = b;
        return;
      }
      Page.events.push([kind, id, a, b]);
    },

    raise: function(w) {
      w.frame.style.zIndex = String(++Page.topmost);
    },

    sizeCanvas: function(w) {
      var scale = Page.scale();
      w.scale = scale;
      w.canvas.width = w.width * scale;
      w.canvas.height = w.height * scale;
      w.canvas.style.width = w.width + 'px';
      w.canvas.style.height = w.height + 'px';
      w.context = w.canvas.getContext('2d');
      w.context.imageSmoothingEnabled = false;
    },

    // The buttons held in the client area come and go as bits of the
    // pointer's buttons; each change is a press or a release.
    watchButtons: function(w) {
      var canvas = w.canvas;
      var update = function(event) {
        var now = event.type === 'pointerup' || event.type === 'pointercancel' ? 0 : event.buttons & 7;
        var changed = now ^ w.buttons;
        for (var bit = 1; bit <= 4; bit <<= 1) {
          if (changed & bit)
            Page.queue(now & bit ? 1 : 2, w.id, bit, 0);
        }
        w.buttons = now;
      };
      canvas.addEventListener('pointerdown', function(event) {
        event.preventDefault();
        Page.raise(w);
        canvas.setPointerCapture(event.pointerId);
        update(event);
      });
      canvas.addEventListener('pointermove', function(event) {
        if (w.buttons || (event.buttons & 7))
          update(event);
      });
      canvas.addEventListener('pointerup', update);
      canvas.addEventListener('pointercancel', update);
      canvas.addEventListener('lostpointercapture', function(event) {
        if (w.buttons && !(event.buttons & 7))
          update({type: 'pointerup', buttons: 0});
      });
      canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
    },

    // Dragging by the caption moves the window; the game hears of it.
    watchCaption: function(w) {
      var bar = w.caption, start = null;
      bar.addEventListener('pointerdown', function(event) {
        Page.raise(w);
        if (event.button !== 0 || event.target === w.close)
          return;
        event.preventDefault();
        start = {x: event.clientX, y: event.clientY, left: w.left, top: w.top};
        bar.setPointerCapture(event.pointerId);
      });
      bar.addEventListener('pointermove', function(event) {
        if (!start)
          return;
        var left = Math.round(start.left + event.clientX - start.x);
        // The caption bar stays on the screen, where it can be taken again.
        var top = Math.max(0, Math.round(start.top + event.clientY - start.y));
        Page.place(w, left, top);
        Page.queue(4, w.id, left, top);
      });
      var stop = function() { start = null; };
      bar.addEventListener('pointerup', stop);
      bar.addEventListener('pointercancel', stop);
    },

    place: function(w, left, top) {
      w.left = left;
      w.top = top;
      w.frame.style.left = left + 'px';
      w.frame.style.top = top + 'px';
    },

    // Straight RGBA at the factor, each pixel a square of them.
    pictureAt: function(number, scale) {
      var picture = Page.pictures[number];
      if (!picture)
        return null;
      if (!picture.scaled[scale]) {
        var canvas = document.createElement('canvas');
        canvas.width = picture.width * scale;
        canvas.height = picture.height * scale;
        var context = canvas.getContext('2d');
        context.imageSmoothingEnabled = false;
        context.drawImage(picture.scaled[1], 0, 0, canvas.width, canvas.height);
        picture.scaled[scale] = canvas;
      }
      return picture.scaled[scale];
    },

    checkRatio: function() {
      var ratio = Page.scale();
      if (Page.ratio && ratio !== Page.ratio) {
        for (var id in Page.windows)
          Page.sizeCanvas(Page.windows[id]);
        Page.queue(5, 0, 0, 0);
      }
      Page.ratio = ratio;
    },
  },

  page_make_window: function(border, caption, clientWidth, clientHeight) {
    var id = Page.nextWindow++;
    var frame = document.createElement('div');
    frame.className = 'window ' + ['borderless', 'single', 'tool'][border];
    frame.setAttribute('role', 'dialog');
    frame.setAttribute('aria-label', UTF8ToString(caption));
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
      close.setAttribute('aria-label', 'Close');
      close.textContent = '\u00d7';
      close.addEventListener('click', function() { Page.queue(3, id, 0, 0); });
      bar.append(icon, title, close);
      frame.append(bar);
      w.caption = bar;
      w.title = title;
      w.icon = icon;
      w.close = close;
      Page.watchCaption(w);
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
    Page.sizeCanvas(w);
    Page.watchButtons(w);
    Page.screen().append(frame);
    Page.windows[id] = w;
    if (!Page.ratio)
      Page.ratio = Page.scale();
    return id;
  },

  page_remove_window: function(id) {
    var w = Page.windows[id];
    if (!w)
      return;
    w.frame.remove();
    delete Page.windows[id];
    Page.events = Page.events.filter(function(event) { return event[1] !== id; });
  },

  page_frame: function(id, margins) {
    var w = Page.windows[id];
    var outer = w.frame.getBoundingClientRect(), inner = w.canvas.getBoundingClientRect();
    HEAP32[(margins >> 2)] = Math.round(inner.left - outer.left);
    HEAP32[(margins >> 2) + 1] = Math.round(inner.top - outer.top);
    HEAP32[(margins >> 2) + 2] = Math.round(outer.right - inner.right);
    HEAP32[(margins >> 2) + 3] = Math.round(outer.bottom - inner.bottom);
  },

  page_move_window: function(id, left, top) {
    Page.place(Page.windows[id], left, top);
  },

  page_show_window: function(id, shown) {
    var w = Page.windows[id];
    if (shown && w.frame.style.visibility === 'hidden')
      Page.raise(w);
    w.frame.style.visibility = shown ? 'visible' : 'hidden';
  },

  page_set_caption: function(id, caption) {
    var w = Page.windows[id];
    var text = UTF8ToString(caption);
    w.frame.setAttribute('aria-label', text);
    if (w.title)
      w.title.textContent = text;
  },

  page_set_icon: function(id, number) {
    var w = Page.windows[id];
    if (!w.icon)
      return;
    var picture = Page.pictures[number];
    w.icon.hidden = !picture;
    if (!picture)
      return;
    var scale = Page.scale();
    w.icon.width = 16 * scale;
    w.icon.height = 16 * scale;
    var context = w.icon.getContext('2d');
    context.imageSmoothingQuality = 'high';
    context.drawImage(picture.scaled[1], 0, 0, w.icon.width, w.icon.height);
  },

  page_set_client_size: function(id, width, height) {
    var w = Page.windows[id];
    w.width = width;
    w.height = height;
    Page.sizeCanvas(w);
  },

  page_set_text: function(id, text) {
    Page.windows[id].said.firstChild.data = UTF8ToString(text);
  },

  page_next_event: function(event) {
    Page.checkRatio();
    var next = Page.events.shift();
    if (!next)
      return 0;
    for (var i = 0; i < 4; ++i)
      HEAP32[(event >> 2) + i] = next[i];
    return 1;
  },

  // A message through a channel comes back at once, unlike a timeout of 0,
  // which the browser holds back for 4 ms once timeouts nest.
  page_yield: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      if (!Page.channel)
        Page.channel = new MessageChannel();
      Page.channel.port1.onmessage = function() { wakeUp(); };
      Page.channel.port2.postMessage(0);
    });
  },

  page_screen_width: function() {
    return Page.screen().clientWidth || window.innerWidth;
  },

  page_screen_height: function() {
    return Page.screen().clientHeight || window.innerHeight;
  },

  page_add_picture: function(number, width, height, rgba) {
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    var pixels = new ImageData(new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + width * height * 4)), width, height);
    canvas.getContext('2d').putImageData(pixels, 0, 0);
    Page.pictures[number] = {width: width, height: height, scaled: {1: canvas}};
  },

  page_paint_begin: function(id, left, top, width, height) {
    var w = Page.canvas(id);
    var context = w.context;
    context.save();
    context.setTransform(w.scale, 0, 0, w.scale, 0, 0);
    context.beginPath();
    context.rect(left, top, width, height);
    context.clip();
  },

  page_paint_end: function(id) {
    Page.canvas(id).context.restore();
  },

  page_fill_rect: function(id, left, top, width, height, colour) {
    var context = Page.canvas(id).context;
    context.fillStyle = Page.colour(colour);
    context.fillRect(left, top, width, height);
  },

  page_picture: function(id, number, fromX, fromY, width, height, x, y) {
    var w = Page.canvas(id);
    var source = Page.pictureAt(number, w.scale);
    if (!source)
      return;
    var s = w.scale;
    w.context.drawImage(source, fromX * s, fromY * s, width * s, height * s, x, y, width, height);
  },

  // The text's top left at (x, y): its baseline lies the font's ascent
  // below, the same for every text in the font.
  page_text: function(id, text, font, x, y, colour) {
    var context = Page.canvas(id).context;
    var css = UTF8ToString(font);
    context.font = css;
    context.fillStyle = Page.colour(colour);
    context.textBaseline = 'alphabetic';
    if (!(css in Page.ascents))
      Page.ascents[css] = context.measureText('').fontBoundingBoxAscent;
    context.fillText(UTF8ToString(text), x, y + Page.ascents[css]);
  },

  page_text_width: function(text, font) {
    if (!Page.measuring)
      Page.measuring = document.createElement('canvas').getContext('2d');
    Page.measuring.font = UTF8ToString(font);
    return Math.ceil(Page.measuring.measureText(UTF8ToString(text)).width);
  },

  // The box is index.html's <dialog id="box">; Escape is Cancel where there
  // is one and OK where there is not.
  page_box_open: function(title, text, information, withCancel) {
    var box = document.getElementById('box');
    box.querySelector('.box-title').textContent = UTF8ToString(title);
    box.querySelector('.box-text').textContent = UTF8ToString(text).replace(/\r\n/g, '\n');
    box.querySelector('.box-icon').hidden = !information;
    var ok = box.querySelector('.box-ok'), cancel = box.querySelector('.box-cancel');
    cancel.hidden = !withCancel;
    Page.boxAnswer = 0;
    ok.onclick = function() { Page.boxAnswer = 1; };
    cancel.onclick = function() { Page.boxAnswer = 2; };
    box.oncancel = function(event) {
      event.preventDefault();
      Page.boxAnswer = withCancel ? 2 : 1;
    };
    // The browser may close the box itself (a second Escape in a row): that
    // is Escape's answer too. The close of the box before comes late, when
    // this one may be open already, and is no answer to it.
    box.onclose = function() {
      if (!box.open && !Page.boxAnswer)
        Page.boxAnswer = withCancel ? 2 : 1;
    };
    Page.box = box;
    box.showModal();
    ok.focus();
  },

  page_box_answer: function() {
    return Page.boxAnswer;
  },

  page_box_close: function() {
    if (Page.box && Page.box.open)
      Page.box.close();
    Page.box = null;
  },

  // A canvas on no window, black, at its own scale: the tests' pixel buffers.
  page_make_buffer: function(width, height, scale) {
    var id = Page.nextBuffer--;
    var canvas = document.createElement('canvas');
    canvas.width = width * scale;
    canvas.height = height * scale;
    var context = canvas.getContext('2d', {willReadFrequently: true});
    context.imageSmoothingEnabled = false;
    context.fillStyle = '#000000';
    context.fillRect(0, 0, canvas.width, canvas.height);
    Page.buffers[id] = {canvas: canvas, context: context, scale: scale};
    return id;
  },

  page_remove_buffer: function(id) {
    delete Page.buffers[id];
  },

  // The buffer's pixels as RGBA, row after row, into rgba.
  page_read_buffer: function(id, rgba) {
    var b = Page.buffers[id];
    var pixels = b.context.getImageData(0, 0, b.canvas.width, b.canvas.height).data;
    HEAPU8.set(pixels, rgba);
  },

  page_ended: function() {
    document.dispatchEvent(new CustomEvent('zumora-ended'));
  },
};

autoAddDeps(LibraryPage, '$Page');
mergeInto(LibraryManager.library, LibraryPage);
