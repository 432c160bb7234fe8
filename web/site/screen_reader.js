// The page for assistive technology, beside the picture: the console's
// rows as text (visually hidden, in reading order) and a live region that
// announces what changed in words. Both come from the console's cells and
// colours (zel_read_screen in zelplay.wasm): page.js asks after each
// drawing; a drawing that changed no cell (a flip of the blink phase)
// touches nothing here.
//
// And the way out of the game for the keyboard: the game takes every key
// while it has the focus, Tab too, so Ctrl+M moves the focus to the page's
// own buttons and, pressed there, back to the game; the game never sees
// it.
"use strict";

window.zelScreenReader = (function () {
  const kRows = 25;
  const kKept = 50; // announcements kept in the log for reading back
  const canvas = document.getElementById("screen");
  const rowsBox = document.getElementById("screen-text");
  const log = document.getElementById("announcements");
  const rows = [];
  for (let r = 0; r < kRows; ++r) {
    const p = document.createElement("p");
    p.hidden = true;
    rowsBox.appendChild(p);
    rows.push(p);
  }

  function showRows(text) {
    const lines = text.split("\n");
    for (let r = 0; r < kRows; ++r) {
      const line = lines[r] || "";
      if (rows[r].textContent !== line) rows[r].textContent = line;
      rows[r].hidden = line === "";
    }
  }

  // Each announcement is a line of its own in the log: a line that says
  // the same as the one before (a second "5" typed) is still read.
  function say(text) {
    const line = document.createElement("p");
    line.textContent = text;
    log.appendChild(line);
    while (log.childElementCount > kKept) log.firstElementChild.remove();
  }

  function read(session) {
    const info = Module._zel_read_screen(session) >> 2;
    if (HEAP32[info] === 0) return;
    showRows(UTF8ToString(HEAP32[info + 1]));
    const words = UTF8ToString(HEAP32[info + 2]);
    if (words) say(words);
  }

  // --- The keyboard's way between the game and the page's buttons ------

  function isFocusKey(e) {
    return e.code === "KeyM" && e.ctrlKey && !e.altKey && !e.metaKey && !e.shiftKey;
  }

  function firstButton() {
    const shown = (b) => !b.hidden && b.offsetParent !== null;
    return Array.from(document.querySelectorAll("#tools button, #keypad button")).find(shown) || null;
  }

  // Before the page's own handler (page.js), which would give the key to
  // the game.
  window.addEventListener(
    "keydown",
    (e) => {
      if (!isFocusKey(e) || !document.getElementById("start").hidden) return;
      e.preventDefault();
      e.stopImmediatePropagation();
      if (e.repeat) return;
      const a = document.activeElement;
      const inGame = a === null || a === document.body || a === canvas;
      const button = inGame ? firstButton() : null;
      if (button) button.focus();
      else canvas.focus();
    },
    true,
  );

  return { read, say };
})();
