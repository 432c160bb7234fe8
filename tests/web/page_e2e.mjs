// The page in a real browser (Debian's Chromium, headless): keys typed as a
// pupil types them, the screen read back from the console memory and from
// the canvas's pixels. Usage: node page_e2e.mjs URL SCREENSHOT_DIR
import { answerOf, checks, launch, problemOf, sleep } from "./helpers.mjs";

const [url, shots] = process.argv.slice(2);
const kPalette = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];

const browser = await launch();
const page = await browser.newPage();
const { screen, fail, waitFor, waitText, cell, noProblems } = checks(browser, page, shots, "web_e2e");

// The colours of a cell's pixels on the canvas (row, col 0-based).
async function canvasColours(row, col) {
  return page.evaluate(
    (r, c) => {
      const canvas = document.getElementById("screen");
      const s = window.zelplay.scale();
      const w = 16 * s.x;
      const h = 16 * s.y;
      const data = canvas.getContext("2d").getImageData(c * w, r * h, w, h).data;
      const counts = {};
      for (let i = 0; i < data.length; i += 4) {
        const rgb = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        counts[rgb] = (counts[rgb] || 0) + 1;
      }
      return counts;
    },
    row,
    col,
  );
}

// The cell on the canvas shows its glyph in its own colours: only its
// foreground and background, the foreground where the glyph has ink.
async function checkCellPixels(row, col, what) {
  const v = await cell(row, col);
  const attr = v >> 8;
  const fg = kPalette[attr & 15];
  const bg = kPalette[(attr >> 4) & 7];
  const counts = await canvasColours(row, col);
  for (const rgb of Object.keys(counts).map(Number))
    if (rgb !== fg && rgb !== bg) await fail(`${what}: colour #${rgb.toString(16)} in cell ${row},${col}`);
  if (!counts[fg]) await fail(`${what}: no ink of the foreground colour in cell ${row},${col}`);
  if (!counts[bg]) await fail(`${what}: no background in cell ${row},${col}`);
}

async function type(text) {
  for (const ch of text) await page.keyboard.press(ch === "\r" ? "Enter" : ch);
}

async function handOff() {
  return page.evaluate(() => window.zelplay.handOff());
}

try {
  await page.setViewport({ width: 1024, height: 768 });
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.zelplay && window.zelplay.ready, { timeout: 15000 });
  // Which keys the page kept from the browser.
  await page.evaluate(() => {
    window.kept = [];
    window.addEventListener("keydown", (e) => window.kept.push([e.code, e.defaultPrevented]));
  });

  // The start screen, until a key.
  if (!(await page.$eval("#start", (e) => !e.hidden))) await fail("no start screen");
  if (await page.evaluate(() => window.zelplay.started)) await fail("the console started before a key");
  await page.keyboard.press("Space");

  // The menu's title.
  await waitText("TALLIQUORN");
  await waitText("4..quit");
  await waitText("select->:");
  const title = await screen();
  const t = title.findIndex((r) => r.includes("TALLIQUORN"));
  const tCol = title[t].indexOf("TALLIQUORN");
  await checkCellPixels(t, tCol, "the title's T");
  await checkCellPixels(t, tCol + 4, "the title's I");
  const q = title.findIndex((r) => r.includes("4..quit"));
  await checkCellPixels(q, title[q].indexOf("4"), "the menu's 4");
  await page.screenshot({ path: `${shots}/web_menu.png` });
  const empty = await handOff();
  if (!empty || empty.length !== 0) await fail(`the hand-off file is not empty at the menu: ${empty}`);

  // Addition: the hand-off file holds "2" CR LF while the game runs.
  await type("1");
  await waitText("F2=MENU");
  let rows = await waitFor("a problem", (r) => problemOf(r) !== null);
  const bytes = await handOff();
  if (JSON.stringify(bytes) !== JSON.stringify([0x32, 0x0d, 0x0a])) await fail(`hand-off bytes ${bytes}`);

  // A problem answered right: a tune, and the next problem two rungs up.
  let p = problemOf(rows);
  const soundsBefore = await page.evaluate(() => window.zelplay.sounds.length);
  await type(String(answerOf(p)) + "\r");
  rows = await waitFor("the next problem", (r) => {
    const n = problemOf(r);
    return n !== null && n.row === p.row - 2;
  });
  // (The tune may play in the background, on while the next problem waits.)
  await page
    .waitForFunction((n) => window.zelplay.sounds.slice(n).some(([, d]) => d > 0), { timeout: 3000 }, soundsBefore)
    .catch(() => fail("no tune after the right answer"));
  const tune = await page.evaluate((n) => window.zelplay.sounds.slice(n), soundsBefore);
  for (let i = 1; i < tune.length; ++i)
    if (tune[i][0] < tune[i - 1][0]) await fail("the tune's changes are out of order");

  // Two misses: the first is shown in yellow, the second shows the right
  // answer blinking in red on the ladder.
  p = problemOf(rows);
  const wrong = String(answerOf(p) + 1);
  await type(wrong + "\r");
  await sleep(300);
  await type(wrong + "\r");
  const right = String(answerOf(p));
  let blinkAt = null;
  await waitFor("the blinking answer", (r) => {
    blinkAt = null;
    return r.some((row) => row.includes(right));
  });
  const full = await screen();
  for (let r = 0; r < 25 && !blinkAt; ++r) {
    const c = full[r].indexOf(right);
    if (c >= 0) {
      const attr = (await cell(r, c)) >> 8;
      if (attr & 0x80 && (attr & 15) === 4) blinkAt = { r, c };
    }
  }
  if (!blinkAt) await fail(`the right answer ${right} is not shown blinking red`);
  // On the canvas the blinking digits come and go.
  const seen = new Set();
  for (let i = 0; i < 12 && seen.size < 2; ++i) {
    const counts = await canvasColours(blinkAt.r, blinkAt.c);
    seen.add(counts[kPalette[4]] ? "on" : "off");
    await sleep(90);
  }
  if (seen.size < 2) await fail("the blinking answer does not blink on the canvas");

  // The ladder is cleared after two seconds; a new problem comes.
  const cleared = Date.now() + 8000;
  while (((await cell(blinkAt.r, blinkAt.c)) >> 8) & 0x80) {
    if (Date.now() > cleared) await fail("the ladder was not cleared after the second miss");
    await sleep(100);
  }
  rows = await waitFor("a problem after the miss", (r) => problemOf(r) !== null);

  // A work slate, left with Enter.
  await page.keyboard.press("F5");
  await waitText("F5=HELP");
  await page.screenshot({ path: `${shots}/web_slate.png` });
  await page.keyboard.press("Enter");
  await waitText("F1=HELP");

  // A help page, turned with F1, and back.
  await page.keyboard.press("F1");
  rows = await waitFor("a help page", (r) => !r.some((row) => row.includes("F2=MENU")));
  await page.screenshot({ path: `${shots}/web_help.png` });
  await page.keyboard.press("F1");
  await sleep(200);
  await page.keyboard.press("F1");
  await waitText("F2=MENU");

  // Ctrl+C is an ordinary key here: the page and the game stay.
  await page.keyboard.down("Control");
  await page.keyboard.press("KeyC");
  await page.keyboard.up("Control");
  await sleep(300);
  if (await page.evaluate(() => window.zelplay.ended)) await fail("Ctrl+C ended the session");
  await waitText("F2=MENU");

  // Backspace and F5 were the game's, not the browser's.
  // (Both are refused with a beep that throws away what is typed meanwhile.)
  await page.keyboard.press("Backspace");
  await sleep(700);
  const kept = await page.evaluate(() => window.kept);
  for (const code of ["F1", "F5", "Enter", "Backspace", "Digit1"])
    if (!kept.some(([c, prevented]) => c === code && prevented)) await fail(`the browser kept ${code}`);

  // F2 to the menu (the hand-off file emptied), subtraction, and back.
  await page.keyboard.press("F2");
  await waitText("select->:");
  const emptied = await handOff();
  if (!emptied || emptied.length !== 0) await fail(`the menu did not empty the hand-off file: ${emptied}`);
  await type("2");
  await waitText("-SUB-");
  if (JSON.stringify(await handOff()) !== JSON.stringify([0x31, 0x0d, 0x0a])) await fail("subtraction's bytes");
  await page.keyboard.press("F2");
  await waitText("select->:");

  // Quit: the page says so and offers a new start, which shows the menu.
  await type("4");
  await page.waitForFunction(() => window.zelplay.ended, { timeout: 8000 }).catch(() => fail("4 did not end it"));
  if (await page.$eval("#ended", (e) => e.hidden)) await fail("no end notice");
  await page.screenshot({ path: `${shots}/web_ended.png` });
  await page.click("#again");
  await waitText("select->:");
  if ((await page.evaluate(() => window.zelplay.sessions)) !== 2) await fail("no second session");

  await noProblems();
} catch (e) {
  await fail(e.stack || String(e));
}
await browser.close();
console.log("page end-to-end passed");
