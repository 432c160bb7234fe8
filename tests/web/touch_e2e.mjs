// The page on touch screens (Debian's Chromium, headless, with touch
// emulation): a phone in portrait played by taps alone on the on-screen
// keys found by their accessible names, a tablet and a Chromebook in
// landscape with picture and keys side by side, the canvas at the device's
// pixels, and a tapped key leaving the same console state as a typed one.
// Usage: node touch_e2e.mjs URL SCREENSHOT_DIR
import { answerOf, checks, launch, problemOf, sleep } from "./helpers.mjs";

const [url, shots] = process.argv.slice(2);
const browser = await launch();

// The time of day the programs seed their random numbers from, the same in
// every page of this test: the same problems in each.
const kFrozenNow = Date.UTC(2026, 0, 12, 9, 30, 0);

async function open(name, viewport, frozen = false, prepare = null) {
  const page = await browser.newPage();
  const c = checks(browser, page, shots, name);
  if (prepare) await prepare(page);
  if (frozen) await page.evaluateOnNewDocument((t) => (Date.now = () => t), kFrozenNow);
  await page.setViewport(viewport);
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.zelplay && window.zelplay.ready, { timeout: 15000 });
  return { page, c };
}

const phone = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// A tap in the middle of an element.
async function tapOn(page, c, handle, what) {
  const b = await handle.boundingBox();
  if (!b) await c.fail(`${what} is not on the page`);
  await page.touchscreen.tap(b.x + b.width / 2, b.y + b.height / 2);
}

// The on-screen key of this accessible name, tapped.
async function tap(page, c, name) {
  const handle = await page.$(`::-p-aria(${name})`);
  if (!handle) await c.fail(`no button named "${name}"`);
  await tapOn(page, c, handle, `the button "${name}"`);
  await sleep(60);
}

async function tapText(page, c, text) {
  for (const ch of text) await tap(page, c, ch === "\r" ? "Enter" : ch);
}

// Element boxes in CSS pixels.
const boxOf = (page, sel) => page.$eval(sel, (e) => JSON.parse(JSON.stringify(e.getBoundingClientRect())));
const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

// The canvas's backing store follows the device's pixels.
async function checkSharp(page, c, what) {
  const s = await page.evaluate(() => {
    const e = document.getElementById("screen");
    const r = e.getBoundingClientRect();
    return { w: e.width, h: e.height, cssW: r.width, cssH: r.height, dpr: window.devicePixelRatio };
  });
  if (s.w < Math.floor(s.cssW * s.dpr) || s.h < Math.floor(s.cssH * s.dpr) || s.w > 2 * s.cssW * s.dpr + 640)
    await c.fail(`${what}: a canvas of ${s.w} x ${s.h} for ${s.cssW} x ${s.cssH} CSS pixels at ratio ${s.dpr}`);
}

try {
  // --- A phone in portrait, by taps alone ---------------------------------
  {
    const { page, c } = await open("touch_phone", phone);
    if (!(await page.evaluate(() => matchMedia("(pointer: coarse)").matches)))
      console.log("(the emulated phone reports no coarse pointer: the keys show on the first touch)");
    await page.touchscreen.tap(195, 400); // the start screen
    await c.waitText("select->:");
    if (await page.$eval("#keypad", (e) => e.hidden)) await c.fail("no on-screen keys after a touch");

    // Every key: a real button, named for its key, large enough for a
    // finger, no double-tap zoom, no text selection.
    const names = ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Back", "Enter", "Help F1", "Menu F2",
                   "Slate F5", "Quit Esc", "Space", "Up", "Down", "Right"];
    for (const name of names) {
      const h = await page.$(`::-p-aria(${name})`);
      if (!h) await c.fail(`no button named "${name}"`);
      const k = await h.evaluate((e) => {
        const s = getComputedStyle(e);
        const r = e.getBoundingClientRect();
        return { tag: e.tagName, w: r.width, h: r.height, touch: s.touchAction, select: s.userSelect };
      });
      if (k.tag !== "BUTTON" || k.w < 44 || k.h < 44 || k.touch !== "manipulation" || k.select !== "none")
        await c.fail(`the key "${name}": ${JSON.stringify(k)}`);
    }
    // Portrait: the picture across the width at the top, the keys below,
    // nothing scrolled.
    const pic = await boxOf(page, "#screen");
    const pad = await boxOf(page, "#keypad");
    if (pic.top !== 0 || Math.abs(pic.width - 390) > 1 || overlap(pic, pad) || pad.bottom > 844 + 0.5)
      await c.fail(`portrait layout: picture ${JSON.stringify(pic)}, keys ${JSON.stringify(pad)}`);
    if (pad.height < 844 - pic.height - 1) await c.fail("the keys do not fill the space below the picture");
    if (await page.evaluate(() => document.scrollingElement.scrollTop !== 0 || scrollY !== 0))
      await c.fail("the page scrolled");
    await checkSharp(page, c, "phone at ratio 3");
    await page.screenshot({ path: `${shots}/touch_phone_menu.png` });

    // Addition, a right answer: the next problem two rungs up.
    await tap(page, c, "1");
    await c.waitText("F2=MENU");
    let rows = await c.waitFor("a problem", (r) => problemOf(r) !== null);
    let p = problemOf(rows);
    await tapText(page, c, String(answerOf(p)) + "\r");
    rows = await c.waitFor("the next problem", (r) => {
      const n = problemOf(r);
      return n !== null && n.row === p.row - 2;
    });
    if (!(await page.evaluate(() => document.activeElement === document.getElementById("screen"))))
      await c.fail("a tap moved the focus away from the game");

    // A first miss: shown in yellow.
    p = problemOf(rows);
    const wrong = String(answerOf(p) + 1);
    await tapText(page, c, wrong + "\r");
    const full = await c.screen();
    const col = full[p.row].indexOf(wrong, full[p.row].indexOf(String(p.bottom)) + String(p.bottom).length);
    if (col < 0) await c.fail(`the wrong answer ${wrong} is not on the problem's row`);
    const yellow = async () => ((await c.cell(p.row, col)) >> 8 & 15) === 14;
    for (let i = 0; !(await yellow()); ++i) {
      if (i > 40) await c.fail("the first miss is not shown in yellow");
      await sleep(50);
    }
    await page.screenshot({ path: `${shots}/touch_phone_miss.png` });

    // A slate by its buttons, and back with Enter.
    await tap(page, c, "Slate F5");
    await c.waitText("F5=HELP");
    await page.screenshot({ path: `${shots}/touch_phone_slate.png` });
    await tap(page, c, "Enter");
    await c.waitText("F1=HELP");

    // Help and back.
    await tap(page, c, "Help F1");
    await c.waitFor("a help page", (r) => !r.some((row) => row.includes("F2=MENU")));
    await tap(page, c, "Help F1");
    await sleep(200);
    await tap(page, c, "Help F1");
    await c.waitText("F2=MENU");

    // The menu and back into the game.
    await tap(page, c, "Menu F2");
    await c.waitText("select->:");
    await tap(page, c, "1");
    await c.waitText("F2=MENU");

    // A key typed on a keyboard hides the keys; the toggle brings them back.
    await page.keyboard.press("Shift");
    if (!(await page.$eval("#keypad", (e) => e.hidden))) await c.fail("typing did not hide the on-screen keys");
    await tapOn(page, c, await page.$("#keys-toggle"), "the keys' toggle");
    if (await page.$eval("#keypad", (e) => e.hidden)) await c.fail("the toggle did not bring the keys back");
    await c.noProblems();
    await page.close();
  }

  // --- Landscape: picture and keys side by side, never overlapping ---------
  for (const [name, width, height, ratio] of [
    ["tablet", 1024, 768, 2],
    ["chromebook", 1366, 768, 1],
    ["chromebook_800", 1280, 800, 1],
  ]) {
    const { page, c } = await open(`touch_${name}`, { width, height, deviceScaleFactor: ratio, hasTouch: true });
    await page.touchscreen.tap(width / 2, height / 2);
    await c.waitText("select->:");
    const pic = await boxOf(page, "#screen");
    const pad = await boxOf(page, "#keypad");
    const buttons = await page.$$eval("#keypad button, #tools button", (bs) =>
      bs.filter((b) => !b.hidden && b.offsetParent !== null).map((b) => JSON.parse(JSON.stringify(b.getBoundingClientRect()))));
    if (overlap(pic, pad) || buttons.some((b) => overlap(pic, b)))
      await c.fail(`${name}: a button over the picture ${JSON.stringify(pic)}`);
    if (pic.right > pad.left + 0.5 || pad.right > width + 0.5 || pic.bottom > height + 0.5)
      await c.fail(`${name}: picture ${JSON.stringify(pic)}, keys ${JSON.stringify(pad)}`);
    // As large as the room beside the keys allows: its full height, or the
    // full width left of them.
    if (height - pic.height > 1 && pad.left - pic.width > 1) await c.fail(`${name}: the picture could be larger`);
    await checkSharp(page, c, `${name} at ratio ${ratio}`);
    await page.screenshot({ path: `${shots}/touch_${name}.png` });
    // Rotated: portrait at once.
    await page.setViewport({ width: height, height: width, deviceScaleFactor: ratio, hasTouch: true });
    await sleep(100);
    const turned = await boxOf(page, "#screen");
    if (turned.top !== 0 || Math.abs(turned.width - height) > 1) await c.fail(`${name} turned: ${JSON.stringify(turned)}`);
    await checkSharp(page, c, `${name} turned`);
    await c.noProblems();
    await page.close();
  }

  // A desktop at ratio 1 and 2: today's page, sharp.
  for (const ratio of [1, 2]) {
    const { page, c } = await open("desktop", { width: 1024, height: 768, deviceScaleFactor: ratio });
    await page.keyboard.press("Space");
    await c.waitText("select->:");
    if (!(await page.$eval("#keypad", (e) => e.hidden))) await c.fail("on-screen keys on a desktop");
    await checkSharp(page, c, `desktop at ratio ${ratio}`);
    await page.close();
  }

  // --- A Chromebook without touch: Help, Menu, Slate in a slim row, and
  // the top row's keys as the function keys ----------------------------------
  {
    const { page, c } = await open("chromebook_keys", { width: 1366, height: 768 }, false, (p) =>
      p.setUserAgent("Mozilla/5.0 (X11; CrOS x86_64 15633.69.0) AppleWebKit/537.36 (KHTML, like Gecko) " +
                     "Chrome/119.0.0.0 Safari/537.36"));
    await page.keyboard.press("Space");
    await c.waitText("select->:");
    const visible = await page.$$eval("#keypad button", (bs) =>
      bs.filter((b) => b.offsetParent !== null).map((b) => b.getAttribute("aria-label") || b.textContent));
    if (JSON.stringify(visible) !== JSON.stringify(["Help F1", "Menu F2", "Slate F5"]))
      await c.fail(`the slim row: ${visible}`);
    const pic = await boxOf(page, "#screen");
    const row = await boxOf(page, "#keypad");
    if (overlap(pic, row)) await c.fail("the slim row covers the picture");
    await page.screenshot({ path: `${shots}/touch_chromebook_slim.png` });
    await page.keyboard.press("1");
    await c.waitText("F2=MENU");
    // Help by the slim row's button, clicked; the focus stays with the game.
    await page.click("::-p-aria(Help F1)");
    await c.waitFor("a help page", (r) => !r.some((l) => l.includes("F2=MENU")));
    if (!(await page.evaluate(() => document.activeElement === document.getElementById("screen"))))
      await c.fail("a click on a key moved the focus away from the game");
    // The top row's Back is F1 (turning the help page), Forward is F2 (the menu).
    const cdp = await page.createCDPSession();
    const topRow = async (code) => {
      for (const type of ["rawKeyDown", "keyUp"]) await cdp.send("Input.dispatchKeyEvent", { type, code, key: code });
    };
    await topRow("BrowserBack");
    await sleep(200);
    await topRow("BrowserBack");
    await c.waitText("F2=MENU");
    await topRow("BrowserForward");
    await c.waitText("select->:");
    await c.noProblems();
    await page.close();
  }

  // --- A tapped key and a typed key: the same console state ----------------
  // Two pages on the same time of day, given the same keys, one by taps,
  // one typed; the console memory compared byte for byte after each step.
  const steps = [
    ["1", (r) => problemOf(r) !== null && r.some((row) => row.includes("F2=MENU"))],
    ["answer", (r) => problemOf(r) !== null],
    ["F5", (r) => r.some((row) => row.includes("F5=HELP"))],
    ["Enter", (r) => r.some((row) => row.includes("F1=HELP"))],
    ["F1", (r) => !r.some((row) => row.includes("F2=MENU"))],
    ["F1", null],
    ["F1", (r) => r.some((row) => row.includes("F2=MENU"))],
    ["9", null],
    ["Backspace", null],
    ["Escape", null],
  ];
  const names = { F1: "Help F1", F5: "Slate F5", Backspace: "Back" };
  async function statesAfterSteps(name, viewport, start, enter) {
    const { page, c } = await open(name, viewport, true);
    await start(page);
    await c.waitText("select->:");
    const states = [];
    for (const [key, ready] of steps) {
      const keys = key === "answer" ? [...String(answerOf(problemOf(await c.squeezed()))), "Enter"] : [key];
      for (const k of keys) {
        await enter(page, c, k);
        await sleep(120);
      }
      if (ready) await c.waitFor(`the screen after ${key}`, ready);
      else await sleep(400);
      await sleep(300);
      states.push([key, await page.evaluate(() => window.zelplay.consoleState())]);
    }
    await c.noProblems();
    await page.close();
    return { states, c };
  }
  const tapped = await statesAfterSteps("touch_tapped", phone, (page) => page.touchscreen.tap(195, 400),
                                        async (page, c, k) => {
                                          // Quit asks for a second tap before it acts.
                                          if (k === "Escape") {
                                            await tap(page, c, "Quit Esc");
                                            await tap(page, c, "Quit? Tap again");
                                          } else {
                                            await tap(page, c, names[k] || k);
                                          }
                                        });
  const typed = await statesAfterSteps("touch_typed", { width: 1024, height: 768 },
                                       (page) => page.keyboard.press("Space"), (page, c, k) => page.keyboard.press(k));
  for (let i = 0; i < steps.length; ++i) {
    const [key, a] = tapped.states[i];
    const b = typed.states[i][1];
    if (a === null && b === null) continue; // the game has ended in both
    if (a === null || b === null) throw new Error(`after ${key}: one console has ended, the other not`);
    const at = a.findIndex((v, j) => v !== b[j]);
    if (a.length !== b.length || at >= 0)
      throw new Error(`after ${key}: the console states differ at byte ${at} (tapped ${a[at]}, typed ${b[at]})`);
  }
} catch (e) {
  console.log("FAIL: " + (e.stack || String(e)));
  await browser.close();
  process.exit(1);
}
await browser.close();
console.log("touch end-to-end passed");
