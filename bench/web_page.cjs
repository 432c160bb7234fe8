// The page's figures in headless Chromium: the time from the browser's
// start to the console's first picture, and the processor time an idle
// session costs over 10 s in the game's answer wait (the cursor blinking),
// from the page's own performance timeline and from the browser's
// processes. Usage: node web_page.cjs URL (run by bench/web_page.sh).
"use strict";
const fs = require("fs");
const puppeteer = require("puppeteer-core");

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const ticksPerSecond = 100; // USER_HZ of /proc's times

// Processor time (s) of a process and all below it.
function treeCpuSeconds(root) {
  const parent = {};
  const cpu = {};
  for (const pid of fs.readdirSync("/proc").filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      const f = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parent[pid] = f[1];
      cpu[pid] = (Number(f[11]) + Number(f[12])) / ticksPerSecond;
    } catch (e) {}
  }
  let total = 0;
  for (const pid of Object.keys(cpu)) {
    let p = pid;
    while (p && p !== String(root) && p !== "1" && parent[p]) p = parent[p];
    if (p === String(root)) total += cpu[pid];
  }
  return total;
}

(async () => {
  const url = process.argv[2];
  const spawned = Date.now();
  // A fresh profile (puppeteer's own) every run.
  const args = ["--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--no-first-run"];
  if (process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args,
  });
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  await page.goto(url);
  await page.waitForFunction(() => window.zelplay && window.zelplay.ready);
  await page.keyboard.press("Space");
  await page.waitForFunction(() => window.zelplay.firstPictureMs !== null);
  const firstPicture = Date.now() - spawned;
  const inPage = await page.evaluate(() => ({
    loaded: performance.getEntriesByType("navigation")[0].loadEventEnd,
    picture: window.zelplay.firstPictureMs,
    afterKey: window.zelplay.firstPictureMs - window.zelplay.startMs,
  }));

  // Into the game's answer wait: the cursor blinks there.
  await page.waitForFunction(() => window.zelplay.screen().join("").includes("select->:"));
  await page.keyboard.press("1");
  await page.waitForFunction(() => window.zelplay.screen().join("").includes("F2 = MENU"));
  await sleep(4000); // the start-up's wait and tune are over
  const cdp = await page.target().createCDPSession();
  await cdp.send("Performance.enable");
  const metric = async (name) => (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === name).value;
  const pid = browser.process().pid;
  const seconds = 10;
  const idle = async () => {
    const task0 = await metric("TaskDuration");
    const cpu0 = treeCpuSeconds(pid);
    const paints0 = await page.evaluate(() => window.zelplay.paints);
    await sleep(seconds * 1000);
    return {
      task: (await metric("TaskDuration")) - task0,
      cpu: treeCpuSeconds(pid) - cpu0,
      paints: (await page.evaluate(() => window.zelplay.paints)) - paints0,
      audio: await page.evaluate(() => window.zelplay.audio),
    };
  };
  const answerWait = await idle();
  // A help page: the cursor is hidden, the prompt's block blinks.
  await page.keyboard.press("F1");
  await sleep(1000);
  const helpPage = await idle();

  // A second page of the same browser from the network (the service
  // worker passed by), then one offline, the service worker's copy filled
  // by the first visit, the network gone.
  await page.evaluate(() => navigator.serviceWorker.ready);
  const secondPage = async (offline) => {
    const p = await browser.newPage();
    await p.setViewport({ width: 1024, height: 768 });
    if (offline) await p.setOfflineMode(true);
    else await p.setBypassServiceWorker(true);
    await p.goto(url);
    await p.waitForFunction(() => window.zelplay && window.zelplay.ready);
    await p.keyboard.press("Space");
    await p.waitForFunction(() => window.zelplay.firstPictureMs !== null);
    const r = await p.evaluate(() => ({
      loaded: performance.getEntriesByType("navigation")[0].loadEventEnd,
      afterKey: window.zelplay.firstPictureMs - window.zelplay.startMs,
      controlled: navigator.serviceWorker.controller !== null,
    }));
    await p.close();
    return r;
  };
  const on = await secondPage(false);
  const off = await secondPage(true);
  await browser.close();

  const pct = (s) => ((100 * s) / seconds).toFixed(2) + " %";
  console.log(`browser start -> first picture (page loaded, key pressed at once): ${firstPicture} ms`);
  console.log(`  in the page: loaded at ${inPage.loaded.toFixed(0)} ms, first picture at ${inPage.picture.toFixed(0)} ms, ` +
              `${inPage.afterKey.toFixed(1)} ms after the start key`);
  console.log(`  a second page, online: loaded at ${on.loaded.toFixed(0)} ms, ` +
              `first picture ${on.afterKey.toFixed(1)} ms after the start key`);
  console.log(`  a second page, offline (from the service worker's copy${off.controlled ? "" : ": NOT controlled"}): ` +
              `loaded at ${off.loaded.toFixed(0)} ms, first picture ${off.afterKey.toFixed(1)} ms after the start key`);
  for (const [what, m] of [["idle in the answer wait (the cursor blinking)", answerWait],
                           ["idle on a help page (its prompt's block blinking)", helpPage]]) {
    console.log(`${what}, ${seconds} s, ${m.paints} drawings, audio clock ${m.audio}:`);
    console.log(`  the page's main thread (performance timeline, TaskDuration): ${pct(m.task)} of a core`);
    console.log(`  all of Chromium's processes (/proc): ${pct(m.cpu)} of a core`);
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
