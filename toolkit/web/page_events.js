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
    // pointer's buttons; each change is a press or a release.
    watchButtons: function(w) {
      var canvas = w.canvas;
      var update = function(event) {
        var now = event.type === 'pointerup' || event.type === 'pointercancel' ? 0 : event.buttons & 7;
        var changed = now ^ w.buttons;
        for (var bit = 1; bit <= 4; bit <<= 1) {
          if (changed & bit)
            PageEvents.queue(now & bit ? PageEvents.pressed : PageEvents.released, w.id, bit, 0);
        }
        w.buttons = now;
      };
      canvas.addEventListener('pointerdown', function(event) {
        event.preventDefault();
        PageWindows.raise(w);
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
  // which the browser holds back for 4 ms once timeouts nest.
  page_yield: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      if (!PageEvents.channel)
        PageEvents.channel = new MessageChannel();
      PageEvents.channel.port1.onmessage = function() { wakeUp(); };
      PageEvents.channel.port2.postMessage(0);
    });
  },
};

autoAddDeps(LibraryPageEvents, '$PageEvents');
mergeInto(LibraryManager.library, LibraryPageEvents);
