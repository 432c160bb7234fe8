// The on-screen keys: buttons that enter the game as the keyboard's keys
// do (page.js hands each press to the same entry point as a key down,
// with the `code` and `key` a keyboard gives), and when they show.
//
// - Shown from the start where the primary pointer is coarse (a touch
//   screen), or on the first touch; hidden when a key of a keyboard is
//   typed. The toggle, shown once the keys have been, brings them back
//   (and then typing leaves them).
// - On a Chromebook, whose top row may stay the browser's, Help, Menu and
//   Slate stay in a slim row while the keypad is hidden.
// - Quit (data-confirm) acts on a second press within a few seconds: the
//   first asks "Quit? Tap again" (a thumb that slipped ends nothing). The
//   keyboard's Esc still ends the game at once.
"use strict";

window.zelKeypad = (function () {
  const pad = document.getElementById("keypad");
  const toggle = document.getElementById("keys-toggle");
  const buttons = Array.from(pad.querySelectorAll("button"));
  const chromebook = /\bCrOS\b/.test(navigator.userAgent);
  let shown = window.matchMedia("(pointer: coarse)").matches;
  let chosen = false; // the pupil chose with the toggle: typing leaves the keys
  let enter = () => {};
  let changed = () => {};
  const kConfirmMs = 4000;

  function mode() {
    if (shown) return "full";
    return chromebook ? "slim" : "none";
  }

  function show(on) {
    if (on === shown) return;
    shown = on;
    update();
    changed();
  }

  function update() {
    const m = mode();
    pad.hidden = m === "none";
    pad.classList.toggle("slim", m === "slim");
    if (shown || chromebook) toggle.hidden = false;
    toggle.setAttribute("aria-pressed", shown ? "true" : "false");
  }

  function release(b) {
    b.classList.remove("pressed");
  }

  // A key that asks first: true when this press is the one that acts.
  function confirmed(b) {
    if (!("confirm" in b.dataset)) return true;
    if (b.classList.contains("armed")) {
      disarm(b);
      return true;
    }
    b.classList.add("armed");
    b.dataset.label = b.innerHTML;
    b.innerHTML = "Quit? <kbd>Tap again</kbd>";
    if (window.zelScreenReader) zelScreenReader.say("Quit? Press again to end the game.");
    b.disarmTimer = setTimeout(() => disarm(b), kConfirmMs);
    return false;
  }
  function disarm(b) {
    if (!b.classList.contains("armed")) return;
    clearTimeout(b.disarmTimer);
    b.classList.remove("armed");
    b.innerHTML = b.dataset.label;
  }

  for (const b of buttons) {
    const code = b.dataset.code;
    const key = b.dataset.key !== undefined ? b.dataset.key : code === "Escape" ? "Escape" : code;
    // A press by touch or pointer: entered at once, and the focus stays
    // with the game (the default action, which would move it, is
    // prevented).
    b.addEventListener("pointerdown", (e) => {
      if (e.button !== 0) return;
      e.preventDefault();
      b.classList.add("pressed");
      try {
        b.setPointerCapture(e.pointerId);
      } catch (err) {
        // a pointer the page cannot capture: released on pointerup anyway
      }
      for (const other of buttons) if (other !== b) disarm(other);
      if (confirmed(b)) enter(code, key, true);
    });
    b.addEventListener("pointerup", () => release(b));
    b.addEventListener("pointercancel", () => release(b));
    b.addEventListener("lostpointercapture", () => release(b));
    // A press from the keyboard (Tab to the button, then Enter or Space)
    // or from assistive technology: a click that no pointer made.
    b.addEventListener("click", (e) => {
      if (e.detail !== 0) return;
      for (const other of buttons) if (other !== b) disarm(other);
      if (confirmed(b)) enter(code, key, false);
    });
  }
  // No long-press menu on the keys or the picture.
  pad.addEventListener("contextmenu", (e) => e.preventDefault());
  document.getElementById("screen").addEventListener("contextmenu", (e) => e.preventDefault());

  toggle.addEventListener("pointerdown", (e) => e.preventDefault());
  toggle.addEventListener("click", () => {
    chosen = true;
    show(!shown);
  });

  // The first touch anywhere shows the keys.
  document.addEventListener(
    "pointerdown",
    (e) => {
      if (e.pointerType === "touch" && !chosen) show(true);
    },
    true,
  );

  update();
  return {
    mode,
    landscape(on) {
      pad.classList.toggle("landscape", on);
    },
    // page.js's entry point for a key, and what to do when the keys show
    // or hide.
    attach(enterKey, layoutChanged) {
      enter = enterKey;
      changed = layoutChanged;
    },
    // A key of a keyboard was typed.
    keyTyped() {
      if (!chosen) show(false);
    },
    element: pad,
  };
})();
