// The page around the console: the start screen, the canvas the picture is
// drawn on, the keys, the loudspeaker on the Web Audio clock, and the end
// of a session. The console and the programs are in zelplay.wasm; this is
// what they call (Module.zel) and what calls them.
"use strict";

(function () {
  const kWidth = 640; // the picture in pixels: 40 x 25 cells of 16 x 16
  const kHeight = 400;
  const kBlinkHalfMs = 1000 / 1.875 / 2; // blinking text and the cursor
  const kTimerHz = 1193182; // the speaker's timer clock
  const kLevel = 0.2; // the square wave's peak (the oscillator's is 1)
  const kFadeS = 0.001; // fade in and out of every tone, so nothing clicks
  const kLeadS = 0.04; // sound plays this long after the player starts it
  const kBellDivisor = 1491; // 800 Hz
  const kBellS = 0.1;
  const kFlashMs = 120; // the bell's flash where no sound plays
  const kQuietS = 1; // silence after which the audio clock is stopped

  const canvas = document.getElementById("screen");
  const startScreen = document.getElementById("start");
  const problemScreen = document.getElementById("problem");
  const problemText = document.getElementById("problem-text");
  const problemHint = document.getElementById("problem-hint");
  const reloadButton = document.getElementById("reload");
  const loadingScreen = document.getElementById("loading");
  const loadingProgress = document.getElementById("loading-progress");
  const endScreen = document.getElementById("ended");
  const againButton = document.getElementById("again");
  const fullButton = document.getElementById("fullscreen");
  const tools = document.getElementById("tools");
  const view = canvas.getContext("2d", { alpha: false });
  // The picture at its own size; copied to the canvas by a whole factor
  // across and down (nearest), and the canvas scaled to the page's 4:3
  // box by the browser (linear): sharp at any size.
  const picture = document.createElement("canvas");
  picture.width = kWidth;
  picture.height = kHeight;
  const pictureContext = picture.getContext("2d", { alpha: false });
  let scaleX = 1;
  let scaleY = 1;

  let ready = false; // the program is loaded
  let wanted = false; // the pupil asked to start
  let session = 0; // the running session's handle, 0 when none
  let keyText = 0;
  let paintPending = false;
  let blinkTimer = null;
  let keyWaiter = null;
  let sleepWaker = null; // ends the program's sleep early
  let audio = null;

  const probe = {
    // For the page's tests: what the console shows and what it did.
    started: false,
    ended: false,
    sessions: 0,
    firstPictureMs: null,
    startMs: null,
    paints: 0,
    sounds: [], // [atMs, divisor], the latest ones
    scheduled: [], // [performance.now(), divisor] as put on the audio clock
    bells: 0,
    audio: "none",
    error: null,
    problem: null, // the message shown when the game cannot run
    cell(row, col) {
      return session ? Module._zel_cell(session, row, col) : 0;
    },
    // The visible page's row (0-based) as text; codes outside printable
    // ASCII as "\u00b7".
    row(row) {
      let s = "";
      for (let c = 0; c < 40; ++c) {
        const ch = this.cell(row, c) & 255;
        s += ch >= 32 && ch < 127 ? String.fromCharCode(ch) : "\u00b7";
      }
      return s;
    },
    screen() {
      const rows = [];
      for (let r = 0; r < 25; ++r) rows.push(this.row(r));
      return rows;
    },
    cursor() {
      const v = session ? Module._zel_cursor(session) : 0;
      return { shown: (v >> 16) !== 0, row: (v >> 8) & 255, col: v & 255 };
    },
    scale() {
      return { x: scaleX, y: scaleY };
    },
    // The console memory's bytes up to the loudspeaker's (see
    // zel_console_state).
    consoleState() {
      if (!session) return null;
      const at = Module._zel_console_state(session);
      return Array.from(HEAPU8.subarray(at, at + Module._zel_console_state_size(session)));
    },
    // The hand-off file's bytes in the page's file system (null: none).
    handOff() {
      try {
        return Array.from(FS.readFile("/home/web_user/Zelplay.DAT"));
      } catch (e) {
        return null;
      }
    },
  };
  window.zelplay = probe;

  // --- The picture -------------------------------------------------------

  function blinkOn() {
    return Math.floor(performance.now() / kBlinkHalfMs) % 2 === 0;
  }

  function requestPaint() {
    if (paintPending) return;
    paintPending = true;
    requestAnimationFrame(paint);
  }

  function copyToView(x, y, w, h) {
    view.imageSmoothingEnabled = false;
    view.drawImage(picture, x, y, w, h, x * scaleX, y * scaleY, w * scaleX, h * scaleY);
  }

  function paint() {
    paintPending = false;
    if (!session) return;
    const info = Module._zel_paint(session, blinkOn() ? 1 : 0, 0) >> 2;
    const [x, y, w, h, border, blinks, rgba] = HEAP32.subarray(info, info + 7);
    if (w > 0) {
      const pixels = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, kWidth * kHeight * 4), kWidth, kHeight);
      pictureContext.putImageData(pixels, 0, 0, x, y, w, h);
      copyToView(x, y, w, h);
      probe.paints++;
      if (probe.firstPictureMs === null) {
        probe.firstPictureMs = performance.now();
        window.dispatchEvent(new Event("zelplay-picture"));
      }
      zelScreenReader.read(session);
    }
    const rgb = "#" + (border & 0xffffff).toString(16).padStart(6, "0");
    if (document.body.style.backgroundColor !== rgb) document.body.style.backgroundColor = rgb;
    // Blinking text and the cursor: drawn again (only their cells) at the
    // next flip of the blink phase.
    if (blinks && blinkTimer === null) {
      const now = performance.now();
      const flip = (Math.floor(now / kBlinkHalfMs) + 1) * kBlinkHalfMs;
      blinkTimer = setTimeout(() => {
        blinkTimer = null;
        requestPaint();
      }, flip - now + 1);
    }
  }

  // Where the picture goes: the largest 4:3 box that fits the page beside
  // the on-screen keys (below them in portrait, to their right in
  // landscape), or the whole page's when they are hidden.
  const kPadRoom = { full: [296, 300], slim: [100, 170] }; // [below, beside], CSS pixels
  const kToolsRoom = 52; // the page's own buttons above the keys
  function layout() {
    const W = window.innerWidth;
    const H = window.innerHeight;
    const m = zelKeypad.mode();
    const pad = zelKeypad.element;
    const place = (e, x, y, w, h) => {
      e.style.left = x + "px";
      e.style.top = y + "px";
      e.style.width = w + "px";
      e.style.height = h + "px";
    };
    const box = (maxW, maxH) => {
      const w = Math.max(4, Math.floor(Math.min(maxW, (maxH * 4) / 3)));
      return [w, Math.max(1, Math.floor((w * 3) / 4))];
    };
    tools.style.left = "";
    tools.style.top = "";
    if (m === "none") {
      // Below the page's own buttons where they would cover the picture.
      let [w, h] = box(W, H);
      if ((W - w) / 2 >= tools.offsetWidth + 8) return [Math.floor((W - w) / 2), Math.floor((H - h) / 2), w, h];
      [w, h] = box(W, H - kToolsRoom);
      return [Math.floor((W - w) / 2), kToolsRoom + Math.floor((H - kToolsRoom - h) / 2), w, h];
    }
    const portrait = H >= W;
    zelKeypad.landscape(!portrait);
    pad.style.paddingTop = kToolsRoom + "px";
    if (portrait) {
      const [w, h] = box(W, H - kPadRoom[m][0]);
      place(pad, 0, h, W, H - h);
      tools.style.top = h + 4 + "px";
      return [Math.floor((W - w) / 2), 0, w, h];
    }
    const [w, h] = box(W - kPadRoom[m][1], H);
    place(pad, w, 0, W - w, H);
    tools.style.top = "4px";
    return [0, Math.floor((H - h) / 2), w, h];
  }

  function fit() {
    const [x, y, w, h] = layout();
    document.body.classList.add("placed");
    canvas.style.left = x + "px";
    canvas.style.top = y + "px";
    canvas.style.width = w + "px";
    canvas.style.height = h + "px";
    const dpr = window.devicePixelRatio || 1;
    // A whole factor at least as large as the box in device pixels, so
    // that the browser's linear filter only shrinks: each edge blends
    // over one pixel at most.
    const sx = Math.max(1, Math.ceil((w * dpr) / kWidth - 0.01));
    const sy = Math.max(1, Math.ceil((h * dpr) / kHeight - 0.01));
    if (sx !== scaleX || sy !== scaleY || canvas.width !== kWidth * sx) {
      scaleX = sx;
      scaleY = sy;
      canvas.width = kWidth * sx;
      canvas.height = kHeight * sy;
      copyToView(0, 0, kWidth, kHeight);
    }
  }
  // Resizes, rotation, full screen and a change of the device pixel ratio
  // (a zoom, a move to another screen) lay the page out again at once.
  window.addEventListener("resize", fit);
  window.addEventListener("orientationchange", fit);
  document.addEventListener("fullscreenchange", fit);
  function watchPixelRatio() {
    const q = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    q.addEventListener("change", () => {
      fit();
      watchPixelRatio();
    }, { once: true });
  }
  watchPixelRatio();
  fit();

  fullButton.addEventListener("click", () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(() => {});
    canvas.focus();
  });

  // --- Sound -------------------------------------------------------------

  function startAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      const ctx = new Context({ latencyHint: "interactive" });
      const voice = (type) => {
        const osc = ctx.createOscillator();
        const gain = ctx.createGain();
        osc.type = type;
        gain.gain.value = 0;
        osc.connect(gain).connect(ctx.destination);
        osc.start();
        return { osc, gain, level: 0 };
      };
      audio = {
        ctx,
        speaker: voice("square"),
        bell: voice("square"),
        offset: null,
        last: 0, // the speaker's last change, audio clock
        quietFrom: 0, // both voices silent from here
        allowed: false, // the browser let it run
        waiting: [],
        resuming: null,
        sleepTimer: null,
      };
      audio.bell.osc.frequency.value = kTimerHz / kBellDivisor;
      probe.audio = ctx.state;
      ctx.onstatechange = () => (probe.audio = ctx.state);
      wakeAudio(() => {});
    } catch (e) {
      audio = null;
    }
  }

  function audible() {
    return audio !== null && audio.allowed;
  }

  // The audio clock runs only while there is something to play: a second
  // after the last sound it is stopped (a running context costs processor
  // time even when silent) and the next sound starts it again, late by
  // the time the browser takes to start it.
  function wakeAudio(play) {
    if (audio.ctx.state === "running" && !audio.resuming) {
      audio.allowed = true;
      play();
      sleepAudioLater();
      return;
    }
    audio.waiting.push(play);
    if (audio.resuming) return;
    audio.resuming = audio.ctx
      .resume()
      .then(() => {
        audio.allowed = true;
        audio.resuming = null;
        audio.offset = null; // the audio clock stood still meanwhile
        const waiting = audio.waiting;
        audio.waiting = [];
        waiting.forEach((f) => f());
        sleepAudioLater();
      })
      .catch(() => (audio.resuming = null));
  }

  function sleepAudioLater() {
    if (audio.sleepTimer !== null) clearTimeout(audio.sleepTimer);
    const quietIn = Math.max(0, Math.max(audio.last, audio.quietFrom) - audio.ctx.currentTime) + kQuietS;
    audio.sleepTimer = setTimeout(() => {
      audio.sleepTimer = null;
      const quiet = audio.speaker.level === 0 && audio.ctx.currentTime >= Math.max(audio.last, audio.quietFrom);
      if (quiet && !audio.resuming && audio.waiting.length === 0) audio.ctx.suspend().catch(() => {});
      else sleepAudioLater();
    }, quietIn * 1000);
  }

  // The audio clock's time for a time of the performance clock. The audio
  // clock moves in steps of one rendering quantum, so the offset between
  // the two is its largest recent value.
  function audioTime(atMs) {
    const now = performance.now();
    const off = audio.ctx.currentTime - now / 1000;
    audio.offset = audio.offset === null ? off : Math.max(off, audio.offset - 0.0005);
    const t = atMs / 1000 + audio.offset + kLeadS;
    return Math.max(t, audio.ctx.currentTime + 0.005, audio.last);
  }

  function setLevel(voice, level, t) {
    voice.gain.gain.setValueAtTime(voice.level, t);
    voice.gain.gain.linearRampToValueAtTime(level, t + kFadeS);
    voice.level = level;
  }

  // The speaker sounds the divisor (0: silent) from audio time t.
  function sound(t, divisor) {
    const hz = divisor === 0 ? 0 : kTimerHz / divisor;
    const v = audio.speaker;
    if (hz === 0 || hz >= audio.ctx.sampleRate / 2) {
      setLevel(v, 0, t);
    } else {
      v.osc.frequency.setValueAtTime(hz, t);
      setLevel(v, kLevel, t);
    }
    audio.last = t + kFadeS;
    probe.scheduled.push([performance.now(), divisor]);
    if (probe.scheduled.length > 400) probe.scheduled.splice(0, 200);
  }

  // Late changes of the speaker: only the last of a run of them sounds,
  // from now (once the program has handed over all it had).
  let lateDivisor = null;
  function soundNow(divisor) {
    if (lateDivisor === null)
      setTimeout(() => {
        const d = lateDivisor;
        lateDivisor = null;
        if (audible() && !document.hidden) wakeAudio(() => sound(audioTime(performance.now()), d));
      }, 0);
    lateDivisor = divisor;
  }

  // A hidden page falls silent at once; shown again, the program is woken
  // so that its player hands over where the sound is now.
  let shownAtMs = -Infinity;
  let speakerDivisor = 0; // the divisor the program's player last handed over
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) {
      if (audio !== null) {
        const now = audio.ctx.currentTime;
        for (const v of [audio.speaker, audio.bell]) {
          v.gain.gain.cancelScheduledValues(now);
          v.gain.gain.setValueAtTime(0, now);
          v.level = 0;
        }
        audio.last = now;
        audio.quietFrom = now;
      }
      return;
    }
    shownAtMs = performance.now();
    if (audible()) soundNow(speakerDivisor);
    if (sleepWaker) sleepWaker();
  });

  // --- What the console asks of the page ----------------------------------

  const zel = {
    sleep(timeoutMs, keyWakes) {
      return new Promise((resolve) => {
        let timer = null;
        const wake = () => {
          if (timer !== null) clearTimeout(timer);
          if (keyWaiter === wake) keyWaiter = null;
          if (sleepWaker === wake) sleepWaker = null;
          resolve();
        };
        if (timeoutMs >= 0) timer = setTimeout(wake, timeoutMs);
        if (keyWakes) keyWaiter = wake;
        sleepWaker = wake;
      });
    },
    screenChanged: requestPaint,
    speaker(atMs, divisor) {
      speakerDivisor = divisor;
      probe.sounds.push([atMs, divisor]);
      if (probe.sounds.length > 400) probe.sounds.splice(0, 200);
      if (!audible()) return;
      // Hidden, nothing is scheduled (the page's timers are throttled and
      // would leave a tone on); the changes that happened meanwhile, handed
      // over late when the page is shown again, come to the one divisor
      // sounding now.
      if (document.hidden) return;
      if (atMs < shownAtMs) {
        soundNow(divisor);
        return;
      }
      wakeAudio(() => sound(audioTime(atMs), divisor));
    },
    bell() {
      probe.bells++;
      if (document.hidden) return;
      if (audible()) {
        const at = performance.now();
        wakeAudio(() => {
          const t = audioTime(at);
          setLevel(audio.bell, kLevel, t);
          setLevel(audio.bell, 0, t + kBellS);
          audio.quietFrom = Math.max(audio.quietFrom, t + kBellS + kFadeS);
        });
        return;
      }
      canvas.style.filter = "invert(1)";
      setTimeout(() => (canvas.style.filter = ""), kFlashMs);
    },
    reportFatal(message) {
      console.error("zelplay: " + message);
    },
    sessionStarted(handle) {
      session = handle;
      keyText = Module._zel_key_text(handle);
      probe.started = true;
      probe.ended = false;
      probe.sessions++;
      copyAll();
    },
    sessionEnded() {
      session = 0;
      probe.ended = true;
      if (audible()) wakeAudio(() => setLevel(audio.speaker, 0, audio.ctx.currentTime));
      endScreen.hidden = false;
      zelScreenReader.say(document.getElementById("ended-text").textContent);
      againButton.focus();
    },
  };

  function copyAll() {
    paintPending = false;
    const info = Module._zel_paint(session, blinkOn() ? 1 : 0, 1) >> 2;
    const rgba = HEAP32[info + 6];
    const pixels = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, kWidth * kHeight * 4), kWidth, kHeight);
    pictureContext.putImageData(pixels, 0, 0);
    copyToView(0, 0, kWidth, kHeight);
    zelScreenReader.read(session);
    requestPaint();
  }

  // --- Keys ----------------------------------------------------------------

  function modifiers(e) {
    return (
      (e.shiftKey ? 1 : 0) |
      (e.ctrlKey ? 2 : 0) |
      (e.altKey ? 4 : 0) |
      (e.getModifierState && e.getModifierState("AltGraph") ? 8 : 0) |
      (e.metaKey ? 16 : 0) |
      (e.repeat ? 32 : 0)
    );
  }

  // The game has the focus unless a button of the page has it.
  function gameHasFocus() {
    const a = document.activeElement;
    return a === null || a === document.body || a === canvas;
  }

  // A key press into the game: the browser's `code` and `key` to
  // zel_key_down, the one way keys enter (a keyboard's and the on-screen
  // keys'). Returns whether the game took it.
  function enterKey(code, key, mods) {
    if (!session) return false;
    stringToUTF8(code, keyText, 64);
    stringToUTF8(key, keyText + 64, 64);
    if (Module._zel_key_down(session, mods) === 0) return false;
    if (keyWaiter) keyWaiter();
    return true;
  }

  document.addEventListener("keydown", (e) => {
    zelKeypad.keyTyped();
    if (!startScreen.hidden) {
      if (e.key === "Shift" || e.key === "Control" || e.key === "Alt" || e.key === "Meta" || e.metaKey) return;
      e.preventDefault();
      requestStart();
      return;
    }
    if (!gameHasFocus()) return;
    if (enterKey(e.code || "", e.key || "", modifiers(e))) e.preventDefault();
  });

  // The on-screen keys: the same entry as the keyboard's, with no
  // modifier held; a press by pointer leaves the focus with the game.
  zelKeypad.attach((code, key, byPointer) => {
    enterKey(code, key, 0);
    if (byPointer && document.activeElement !== canvas) canvas.focus({ preventScroll: true });
  }, fit);

  document.addEventListener("pointerdown", (e) => {
    if (!startScreen.hidden) {
      e.preventDefault();
      requestStart();
    } else if (e.target === canvas || e.target === document.body) {
      canvas.focus();
    }
  });

  againButton.addEventListener("click", () => {
    endScreen.hidden = true;
    canvas.focus();
    runSession();
  });

  // --- Start ----------------------------------------------------------------

  // The start screen's key or click is the gesture browsers ask for before
  // they let a page make sound.
  function requestStart() {
    if (wanted) return;
    wanted = true;
    probe.startMs = performance.now();
    startScreen.hidden = true;
    canvas.focus();
    startAudio();
    if (ready) runSession();
    else loadingScreen.hidden = false;
  }

  function runSession() {
    try {
      Module._zel_run_session();
    } catch (e) {
      fail(e);
    }
  }

  // --- When the game cannot run: what happened and what to try ----------

  const kReloadHint = "Reload the page. If that does not help, try another browser.";
  const kServerHint =
    "Reload the page. If that does not help, the game's files are not all on this server: " +
    "tell whoever put the game there.";

  // Replaces everything on the page with the message; offers a reload
  // where one can help.
  function showProblem(text, hint, offerReload) {
    problemText.textContent = text;
    problemHint.replaceChildren(...(Array.isArray(hint) ? hint : [hint]));
    reloadButton.hidden = !offerReload;
    problemScreen.hidden = false;
    startScreen.hidden = true;
    loadingScreen.hidden = true;
    endScreen.hidden = true;
    probe.problem = text;
    if (offerReload) reloadButton.focus();
  }
  reloadButton.addEventListener("click", () => location.reload());

  function fail(what) {
    probe.error = String(what);
    if (!ready) {
      showProblem("The game's program (zelplay.wasm) could not be loaded: it is missing or damaged on this " +
                  "server, or the network is gone.", kServerHint, true);
    } else {
      showProblem("The game stopped because of an error in this browser.", kReloadHint, true);
    }
  }

  function code(text) {
    const e = document.createElement("code");
    e.textContent = text;
    return e;
  }

  // The program, fetched under the name the build gave it (index.html's
  // link; its script has preloaded it) and compiled as it arrives; the loading
  // screen counts its bytes against the size the link gives.
  function instantiateWasm(imports, receive) {
    const link = document.getElementById("zelplay-wasm");
    const total = Number(link.dataset.bytes) || 0;
    let got = 0;
    const counting = new TransformStream({
      transform(chunk, out) {
        got += chunk.byteLength;
        if (total > 0) loadingProgress.textContent = Math.min(99, Math.floor((got * 100) / total)) + " %";
        out.enqueue(chunk);
      },
    });
    fetch(link.href, { credentials: "same-origin" })
      .then((response) => {
        if (!response.ok) throw new Error(`zelplay.wasm: ${response.status}`);
        const body = new Response(response.body.pipeThrough(counting), { headers: { "Content-Type": "application/wasm" } });
        return WebAssembly.instantiateStreaming(body, imports);
      })
      .then((result) => receive(result.instance, result.module))
      .catch(fail);
    return {};
  }

  function load() {
    if (location.protocol === "file:") {
      showProblem("This page has to be opened through a web server, not from the disk.", [
        "In the folder that holds index.html, run ",
        code("python3 -m http.server --bind 127.0.0.1"),
        " and open http://localhost:8000/ in the browser.",
      ], false);
      return;
    }
    if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
      showProblem("This browser cannot run the game: it has no WebAssembly, or it is switched off.",
                  "Try a current Chrome, Edge, Firefox or Safari.", false);
      return;
    }
    window.Module = {
      zel,
      onRuntimeInitialized() {
        ready = true;
        loadingScreen.hidden = true;
        probe.ready = true;
        window.dispatchEvent(new Event("zelplay-ready"));
        if (wanted) runSession();
      },
      onAbort: fail,
      instantiateWasm,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    };
    const script = document.createElement("script");
    script.src = document.getElementById("zelplay-js").href;
    script.onerror = () =>
      showProblem("The game's files could not be loaded: zelplay.js is missing on this server, or the network " +
                  "is gone.", kServerHint, true);
    (window.zelProgramFetched || Promise.resolve()).then(() => document.body.appendChild(script));
  }
  load();
  // A key or tap that came before this script (index.html kept it).
  if (window.zelEarlyStart && !startScreen.hidden) requestStart();
})();
