// A hidden page (Debian's Chromium, headless, the page's visibility
// emulated): the game goes on, no sound is put on the audio clock while the
// page is hidden, and shown again the sound resumes with the tone sounding
// now, not with a burst of the changes it missed.
// Usage: node hidden_e2e.mjs URL SCREENSHOT_DIR
import { answerOf, checks, launch, problemOf, sleep } from "./helpers.mjs";

const [url, shots] = process.argv.slice(2);
const browser = await launch();
const page = await browser.newPage();
const c = checks(browser, page, shots, "hidden_e2e");

const setHidden = (hidden) =>
  page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
    return performance.now();
  }, hidden);
const probe = () =>
  page.evaluate(() => ({ sounds: window.zelplay.sounds.slice(), scheduled: window.zelplay.scheduled.slice() }));

async function type(text) {
  for (const ch of text) await page.keyboard.press(ch === "\r" ? "Enter" : ch);
}

try {
  await page.setViewport({ width: 1024, height: 768 });
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.zelplay && window.zelplay.ready, { timeout: 15000 });
  await page.keyboard.press("Space");
  await c.waitText("select->:");
  await type("1");
  let rows = await c.waitFor("a problem", (r) => problemOf(r) !== null && r.some((l) => l.includes("F2=MENU")));

  // Shown: a right answer's tune goes onto the audio clock.
  let p = problemOf(rows);
  await type(String(answerOf(p)) + "\r");
  rows = await c.waitFor("the next problem", (r) => {
    const n = problemOf(r);
    return n !== null && n.row === p.row - 2;
  });
  await page
    .waitForFunction(() => window.zelplay.scheduled.length > 0, { timeout: 5000 })
    .catch(async () => c.fail(`no sound on the audio clock (audio ${await page.evaluate(() => window.zelplay.audio)})`));
  await sleep(1500); // the tune is over

  // Hidden: a right answer (its tune) and two misses (the second one's
  // long low tone) come to the player, none to the audio clock.
  const hiddenAt = await setHidden(true);
  p = problemOf(rows);
  await type(String(answerOf(p)) + "\r");
  rows = await c.waitFor("the next problem", (r) => {
    const n = problemOf(r);
    return n !== null && n.row === p.row - 2;
  });
  const q = problemOf(rows);
  const wrong = String(answerOf(q) + 1);
  await type(wrong + "\r");
  await sleep(300);
  await type(wrong + "\r");
  await c.waitFor("the right answer shown", (r) => r.some((row) => row.includes(String(answerOf(q)))));
  await sleep(300); // into the long tone
  const hidden = await probe();
  const changesWhileHidden = hidden.sounds.filter(([at]) => at >= hiddenAt);
  if (changesWhileHidden.length < 3) await c.fail(`the game's sound stopped while hidden: ${changesWhileHidden}`);
  const onClockWhileHidden = hidden.scheduled.filter(([at]) => at >= hiddenAt);
  if (onClockWhileHidden.length) await c.fail(`sound put on the audio clock while hidden: ${onClockWhileHidden}`);
  const [, sounding] = hidden.sounds[hidden.sounds.length - 1];
  if (sounding === 0) await c.fail("no tone sounding at the time the page is shown");

  // Shown again: the tone sounding now, once, and then its end on time.
  const shownAt = await setHidden(false);
  await page
    .waitForFunction((t) => window.zelplay.scheduled.some(([at, d]) => at >= t && d === 0), { timeout: 3000 }, shownAt)
    .catch(() => c.fail("the tone did not end after the page was shown"));
  const shown = await probe();
  const after = shown.scheduled.filter(([at]) => at >= shownAt);
  if (after[0][1] !== sounding) await c.fail(`shown again, the first sound is ${after[0][1]}, not ${sounding}`);
  const burst = after.filter(([at]) => at - shownAt < 100);
  if (burst.length > 1) await c.fail(`a burst of ${burst.length} changes when shown: ${JSON.stringify(burst)}`);
  const end = shown.sounds.find(([at, d]) => at >= shownAt && d === 0);
  if (!end) await c.fail("the tone's end never came to the page");
  await c.noProblems();
} catch (e) {
  await c.fail(e.stack || String(e));
}
await browser.close();
console.log("hidden page end-to-end passed");
