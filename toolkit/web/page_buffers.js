// The tests' pixel buffers: canvases on no window, numbered below zero, that
// the game draws into as into a window and the tests read back.

var LibraryPageBuffers = {
  $PageBuffers: {
    buffers: {},
    nextBuffer: -1,
  },

  // Black, at its own scale.
  page_make_buffer: function(width, height, scale) {
    var id = PageBuffers.nextBuffer--;
    var canvas = document.createElement('canvas');
    canvas.width = width * scale;
    canvas.height = height * scale;
    var context = canvas.getContext('2d', {willReadFrequently: true});
    context.imageSmoothingEnabled = false;
    context.fillStyle = '#000000';
    context.fillRect(0, 0, canvas.width, canvas.height);
    PageBuffers.buffers[id] = {canvas: canvas, context: context, width: width, height: height};
    return id;
  },

  page_remove_buffer: function(id) {
    delete PageBuffers.buffers[id];
  },

  // The buffer's pixels as RGBA, row after row, into rgba.
  page_read_buffer: function(id, rgba) {
    var b = PageBuffers.buffers[id];
    var pixels = b.context.getImageData(0, 0, b.canvas.width, b.canvas.height).data;
    HEAPU8.set(pixels, rgba);
  },
};

autoAddDeps(LibraryPageBuffers, '$PageBuffers');
mergeInto(LibraryManager.library, LibraryPageBuffers);
