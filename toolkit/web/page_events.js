// The page's queue of what the player did, in the order the game hears it:
// presses and releases in a window's client area, close boxes, moves, and a
// change of the pixel ratio. The game takes them when it processes events.

var LibraryPageEvents = {
  $PageEvents__deps: ['$PageWindows', '$PageDraw'],
  $PageEvents: {
    // The kinds as web_backend.cpp reads them.
    pressed: 1,
    released: 2,
    closeAsked: 3,
    moved: 4,
    ratioChanged: 5,
    events: [],
    channel: null,

    queue: function(kind, id, a, b) {
      // Only the last place of a drag matters.
      var last = PageEvents.events[PageEvents.events.length - 1];
      if (kind === PageEvents.moved && last && last[0] === kind && last[1] === id) {
        last[2] = a;
        last[3] = b;
        return;
      }
      PageEvents.events.push([kind, id, a, b]);
    },

    // A removed window's events go with it.
    forget: function(id) {
      PageEvents.events = PageEvents.events.filter(function(event) { return event[1] !== id; });
    },

    // The buttons held in the client area come and go as bits of the
    // pointers' buttons (a finger or a pen touching is the primary one);
    // each change of what all of them hold together is a press or a
    // release, and a held Space is the primary button too.
    held: function(w) {
      var buttons = w.keyHeld ? 1 : 0;
      for (var pointer in w.pointers)
        buttons |= w.pointers[pointer];
      return buttons;
    },

    update: function(w) {
      var now = PageEvents.held(w);
      var changed = now ^ w.buttons;
      for (var bit = 1; bit <= 4; bit <<= 1) {
        if (changed & bit)
          PageEvents.queue(now & bit ? PageEvents.pressed : PageEvents.released, w.id, bit, 0);
      }
      w.buttons = now;
    },

    watchButtons: function(w) {
      var canvas = w.canvas;
      w.pointers = {};
      var update = function(event) {
        if (event.type === 'pointerup' || event.type === 'pointercancel')
          delete w.pointers[event.pointerId];
        else
          w.pointers[event.pointerId] = event.buttons & 7;
        PageEvents.update(w);
      };
      canvas.addEventListener('pointerdown', function(event) {
        event.preventDefault();
        PageWindows.raise(w);
        if (w.frame.tabIndex >= 0)
          w.frame.focus({preventScroll: true});
        canvas.setPointerCapture(event.pointerId);
        update(event);
      });
      canvas.addEventListener('pointermove', function(event) {
        if (event.pointerId in w.pointers && w.pointers[event.pointerId] !== (event.buttons & 7))
          update(event);
      });
      canvas.addEventListener('pointerup', update);
      canvas.addEventListener('pointercancel', update);
      canvas.addEventListener('lostpointercapture', function(event) {
        if (event.pointerId in w.pointers)
          update({type: 'pointerup', pointerId: event.pointerId});
      });
      canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
    },

    // Space held while the window has the focus, for a player who cannot
    // hold a mouse button; the key's repeats change nothing.
    watchKeys: function(w) {
      var frame = w.frame;
      frame.addEventListener('keydown', function(event) {
        if (event.key !== ' ' || event.target !== w.keys)
          return;
        event.preventDefault();
        if (!w.keyHeld) {
          w.keyHeld = true;
          PageEvents.update(w);
        }
      });
      var release = function(event) {
        if (!w.keyHeld || event.type === 'keyup' && event.key !== ' ')
          return;
        w.keyHeld = false;
        PageEvents.update(w);
      };
      frame.addEventListener('keyup', release);
      frame.addEventListener('focusout', release);
    },
  },

  page_next_event: function(event) {
    PageDraw.checkRatio();
    var next = PageEvents.events.shift();
    if (!next)
      return 0;
    for (var i = 0; i < 4; ++i)
      HEAP32[(event >> 2) + i] = next[i];
    return 1;
  },

  // A message through a channel comes back at once, unlike a timeout of 0,
  // which the browser holds back for 4 ms once timeouts nest. What the game
  // drew waits for its next wait: drawn before this short turn, the browser
  // would often render it in the turn and hold the game's next steps and its
  // wait behind the frame. A game that goes on without waiting has it drawn
  // after its second turn.
  page_yield: function() {
    if (PageDraw.soon)
      PageDraw.drawPending();
    else if (PageDraw.pending.length)
      ++PageDraw.turns;
    return Asyncify.handleSleep(function(wakeUp) {
      if (!PageEvents.channel)
        PageEvents.channel = new MessageChannel();
      PageEvents.channel.port1.onmessage = function() {
        if (PageDraw.turns >= 2)
          PageDraw.drawPending();
        wakeUp();
      };
      PageEvents.channel.port2.postMessage(0);
    });
  },

  // The wait begins before the drawing, which the browser then renders while
  // the game waits, as a desktop's display server draws while its program
  // sleeps.
  page_sleep: function(milliseconds) {
    return Asyncify.handleSleep(function(wakeUp) {
      setTimeout(wakeUp, milliseconds);
      PageDraw.drawPending();
    });
  },
};

autoAddDeps(LibraryPageEvents, '$PageEvents');
mergeInto(LibraryManager.library, LibraryPageEvents);
