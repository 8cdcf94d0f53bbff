// Dragging a window by its caption bar, with the mouse, a pen or a finger,
// as a desktop's window manager does: never out of reach, and the game
// hears of each move.

var LibraryPageDrag = {
  $PageDrag__deps: ['$PageWindows', '$PageEvents'],
  $PageDrag: {
    watchCaption: function(w) {
      var bar = w.caption, start = null;
      bar.addEventListener('pointerdown', function(event) {
        PageWindows.raise(w);
        if (event.button !== 0 || event.target !== bar && event.target.tagName === 'BUTTON')
          return;
        event.preventDefault();
        start = {x: event.clientX, y: event.clientY, left: w.left, top: w.top, pointer: event.pointerId};
        bar.setPointerCapture(event.pointerId);
      });
      bar.addEventListener('pointermove', function(event) {
        if (!start || event.pointerId !== start.pointer)
          return;
        // The page's pixels are the screen's scaled down on a small page.
        var zoom = PageWindows.zoom;
        var at = PageWindows.inReach(w, Math.round(start.left + (event.clientX - start.x) / zoom),
                                     Math.round(start.top + (event.clientY - start.y) / zoom));
        if (at.left === w.left && at.top === w.top)
          return;
        PageWindows.place(w, at.left, at.top);
        PageEvents.queue(PageEvents.moved, w.id, at.left, at.top);
      });
      var stop = function(event) {
        if (start && event.pointerId === start.pointer)
          start = null;
      };
      bar.addEventListener('pointerup', stop);
      bar.addEventListener('pointercancel', stop);
    },
  },
};

autoAddDeps(LibraryPageDrag, '$PageDrag');
mergeInto(LibraryManager.library, LibraryPageDrag);
