// Drawing on the canvases, a window's or a pixel buffer's: fills, the game's
// pictures and text, at the screen's pixel ratio.

var LibraryPageDraw = {
  $PageDraw__deps: ['$PageWindows', '$PageBuffers', '$PageEvents'],
  $PageDraw: {
    pictures: {},
    measuring: null,
    ascents: {},
    ratio: 0,

    // Pictures scale by a whole factor, pixel for pixel; text is drawn at
    // the same factor, sharp. At 1.5 the canvas is drawn at 2 and the
    // browser takes it down.
    scale: function() {
      return Math.max(1, Math.round(window.devicePixelRatio || 1));
    },

    // A window's canvas, or a pixel buffer's, by its number.
    canvas: function(id) {
      return id > 0 ? PageWindows.windows[id] : PageBuffers.buffers[id];
    },

    colour: function(value) {
      return '#' + (value & 0xffffff).toString(16).padStart(6, '0');
    },

    sizeCanvas: function(w) {
      var scale = PageDraw.scale();
      w.scale = scale;
      w.canvas.width = w.width * scale;
      w.canvas.height = w.height * scale;
      w.canvas.style.width = w.width + 'px';
      w.canvas.style.height = w.height + 'px';
      w.context = w.canvas.getContext('2d');
      w.context.imageSmoothingEnabled = false;
    },

    // Straight RGBA at the factor, each pixel a square of them.
    pictureAt: function(number, scale) {
      var picture = PageDraw.pictures[number];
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

    // A new ratio sizes every canvas anew; the game repaints them whole.
    checkRatio: function() {
      var ratio = PageDraw.scale();
      if (PageDraw.ratio && ratio !== PageDraw.ratio) {
        for (var id in PageWindows.windows)
          PageDraw.sizeCanvas(PageWindows.windows[id]);
        PageEvents.queue(PageEvents.ratioChanged, 0, 0, 0);
      }
      PageDraw.ratio = ratio;
    },
  },

  page_add_picture: function(number, width, height, rgba) {
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    var pixels = new ImageData(new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + width * height * 4)), width, height);
    canvas.getContext('2d').putImageData(pixels, 0, 0);
    PageDraw.pictures[number] = {width: width, height: height, scaled: {1: canvas}};
  },

  page_paint_begin: function(id, left, top, width, height) {
    var w = PageDraw.canvas(id);
    var context = w.context;
    context.save();
    context.setTransform(w.scale, 0, 0, w.scale, 0, 0);
    context.beginPath();
    context.rect(left, top, width, height);
    context.clip();
  },

  page_paint_end: function(id) {
    PageDraw.canvas(id).context.restore();
  },

  page_fill_rect: function(id, left, top, width, height, colour) {
    var context = PageDraw.canvas(id).context;
    context.fillStyle = PageDraw.colour(colour);
    context.fillRect(left, top, width, height);
  },

  page_picture: function(id, number, fromX, fromY, width, height, x, y) {
    var w = PageDraw.canvas(id);
    var source = PageDraw.pictureAt(number, w.scale);
    if (!source)
      return;
    var s = w.scale;
    w.context.drawImage(source, fromX * s, fromY * s, width * s, height * s, x, y, width, height);
  },

  // The text's top left at (x, y): its baseline lies the font's ascent
  // below, the same for every text in the font.
  page_text: function(id, text, font, x, y, colour) {
    var context = PageDraw.canvas(id).context;
    var css = UTF8ToString(font);
    context.font = css;
    context.fillStyle = PageDraw.colour(colour);
    context.textBaseline = 'alphabetic';
    if (!(css in PageDraw.ascents))
      PageDraw.ascents[css] = context.measureText('').fontBoundingBoxAscent;
    context.fillText(UTF8ToString(text), x, y + PageDraw.ascents[css]);
  },

  page_text_width: function(text, font) {
    if (!PageDraw.measuring)
      PageDraw.measuring = document.createElement('canvas').getContext('2d');
    PageDraw.measuring.font = UTF8ToString(font);
    return Math.ceil(PageDraw.measuring.measureText(UTF8ToString(text)).width);
  },
};

autoAddDeps(LibraryPageDraw, '$PageDraw');
mergeInto(LibraryManager.library, LibraryPageDraw);
