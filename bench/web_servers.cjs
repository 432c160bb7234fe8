// The page's first visit on real servers, in headless Chromium as a phone:
// for each server of SERVERS_JSON (tests/e2e/lib/web_servers.sh), the bytes
// of a first visit (every request, the worker's too, from the server's
// log), and the time from the navigation's start to the menu on the
// canvas from an empty cache, with a tap at the first paint, under
// "Fast 3G" and "Slow 4G", each with and without a 4 x slower processor
// (the median of RUNS runs); beside it the time a page of the same bytes
// would take in one round trip on the same link.
// Usage: node web_servers.cjs SERVERS_JSON [RUNS]   (run by bench/web_servers.sh)
"use strict";
const fs = require("fs");
const puppeteer = require("puppeteer-core");

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const kFolder = "/maths/zelplay/";
const kPhone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// Chromium's DevTools' "Fast 3G" (the link's 150 ms and 1.6 Mbit/s with
// DevTools' factors for a request); "Slow 4G" here the link's own 150 ms,
// 1.6 Mbit/s down and 750 kbit/s up.
const kLinks = {
  "Fast 3G": { offline: false, latency: 562.5, downloadThroughput: 180000, uploadThroughput: 84375 },
  "Slow 4G": { offline: false, latency: 150, downloadThroughput: 204800, uploadThroughput: 96000 },
};

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
};

async function firstVisitBytes(browser, s) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(kPhone);
  const from = fs.statSync(s.log).size;
  await page.goto(`http://127.0.0.1:${s.port}${kFolder}`, { waitUntil: "load" });
  await page.waitForSelector("#start:not([hidden])", { timeout: 20000 });
  await page.touchscreen.tap(195, 300);
  await page.waitForFunction(() => window.zelplay && window.zelplay.screen().some((r) => r.includes("select->:")),
                             { timeout: 30000 });
  await page.waitForFunction(async () => (await caches.keys()).length === 1, { timeout: 30000 });
  await sleep(500);
  const lines = fs.readFileSync(s.log, "utf8").slice(from).split("\n").filter((l) => l.length);
  await context.close();
  return { bytes: lines.reduce((sum, l) => sum + Number(l.split(" ")[2]), 0), requests: lines.length };
}

async function timeToMenu(browser, s, link, cpu) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(kPhone);
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", link);
  if (cpu > 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate: cpu });
  const navigation = page.goto(`http://127.0.0.1:${s.port}${kFolder}`, { waitUntil: "load", timeout: 60000 });
  await page.waitForFunction(() => performance.getEntriesByType("paint").length > 0 && document.getElementById("start"),
                             { polling: 20, timeout: 30000 });
  await page.touchscreen.tap(195, 300);
  const ms = await (
    await page.waitForFunction(
      () => (window.zelplay && window.zelplay.screen().some((r) => r.includes("select->:")) ? performance.now() : 0),
      { polling: "raf", timeout: 60000 },
    )
  ).jsonValue();
  await navigation.catch(() => {});
  await context.close();
  return ms;
}

(async () => {
  const servers = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
  const runs = Number(process.argv[3] || 5);
  const args = ["--disable-gpu", "--disable-background-networking", "--disable-component-update", "--no-first-run"];
  if (process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, args });
  for (const s of servers) {
    const { bytes, requests } = await firstVisitBytes(browser, s);
    console.log(`${s.name}: first visit ${bytes} B (${(bytes / 1024).toFixed(1)} KiB) in ${requests} requests`);
    for (const [name, link] of Object.entries(kLinks)) {
      const oneTrip = link.latency + (bytes / link.downloadThroughput) * 1000;
      for (const cpu of [1, 4]) {
        const times = [];
        for (let i = 0; i < runs; ++i) times.push(await timeToMenu(browser, s, link, cpu));
        console.log(
          `${s.name}: ${name}, processor ${cpu} x: menu at ${median(times).toFixed(0)} ms (median of ${runs}; ` +
            `${Math.min(...times).toFixed(0)} to ${Math.max(...times).toFixed(0)}); the same bytes in one round trip: ` +
            `${oneTrip.toFixed(0)} ms`,
        );
      }
    }
  }
  await browser.close();
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
