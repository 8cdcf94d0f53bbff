// The game's message boxes: index.html's <dialog id="box">, shown modal,
// the keys within it, and the button that answered it.

var LibraryPageBox = {
  $PageBox__deps: ['$PageWindows'],
  $PageBox: {
    box: null,
    answer: 0,
    watching: null,

    // The focus stays among the box's buttons: Tab and Shift+Tab go round
    // them, and Enter or Space answers with the one that has it.
    behind: function(hidden) {
      ['screen', 'how-to'].forEach(function(name) {
        var element = document.getElementById(name);
        if (element && hidden)
          element.setAttribute('aria-hidden', 'true');
        else if (element)
          element.removeAttribute('aria-hidden');
      });
    },

    watchKeys: function(box) {
      if (PageBox.watching === box)
        return;
      PageBox.watching = box;
      var buttons = function() {
        return Array.prototype.filter.call(box.querySelectorAll('button'), function(button) { return !button.hidden; });
      };
      box.addEventListener('keydown', function(event) {
        if (event.key !== 'Tab')
          return;
        event.preventDefault();
        var all = buttons(), at = all.indexOf(document.activeElement);
        var next = at < 0 ? 0 : (at + (event.shiftKey ? all.length - 1 : 1)) % all.length;
        if (all.length)
          all[next].focus();
      });
      // The rest of the page is out of a screen reader's reach while the box
      // is open (the canvases' words too); when it goes, the focus goes to a
      // window, never to the page.
      box.addEventListener('close', function() {
        if (box.open)
          return;
        PageBox.behind(false);
        var at = document.activeElement;
        if (!at || !at.closest || !at.closest('#screen .window'))
          PageWindows.focusNext(null);
      });
      box.addEventListener('focusout', function(event) {
        var all = buttons();
        if (box.open && all.length && !box.contains(event.relatedTarget))
          setTimeout(function() {
            if (box.open && !box.contains(document.activeElement))
              all[0].focus();
          }, 0);
      });
    },
  },

  // Escape is Cancel where there is one and OK where there is not.
  page_box_open: function(title, text, information, withCancel) {
    var box = document.getElementById('box');
    box.querySelector('.box-title').textContent = UTF8ToString(title);
    box.querySelector('.box-text').textContent = UTF8ToString(text).replace(/\r\n/g, '\n');
    box.querySelector('.box-icon').hidden = !information;
    var ok = box.querySelector('.box-ok'), cancel = box.querySelector('.box-cancel');
    cancel.hidden = !withCancel;
    PageBox.answer = 0;
    ok.onclick = function() { PageBox.answer = 1; };
    cancel.onclick = function() { PageBox.answer = 2; };
    box.oncancel = function(event) {
      event.preventDefault();
      PageBox.answer = withCancel ? 2 : 1;
    };
    // The browser may close the box itself (a second Escape in a row): that
    // is Escape's answer too. The close of the box before comes late, when
    // this one may be open already, and is no answer to it.
    box.onclose = function() {
      if (!box.open && !PageBox.answer)
        PageBox.answer = withCancel ? 2 : 1;
    };
    PageBox.box = box;
    PageBox.watchKeys(box);
    PageBox.behind(true);
    box.showModal();
    ok.focus();
  },

  page_box_answer: function() {
    return PageBox.answer;
  },

  page_box_close: function() {
    if (PageBox.box && PageBox.box.open)
      PageBox.box.close();
    PageBox.box = null;
  },
};

autoAddDeps(LibraryPageBox, '$PageBox');
mergeInto(LibraryManager.library, LibraryPageBox);
