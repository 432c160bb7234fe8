// The page for every pupil (Debian's Chromium, headless): what a screen
// reader gets, read from the DevTools protocol's accessibility tree (the
// screen's rows as text, the announcements in order through a scripted
// round), the keyboard alone (Ctrl+M out of the game and back, Tab the
// game's), a child's thumb on a phone (key sizes, Quit apart and asking
// twice), and axe-core on the menu, a problem, a help page and the slate.
// Usage: node a11y_e2e.mjs URL SCREENSHOT_DIR
import { createRequire } from "node:module";

import { answerOf, checks, launch, problemOf, sleep } from "./helpers.mjs";

const [url, shots] = process.argv.slice(2);
const require = createRequire(import.meta.url);
let axePath;
try {
  axePath = require.resolve("axe-core/axe.min.js");
} catch (e) {
  console.log("FAIL: axe-core is not installed in tests/web (scripts/setup.sh installs it: npm ci)");
  process.exit(1);
}
const browser = await launch();

async function open(name, viewport) {
  const page = await browser.newPage();
  const c = checks(browser, page, shots, name);
  await page.evaluateOnNewDocument(() => (Date.now = () => Date.UTC(2026, 0, 12, 9, 30, 0)));
  await page.setViewport(viewport);
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.zelplay && window.zelplay.ready, { timeout: 15000 });
  const cdp = await page.createCDPSession();
  await cdp.send("Accessibility.enable");
  return { page, c, cdp };
}

// The accessibility tree: the nodes, and the text under a node in order.
async function axTree(cdp) {
  const { nodes } = await cdp.send("Accessibility.getFullAXTree");
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const value = (n, k) => (n[k] && n[k].value !== undefined ? String(n[k].value) : "");
  const texts = (n) => {
    if (value(n, "role") === "StaticText" || value(n, "role") === "InlineTextBox") return [value(n, "name")];
    return (n.childIds || []).flatMap((id) => (byId.has(id) ? texts(byId.get(id)) : []));
  };
  const find = (role, name) => nodes.find((n) => value(n, "role") === role && value(n, "name") === name && !n.ignored);
  return { nodes, value, texts, find };
}

// The announcements as a screen reader gets them: the lines of the log.
async function announcements(cdp) {
  const t = await axTree(cdp);
  const log = t.find("log", "What happens");
  if (!log) return null;
  return (log.childIds || []).map((id) => t.nodes.find((n) => n.nodeId === id)).filter(Boolean)
    .map((n) => t.texts(n).join(""));
}

async function screenText(cdp) {
  const t = await axTree(cdp);
  const region = t.find("region", "The screen as text");
  return region ? (region.childIds || []).map((id) => t.nodes.find((n) => n.nodeId === id)).filter(Boolean)
    .map((n) => t.texts(n).join("")).filter((s) => s !== "") : null;
}

// Waits until the last announcement is this one.
async function heard(c, cdp, text, what = text) {
  const until = Date.now() + 8000;
  for (;;) {
    const lines = (await announcements(cdp)) || [];
    if (lines.length && lines[lines.length - 1] === text) return;
    if (Date.now() > until) await c.fail(`never announced: ${what}; the last ones: ${JSON.stringify(lines.slice(-4))}`);
    await sleep(40);
  }
}

async function axeCheck(page, c, where) {
  if (!(await page.evaluate(() => typeof window.axe === "object"))) await page.addScriptTag({ path: axePath });
  const result = await page.evaluate(() =>
    window.axe.run(document, { rules: { "label-content-name-mismatch": { enabled: true } } }).then((r) =>
      r.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`)));
  if (result.length) await c.fail(`axe on ${where}: ${result.join("; ")}`);
}

const digitsSaid = (n) => [...String(n)].map((d) => d + ".");
const problemSaid = (p, row) =>
  `Rung ${(21 - (row + 1)) / 2 + 1}: ${p.top} ${p.sign === "+" ? "plus" : "minus"} ${p.bottom}.`;

try {
  // --- A round by the keyboard, as a screen reader hears it ---------------
  {
    const { page, c, cdp } = await open("a11y_keyboard", { width: 1024, height: 768 });
    const tree = await axTree(cdp);
    const game = tree.nodes.find((n) => tree.value(n, "role") === "application");
    if (!game || tree.value(game, "name") !== "The game's screen" || !tree.value(game, "description").includes("Ctrl+M"))
      await c.fail(`the game in the accessibility tree: ${JSON.stringify(game)}`);
    await page.keyboard.press("Space");
    const expected = [];
    const key = async (k, said) => {
      await page.keyboard.press(k);
      for (const s of [].concat(said)) {
        expected.push(s);
        await heard(c, cdp, s);
      }
    };
    const menu = "TALLIQUORN. addition & subtraction. 1: addition problems. 2: subtraction problems. " +
                 "3: mixed problems. 4: quit. Select.";
    expected.push(menu);
    await heard(c, cdp, menu);
    // The menu's rows as text, without the box around its title.
    const rows = await screenText(cdp);
    for (const r of ["TALLIQUORN", "1..addition problems", "4..quit", "select->:"])
      if (!rows || !rows.includes(r)) await c.fail(`the menu's rows as text: ${JSON.stringify(rows)}`);
    if (rows.some((r) => /[\u2500-\u259f]/.test(r))) await c.fail(`lines in the rows: ${JSON.stringify(rows)}`);
    await axeCheck(page, c, "the menu");

    await page.keyboard.press("1");
    let screen = await c.waitFor("a problem", (r) => problemOf(r) !== null);
    let p = problemOf(screen);
    expected.push("TALLIQUORN. addition & subtraction.", problemSaid(p, p.row));
    await heard(c, cdp, problemSaid(p, p.row), "the first problem");
    if (!(await screenText(cdp)).includes(`${p.top} + ${p.bottom}`)) await c.fail("the problem is not in the rows");
    await axeCheck(page, c, "a problem");

    // Nothing is written again while only the cursor blinks.
    await page.evaluate(() => {
      window.rewrites = 0;
      new MutationObserver((m) => (window.rewrites += m.length)).observe(document.getElementById("stage"),
        { subtree: true, childList: true, characterData: true, attributes: true, attributeFilter: ["hidden"] });
    });
    await sleep(1500);
    if ((await page.evaluate(() => window.rewrites)) !== 0) await c.fail("the text was written again for a blink");

    // Right: every digit, then the climb.
    for (const d of String(answerOf(p))) await key(d, d + ".");
    await page.keyboard.press("Enter");
    screen = await c.waitFor("the next problem", (r) => problemOf(r) && problemOf(r).row === p.row - 2);
    const q = problemOf(screen);
    expected.push(`Right! Score 100.0 percent, 1 problem. ${problemSaid(q, q.row)}`);
    await heard(c, cdp, expected[expected.length - 1]);
    // Wrong, in yellow; wrong again, the answer in red; the ladder again.
    const wrong = answerOf(q) + 1;
    for (const d of String(wrong)) await key(d, d + ".");
    await key("Enter", `${wrong} is wrong, shown in yellow. Try again.`);
    for (const d of String(wrong)) await key(d, d + ".");
    await key("Enter", `Wrong again. The answer is ${answerOf(q)}, blinking red.`);
    screen = await c.waitFor("the ladder cleared", (r) => problemOf(r) && problemOf(r).row === 20);
    const r1 = problemOf(screen);
    expected.push(`Score 50.0 percent, 2 problems. Back to the bottom. ${problemSaid(r1, r1.row)}`);
    await heard(c, cdp, expected[expected.length - 1]);
    await key("5", "5.");
    await key("Backspace", "5 deleted.");
    // Help: its heading, its rows, axe.
    await key("F1", "PROGRAM INSTRUCTIONS. F1 to continue.");
    if (!(await screenText(cdp)).includes("On the bottom row of the grid is a math")) await c.fail("help's rows");
    await axeCheck(page, c, "a help page");
    await key("F1", "Help, page 2. F1 to continue.");
    await key("F1", problemSaid(r1, r1.row));
    // The slate.
    await key("F5", `Slate: ${r1.top} ${r1.sign === "+" ? "plus" : "minus"} ${r1.bottom}. Ones digit?`);
    await axeCheck(page, c, "the slate");
    await key("Enter", "Slate closed.");
    // Everything in order, nothing more.
    const all = (await announcements(cdp)).slice(-expected.length - 1);
    if (JSON.stringify(all.slice(1)) !== JSON.stringify(expected) && JSON.stringify(all) !== JSON.stringify(expected))
      await c.fail(`the announcements:\n${all.join("\n")}\nexpected:\n${expected.join("\n")}`);

    // The keyboard alone: Ctrl+M to the page's buttons, never into the game
    // (Ctrl alone is a key press the game counts, as ever); the keys there
    // are the browser's; Ctrl+M back, and Tab is the game's.
    const state = () => page.evaluate(() => JSON.stringify(window.zelplay.consoleState()));
    const focused = () => page.evaluate(() => document.activeElement && (document.activeElement.id || document.activeElement.tagName));
    await page.keyboard.down("Control");
    await sleep(100);
    const before = await state();
    await page.keyboard.press("KeyM");
    await page.keyboard.up("Control");
    if ((await focused()) !== "fullscreen") await c.fail(`Ctrl+M moved the focus to ${await focused()}`);
    await page.keyboard.press("7");
    await sleep(200);
    if ((await state()) !== before) await c.fail("a key on the page's buttons reached the game");
    await page.keyboard.down("Control");
    await page.keyboard.press("KeyM");
    await page.keyboard.up("Control");
    if ((await focused()) !== "screen") await c.fail(`Ctrl+M back moved the focus to ${await focused()}`);
    const ring = await page.$eval("#screen", (e) => e.matches(":focus-visible") && getComputedStyle(e).outlineStyle);
    if (ring !== "solid") await c.fail(`the game shows no focus ring: ${ring}`);
    await sleep(200);
    if ((await state()) !== before) await c.fail("Ctrl+M reached the game");
    await page.keyboard.press("Tab");
    await sleep(300);
    if ((await focused()) !== "screen" || (await state()) === before) await c.fail("Tab is not the game's");
    await page.screenshot({ path: `${shots}/a11y_keyboard.png` });
    await c.noProblems();
    await page.close();
  }

  // --- A phone by taps: sizes, Quit apart and asking twice, axe -----------
  for (const [name, viewport] of [
    ["a11y_phone", { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true }],
    ["a11y_phone_landscape", { width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true }],
    ["a11y_small_phone_landscape", { width: 640, height: 360, deviceScaleFactor: 2, hasTouch: true, isMobile: true }],
  ]) {
    const { page, c, cdp } = await open(name, viewport);
    await page.touchscreen.tap(viewport.width / 2, viewport.height / 2);
    await c.waitText("select->:");
    await axeCheck(page, c, `the menu on ${name}`);
    const keys = await page.$$eval("#keypad button, #tools button", (bs) =>
      bs.filter((b) => !b.hidden && b.offsetParent !== null).map((b) => {
        const r = b.getBoundingClientRect();
        const sizes = [b, ...b.querySelectorAll("kbd")].map((e) => parseFloat(getComputedStyle(e).fontSize));
        return { text: b.innerText.replace(/\s+/g, " ").trim(), w: r.width, h: r.height, font: Math.min(...sizes),
                 rect: JSON.parse(JSON.stringify(r)), keypad: b.closest("#keypad") !== null,
                 clipped: b.scrollWidth > b.clientWidth + 1 || b.scrollHeight > b.clientHeight + 1 };
      }));
    for (const k of keys) {
      if (k.w < 44 || k.h < 44) await c.fail(`the button "${k.text}" is ${k.w} x ${k.h}`);
      if (k.keypad && k.font < 18) await c.fail(`the key "${k.text}" is labelled at ${k.font} px`);
      if (k.clipped) await c.fail(`the key "${k.text}" does not show its whole label`);
    }
    const quit = keys.find((k) => k.text.startsWith("Quit"));
    for (const other of ["Help", "Menu", "Slate"]) {
      const o = keys.find((k) => k.text.startsWith(other)).rect;
      const q = quit.rect;
      const gap = Math.max(q.left - o.right, o.left - q.right, q.top - o.bottom, o.top - q.bottom);
      if (gap < 16) await c.fail(`Quit stands ${gap} px from ${other}`);
    }
    await page.screenshot({ path: `${shots}/${name}.png` });
    await page.tap("::-p-aria(1)");
    await c.waitText("F2=MENU");
    await axeCheck(page, c, `a problem on ${name}`);
    // One tap on Quit asks; another key lets it be; two taps end the game.
    await page.tap("::-p-aria(Quit Esc)");
    await heard(c, cdp, "Quit? Press again to end the game.");
    if (!(await page.$("::-p-aria(Quit? Tap again)"))) await c.fail("Quit does not ask for a second tap");
    await axeCheck(page, c, `Quit asking on ${name}`);
    await sleep(300);
    if (await page.evaluate(() => window.zelplay.ended)) await c.fail("one tap on Quit ended the game");
    await page.tap("::-p-aria(Back)");
    await page.tap("::-p-aria(Quit Esc)");
    await sleep(300);
    if (await page.evaluate(() => window.zelplay.ended)) await c.fail("Quit after another key ended the game at once");
    await page.tap("::-p-aria(Quit? Tap again)");
    await page.waitForFunction(() => window.zelplay.ended, { timeout: 5000 }).catch(() => c.fail("two taps on Quit"));
    await heard(c, cdp, "The game has ended.");
    const again = await page.$eval("#again", (b) => JSON.parse(JSON.stringify(b.getBoundingClientRect())));
    if (again.width < 44 || again.height < 44) await c.fail(`"Start again" is ${again.width} x ${again.height}`);
    await axeCheck(page, c, `the end on ${name}`);
    await c.noProblems();
    await page.close();
  }
} catch (e) {
  console.log("FAIL: " + (e.stack || String(e)));
  await browser.close();
  process.exit(1);
}
await browser.close();
console.log("accessibility end-to-end passed");
