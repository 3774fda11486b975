// TROLLDYP's page: the keyboard, the mouse, touch and the on-screen keys, queued as events for the
// program, which takes them at its next key check or wait (page.takeInput calls deliver()).
//
// Keys: every key the program reads is taken from the browser (F1..F10, Ctrl+Y, Ctrl with the
// arrows and the keypad, Alt with letters, Tab, Backspace, ...); the browser keeps its own
// shortcuts that the program has no use for (Ctrl+R, Ctrl+W, Ctrl+T, Ctrl+N, Ctrl+L, Ctrl+Tab,
// Ctrl+PageUp/PageDown, Ctrl+Shift+..., Alt+arrows, and every shortcut with the Meta/Command key).
// F11 and Alt+Enter switch full screen; F12 and Scroll Lock are the program side's own keys.
//
// Touch: a tap is a click, a drag moves the zoom rectangle, a second tap soon after on the same
// place is a double click (it zooms), two fingers pinching apart or together turn the wheel.
'use strict';

var TrolldypInput = (function () {
  const kShift = 1, kCtrl = 2, kAlt = 4, kAltGraph = 8, kRepeat = 16;
  const kPress = 0, kMove = 1, kRelease = 2, kLeave = 3;
  const kWheelPixels = 100;          // pixels of a wheel's notch (deltaMode 0)
  const kWheelLines = 3;             // lines of a notch (deltaMode 1)
  const kDoubleTapMs = 400;
  const kDoubleTapPixels = 30;       // screen pixels between the taps of a double tap
  const kDragPixels = 8;             // a finger moved this far drags
  const kPinchStep = 1.25;           // a change of the fingers' distance by this factor is a notch

  const queue = [];
  let wake = null;                   // resolves the program's wait when an event comes
  let canvas = null;
  let wheelRest = 0;
  let onFullScreen = null;

  function push(event) {
    // A move replaces a move still waiting: the program needs only the latest place.
    const last = queue[queue.length - 1];
    if (event.type === 'pointer' && event.kind === kMove && last && last.type === 'pointer' &&
        last.kind === kMove)
      queue[queue.length - 1] = event;
    else
      queue.push(event);
    if (wake) wake();
  }

  // --- keys ------------------------------------------------------------------------------------

  function browserKeeps(e) {
    if (e.metaKey) return true;
    if (e.ctrlKey && !e.altKey) {
      if (e.shiftKey) return true;
      if (['KeyR', 'KeyW', 'KeyT', 'KeyN', 'KeyL', 'KeyQ', 'Tab', 'PageUp', 'PageDown',
           'Digit0'].includes(e.code))
        return true;
    }
    if (e.altKey && !e.ctrlKey && ['ArrowLeft', 'ArrowRight', 'Home', 'F4'].includes(e.code))
      return true;
    return false;
  }

  function keyDown(e) {
    // Keys typed into the page's own controls (the file chooser, a dialog) stay there.
    const target = e.target;
    if (target && target.closest && (target.tagName === 'INPUT' || target.closest('dialog'))) return;
    if (e.code === 'F11' || (e.code === 'Enter' && e.altKey && !e.ctrlKey)) {
      e.preventDefault();
      if (!e.repeat && onFullScreen) onFullScreen();
      return;
    }
    if (browserKeeps(e)) return;
    if (['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'OS'].includes(e.key)) return;
    e.preventDefault();
    if (e.key === 'Dead' || e.key === 'Process' || e.isComposing) return;
    let flags = 0;
    if (e.shiftKey) flags |= kShift;
    if (e.ctrlKey) flags |= kCtrl;
    if (e.altKey) flags |= kAlt;
    if (e.getModifierState && e.getModifierState('AltGraph')) flags |= kAltGraph;
    if (e.repeat) flags |= kRepeat;
    push({type: 'key', code: e.code, key: e.key, flags: flags});
  }

  // A key of the on-screen row, as if typed.
  function typeKey(code, key) { push({type: 'key', code: code, key: key, flags: 0}); }

  // --- the mouse -------------------------------------------------------------------------------

  // The frame pixel under a point of the page.
  function framePixel(clientX, clientY) {
    const r = canvas.getBoundingClientRect();
    return {
      x: Math.floor((clientX - r.left) * canvas.width / Math.max(1, r.width)),
      y: Math.floor((clientY - r.top) * canvas.height / Math.max(1, r.height)),
    };
  }

  function pointer(kind, clientX, clientY, button, clicks) {
    const p = framePixel(clientX, clientY);
    push({type: 'pointer', kind: kind, x: p.x, y: p.y, button: button, clicks: clicks});
  }

  let mouseHeld = false;
  function mouseDown(e) {
    e.preventDefault();
    canvas.focus();
    if (e.button === 0) mouseHeld = true;
    pointer(kPress, e.clientX, e.clientY, e.button, Math.max(1, e.detail));
  }
  function mouseMove(e) { pointer(kMove, e.clientX, e.clientY, mouseHeld ? 1 : 0, 0); }
  function mouseUp(e) {
    if (e.button === 0) mouseHeld = false;
    pointer(kRelease, e.clientX, e.clientY, e.button, 0);
  }
  function mouseLeave() { if (!mouseHeld) push({type: 'pointer', kind: kLeave, x: 0, y: 0, button: 0, clicks: 0}); }

  function wheel(e) {
    e.preventDefault();
    const pixels = e.deltaMode === 1 ? e.deltaY * kWheelPixels / kWheelLines :
                   e.deltaMode === 2 ? e.deltaY * kWheelPixels : e.deltaY;
    wheelRest += pixels;
    const notches = Math.trunc(wheelRest / kWheelPixels);
    if (notches === 0) return;
    wheelRest -= notches * kWheelPixels;
    // Scrolling up (a negative delta) turns the wheel away from the user: a smaller rectangle.
    push({type: 'wheel', notches: -notches});
  }

  // --- touch -----------------------------------------------------------------------------------

  const touch = {
    start: null,        // the first finger's start {x, y, time}
    dragging: false,
    pinchBase: 0,       // the fingers' distance at the last notch
    lastTap: null,      // {x, y, time} of the last tap
  };

  function distance(a, b) { return Math.hypot(a.clientX - b.clientX, a.clientY - b.clientY); }

  function touchStart(e) {
    e.preventDefault();
    if (e.touches.length === 2) {
      // A second finger: the drag (if any) ends, the pinch begins.
      if (touch.start) pointer(kRelease, touch.start.x, touch.start.y, 0, 0);
      touch.start = null;
      touch.pinchBase = distance(e.touches[0], e.touches[1]);
      return;
    }
    if (e.touches.length !== 1) return;
    const t = e.touches[0];
    const now = performance.now();
    const last = touch.lastTap;
    const twice = last && now - last.time <= kDoubleTapMs &&
                  Math.hypot(t.clientX - last.x, t.clientY - last.y) <= kDoubleTapPixels;
    touch.start = {x: t.clientX, y: t.clientY, time: now};
    touch.dragging = false;
    pointer(kPress, t.clientX, t.clientY, 0, twice ? 2 : 1);
    touch.lastTap = twice ? null : {x: t.clientX, y: t.clientY, time: now};
  }

  function touchMove(e) {
    e.preventDefault();
    if (e.touches.length === 2 && touch.pinchBase > 0) {
      const d = distance(e.touches[0], e.touches[1]);
      let notches = 0;
      while (d >= touch.pinchBase * Math.pow(kPinchStep, notches + 1)) ++notches;
      while (d <= touch.pinchBase / Math.pow(kPinchStep, -notches + 1)) --notches;
      if (notches !== 0) {
        touch.pinchBase *= Math.pow(kPinchStep, notches);
        // Fingers apart: a closer look, as the wheel turned away from the user.
        push({type: 'wheel', notches: notches});
      }
      return;
    }
    if (e.touches.length !== 1 || !touch.start) return;
    const t = e.touches[0];
    if (!touch.dragging && Math.hypot(t.clientX - touch.start.x, t.clientY - touch.start.y) < kDragPixels)
      return;
    touch.dragging = true;
    touch.lastTap = null;
    pointer(kMove, t.clientX, t.clientY, 1, 0);
  }

  function touchEnd(e) {
    e.preventDefault();
    if (e.touches.length === 0) {
      if (touch.start) pointer(kRelease, touch.start.x, touch.start.y, 0, 0);
      touch.start = null;
      touch.pinchBase = 0;
    }
  }

  // --- handing over ----------------------------------------------------------------------------

  // Calls the program's handler of each waiting event (page.takeInput).
  function deliver(module) {
    while (queue.length > 0) {
      const event = queue.shift();
      switch (event.type) {
        case 'key': {
          const code = module.allocateUTF8(event.code);
          const key = module.allocateUTF8(event.key);
          module._trolldyp_key_down(code, key, event.flags);
          module._free(code);
          module._free(key);
          break;
        }
        case 'pointer':
          module._trolldyp_pointer(event.kind, event.x, event.y, event.button, event.clicks);
          break;
        case 'wheel': module._trolldyp_wheel(event.notches); break;
        case 'scrollLock': module._trolldyp_scroll_lock(); break;
        case 'screenshot': module._trolldyp_screenshot(); break;
      }
    }
  }

  // A promise that the next event (or `ms` milliseconds) fulfils.
  function waitForInput(ms) {
    if (queue.length > 0) return Promise.resolve();
    return new Promise(function (resolve) {
      const timer = setTimeout(function () { wake = null; resolve(); }, ms);
      wake = function () { clearTimeout(timer); wake = null; resolve(); };
    });
  }

  function attach(screen, fullScreen) {
    canvas = screen;
    onFullScreen = fullScreen;
    document.addEventListener('keydown', keyDown);
    canvas.addEventListener('mousedown', mouseDown);
    window.addEventListener('mousemove', function (e) {
      if (mouseHeld || e.target === canvas) mouseMove(e);
    });
    window.addEventListener('mouseup', function (e) { if (mouseHeld) mouseUp(e); });
    canvas.addEventListener('mouseleave', mouseLeave);
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    canvas.addEventListener('wheel', wheel, {passive: false});
    canvas.addEventListener('touchstart', touchStart, {passive: false});
    canvas.addEventListener('touchmove', touchMove, {passive: false});
    canvas.addEventListener('touchend', touchEnd, {passive: false});
    canvas.addEventListener('touchcancel', touchEnd, {passive: false});
    for (const button of document.querySelectorAll('#keys button[data-key]')) {
      button.addEventListener('mousedown', function (e) { e.preventDefault(); });
      button.addEventListener('click', function () {
        typeKey(button.dataset.code, button.dataset.key);
      });
    }
  }

  return {
    attach: attach,
    deliver: deliver,
    waitForInput: waitForInput,
    typeKey: typeKey,
    toggleScrollLock: function () { push({type: 'scrollLock'}); },
    screenshot: function () { push({type: 'screenshot'}); },
  };
})();
