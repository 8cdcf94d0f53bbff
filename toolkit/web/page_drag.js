// Dragging a window by its caption bar, as a desktop's window manager does;
// the game hears of each move.

var LibraryPageDrag = {
  $PageDrag__deps: ['$PageWindows', '$PageEvents'],
  $PageDrag: {
    watchCaption: function(w) {
      var bar = w.caption, start = null;
      bar.addEventListener('pointerdown', function(event) {
        PageWindows.raise(w);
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
        PageWindows.place(w, left, top);
        PageEvents.queue(PageEvents.moved, w.id, left, top);
      });
      var stop = function() { start = null; };
      bar.addEventListener('pointerup', stop);
      bar.addEventListener('pointercancel', stop);
    },
  },
};

autoAddDeps(LibraryPageDrag, '$PageDrag');
mergeInto(LibraryManager.library, LibraryPageDrag);
