// Drawing on the canvases, a window's or a pixel buffer's: fills, the game's
// pictures and text, at the screen's pixel ratio.

var LibraryPageDraw = {
  $PageDraw__deps: ['$PageWindows', '$PageBuffers', '$PageEvents'],
  $PageDraw: {
    pictures: {},
    measuring: null,
    measuringFont: null,
    // By font: the width of each character measured, or null for a font
    // whose first face is not the page's own.
    widths: {},
    faceHolds: null,
    ascents: {},
    ratio: 0,
    // What the game drew on the windows' canvases and the browser has not
    // yet had, and how many of the browser's turns it has waited through:
    // see page_yield.
    pending: [],
    turns: 0,
    // A window shown or sized: its canvas is drawn before the browser's
    // next turn, which would show it stale.
    soon: false,

    // Device pixels to the game's: the screen's ratio, times the page's
    // zoom on a small page.
    scale: function() {
      return (window.devicePixelRatio || 1) * PageWindows.zoom;
    },

    // A window's canvas, or a pixel buffer's, by its number.
    canvas: function(id) {
      return id > 0 ? PageWindows.windows[id] : PageBuffers.buffers[id];
    },

    // A window's drawing waits in pending; a pixel buffer's is done at once,
    // as the tests read it back.
    draw: function(id, drawing) {
      if (id > 0)
        PageDraw.pending.push(drawing);
      else
        drawing();
    },

    drawPending: function() {
      var pending = PageDraw.pending;
      PageDraw.pending = [];
      PageDraw.turns = 0;
      PageDraw.soon = false;
      for (var i = 0; i < pending.length; ++i)
        pending[i]();
    },

    colour: function(value) {
      return '#' + (value & 0xffffff).toString(16).padStart(6, '0');
    },

    // The canvas holds a pixel for each device pixel it covers, so that the
    // game's pixels are blocks of whole device pixels and text is drawn at
    // the device's resolution; where the browser lays it a pixel wider or
    // narrower, index.html has it shown pixelated, never blended.
    sizeCanvas: function(w) {
      PageDraw.drawPending();
      PageDraw.soon = true;
      var scale = PageDraw.scale();
      w.canvas.width = Math.max(1, Math.round(w.width * scale));
      w.canvas.height = Math.max(1, Math.round(w.height * scale));
      w.canvas.style.width = w.width + 'px';
      w.canvas.style.height = w.height + 'px';
      w.context = w.canvas.getContext('2d');
      w.context.imageSmoothingEnabled = false;
      w.font = null;
    },

    // Device pixels from the game's, along each side.
    device: function(w, x, y, width, height) {
      var sx = w.canvas.width / w.width, sy = w.canvas.height / w.height;
      var left = Math.round(x * sx), top = Math.round(y * sy);
      return {left: left, top: top, width: Math.round((x + width) * sx) - left,
              height: Math.round((y + height) * sy) - top, sx: sx, sy: sy};
    },

    drawIcon: function(w) {
      var picture = PageDraw.pictures[w.iconPicture];
      w.icon.hidden = !picture;
      if (!picture)
        return;
      var side = Math.max(1, Math.round(16 * PageDraw.scale()));
      w.icon.width = side;
      w.icon.height = side;
      var context = w.icon.getContext('2d');
      context.imageSmoothingQuality = 'high';
      context.drawImage(picture.bitmap, 0, 0, side, side);
    },

    // Premultiplied: each channel is the picture's plus what lies beneath
    // times (255 - alpha) / 255, rounded to the nearest; inside the clip.
    blend: function(w, picture, fromX, fromY, width, height, at) {
      var clip = w.clip || {left: 0, top: 0, width: w.canvas.width, height: w.canvas.height};
      var left = Math.max(at.left, clip.left, 0), top = Math.max(at.top, clip.top, 0);
      var right = Math.min(at.left + at.width, clip.left + clip.width, w.canvas.width);
      var bottom = Math.min(at.top + at.height, clip.top + clip.height, w.canvas.height);
      if (right <= left || bottom <= top)
        return;
      var beneath = w.context.getImageData(left, top, right - left, bottom - top);
      var out = beneath.data, source = picture.premultiplied;
      for (var y = top; y < bottom; ++y) {
        var sy = fromY + Math.min(height - 1, Math.floor((y - at.top + 0.5) * height / at.height));
        for (var x = left; x < right; ++x) {
          var sx = fromX + Math.min(width - 1, Math.floor((x - at.left + 0.5) * width / at.width));
          var from = (sy * picture.width + sx) * 4, to = ((y - top) * (right - left) + x - left) * 4;
          var rest = (255 - source[from + 3]) / 255;
          for (var c = 0; c < 4; ++c)
            out[to + c] = Math.round(source[from + c] + out[to + c] * rest);
        }
      }
      w.context.putImageData(beneath, left, top);
    },

    measure: function(css, text) {
      if (!PageDraw.measuring)
        PageDraw.measuring = document.createElement('canvas').getContext('2d');
      if (PageDraw.measuringFont !== css) {
        PageDraw.measuring.font = css;
        PageDraw.measuringFont = css;
      }
      return PageDraw.measuring.measureText(text).width;
    },

    // A text wholly in the page's own face, which the build cuts with no
    // kerning and no ligature, is as wide as its characters together; each
    // is measured once. Measuring a new text whole cost the browser 50 to 70
    // µs in each floor of the fall, coming cold after the wait, the most of
    // what the game did before its next wait. A sum so near a whole pixel
    // that the browser's own rounding could take it either way is measured
    // whole; so is any other text. 0 when it is not measured glyph by glyph.
    glyphWidth: function(css, text) {
      if (!(css in PageDraw.widths)) {
        var quote = css.indexOf('"');
        var first = quote < 0 ? '' : css.slice(quote + 1, css.indexOf('"', quote + 1));
        var face = typeof pageFace !== 'undefined' ? pageFace : null;
        PageDraw.widths[css] = face && face.characters && first === face.family ? {} : null;
        if (PageDraw.widths[css] && !PageDraw.faceHolds)
          PageDraw.faceHolds = new Set(face.characters);
      }
      var widths = PageDraw.widths[css];
      if (!widths)
        return 0;
      var sum = 0;
      for (var c of text) {
        if (!(c in widths)) {
          if (!PageDraw.faceHolds.has(c))
            return 0;
          widths[c] = PageDraw.measure(css, c);
        }
        sum += widths[c];
      }
      var fraction = sum - Math.floor(sum);
      return fraction > 0.01 && fraction < 0.99 ? Math.ceil(sum) : 0;
    },

    // A new ratio sizes every canvas and icon anew; the game repaints the
    // windows whole.
    checkRatio: function() {
      var ratio = PageDraw.scale();
      if (PageDraw.ratio && ratio !== PageDraw.ratio) {
        for (var id in PageWindows.windows) {
          var w = PageWindows.windows[id];
          PageDraw.sizeCanvas(w);
          if (w.icon)
            PageDraw.drawIcon(w);
        }
        PageEvents.queue(PageEvents.ratioChanged, 0, 0, 0);
      }
      PageDraw.ratio = ratio;
    },
  },

  // Each picture is kept as a bitmap: drawn from a canvas, the browser
  // copied the whole source canvas each time, and the cab's background is
  // drawn under every new floor.
  page_add_picture: function(number, width, height, rgba) {
    var canvas = new OffscreenCanvas(width, height);
    var pixels = new ImageData(new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + width * height * 4)), width, height);
    canvas.getContext('2d').putImageData(pixels, 0, 0);
    var picture = {width: width, height: height, bitmap: canvas.transferToImageBitmap(), premultiplied: null};
    // The canvas blends a partly transparent pixel in its own rounding:
    // such pictures keep their premultiplied pixels (straight alpha
    // multiplied back gives them exactly) to be blended here.
    for (var i = 3; i < pixels.data.length; i += 4) {
      var alpha = pixels.data[i];
      if (alpha > 0 && alpha < 255) {
        var straight = pixels.data;
        picture.premultiplied = new Uint8ClampedArray(straight.length);
        for (var j = 0; j < straight.length; j += 4) {
          for (var c = 0; c < 3; ++c)
            picture.premultiplied[j + c] = Math.round(straight[j + c] * straight[j + 3] / 255);
          picture.premultiplied[j + 3] = straight[j + 3];
        }
        break;
      }
    }
    PageDraw.pictures[number] = picture;
  },

  // Fills and pictures go to whole device pixels, where no edge is blended;
  // text is laid out in the game's pixels.
  page_paint_begin: function(id, left, top, width, height) {
    var w = PageDraw.canvas(id);
    PageDraw.draw(id, function() {
      var context = w.context;
      var clip = PageDraw.device(w, left, top, width, height);
      context.save();
      context.setTransform(1, 0, 0, 1, 0, 0);
      context.beginPath();
      context.rect(clip.left, clip.top, clip.width, clip.height);
      context.clip();
      w.clip = clip;
    });
  },

  page_paint_end: function(id) {
    var w = PageDraw.canvas(id);
    PageDraw.draw(id, function() {
      w.context.restore();
      w.clip = null;
    });
  },

  page_fill_rect: function(id, left, top, width, height, colour) {
    var w = PageDraw.canvas(id);
    PageDraw.draw(id, function() {
      var at = PageDraw.device(w, left, top, width, height);
      w.context.fillStyle = PageDraw.colour(colour);
      w.context.fillRect(at.left, at.top, at.width, at.height);
    });
  },

  // Each of the picture's pixels is the block of device pixels it covers,
  // taken as it is.
  page_picture: function(id, number, fromX, fromY, width, height, x, y) {
    var w = PageDraw.canvas(id);
    var picture = PageDraw.pictures[number];
    if (!picture)
      return;
    PageDraw.draw(id, function() {
      var at = PageDraw.device(w, x, y, width, height);
      if (picture.premultiplied) {
        PageDraw.blend(w, picture, fromX, fromY, width, height, at);
        return;
      }
      w.context.imageSmoothingEnabled = false;
      w.context.drawImage(picture.bitmap, fromX, fromY, width, height, at.left, at.top, at.width, at.height);
    });
  },

  // The text's top left at (x, y): its baseline lies the font's ascent
  // below, the same for every text in the font.
  page_text: function(id, text, font, x, y, colour) {
    var w = PageDraw.canvas(id);
    var css = UTF8ToString(font), said = UTF8ToString(text);
    PageDraw.draw(id, function() {
      var context = w.context;
      // Setting a font costs the browser a parse each time, a good part of
      // a floor's repaint: it is set where the paint's restore keeps it,
      // once.
      if (w.font !== css) {
        if (w.clip)
          context.restore();
        context.font = css;
        w.font = css;
        if (w.clip) {
          context.save();
          context.beginPath();
          context.rect(w.clip.left, w.clip.top, w.clip.width, w.clip.height);
          context.clip();
        }
      }
      context.setTransform(w.canvas.width / w.width, 0, 0, w.canvas.height / w.height, 0, 0);
      context.fillStyle = PageDraw.colour(colour);
      context.textBaseline = 'alphabetic';
      if (!(css in PageDraw.ascents))
        PageDraw.ascents[css] = context.measureText('').fontBoundingBoxAscent;
      context.fillText(said, x, y + PageDraw.ascents[css]);
      context.setTransform(1, 0, 0, 1, 0, 0);
    });
  },

  page_draw_pending: function() {
    PageDraw.drawPending();
  },

  page_text_width: function(text, font) {
    var css = UTF8ToString(font), said = UTF8ToString(text);
    return PageDraw.glyphWidth(css, said) || Math.ceil(PageDraw.measure(css, said));
  },
};

autoAddDeps(LibraryPageDraw, '$PageDraw');
mergeInto(LibraryManager.library, LibraryPageDraw);
