// The page offline and as an app (Debian's Chromium, headless): Chromium's
// installability check finds nothing missing, the page reloaded with the
// network gone plays, and a new build on the server replaces the old one
// as a whole, while a build whose files do not match (a half-finished
// copy to the server) is never taken. Two builds in two folders of one
// site each keep their own copy: a new build in one leaves the other's.
// Usage: node offline_e2e.mjs URL SCREENSHOT_DIR SITE_DIR
// SITE_DIR is the folder the server serves; the test changes its files.
import fs from "node:fs";
import { answerOf, checks, launch, newBuild, problemOf, sleep } from "./helpers.mjs";

const [url, shots, site] = process.argv.slice(2);
const browser = await launch();
const page = await browser.newPage();
const c = checks(browser, page, shots, "offline_e2e");

// The same build in two folders of the site, before anything is changed.
for (const folder of ["a", "b"]) {
  fs.rmSync(`${site}/${folder}`, { recursive: true, force: true });
  const files = fs.readdirSync(site).filter((f) => fs.statSync(`${site}/${f}`).isFile());
  fs.mkdirSync(`${site}/${folder}`);
  for (const f of files) fs.copyFileSync(`${site}/${f}`, `${site}/${folder}/${f}`);
}

// A new build on the server: page.js changed, and a service worker that
// lists it (and, unless `stale`, its new hash) under a new build name.
const deploy = (marker, { stale = false, dir = site } = {}) => newBuild(dir, marker, { stale });

// (A page that its folder's new worker has just taken over loads itself
// again: a look that the reload cut short is tried again.)
async function caches() {
  for (let tries = 0; ; ++tries) {
    try {
      return await page.evaluate(async () => (await window.caches.keys()).sort());
    } catch (e) {
      if (tries === 20) throw e;
      await sleep(250);
    }
  }
}
const origin = new URL(url).origin;
const cacheOf = (folder, build) => `zelplay ${origin}${folder} ${build}`;
// The marks of the page.js this page runs, as the server (or the worker)
// gives it now.
const pageJsMarks = async () => {
  const src = Array.from(document.scripts).find((e) => /\/page\.[0-9a-f]{12}\.js$/.test(e.src));
  return src ? (await (await fetch(src.src)).text()).split("\n").filter((l) => l.startsWith("// build")) : [];
};
const servedPageJs = () => page.evaluate(pageJsMarks);

async function playOneProblem(what) {
  await page.waitForFunction(() => window.zelplay && window.zelplay.ready, { timeout: 15000 });
  await page.keyboard.press("Space");
  await c.waitText("select->:");
  await page.keyboard.press("1");
  const rows = await c.waitFor(`a problem (${what})`, (r) => problemOf(r) !== null && r.some((l) => l.includes("F2=MENU")));
  const p = problemOf(rows);
  for (const ch of String(answerOf(p)) + "\r") await page.keyboard.press(ch === "\r" ? "Enter" : ch);
  await c.waitFor(`the next problem (${what})`, (r) => {
    const n = problemOf(r);
    return n !== null && n.row === p.row - 2;
  });
}

try {
  await page.setViewport({ width: 1024, height: 768 });
  await page.goto(url, { waitUntil: "load" });
  // The first visit: the service worker fills its cache and takes the page.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 });
  const first = await caches();
  const named = new RegExp(`^zelplay ${origin}/ [0-9a-f]{16}$`);
  if (first.length !== 1 || !named.test(first[0])) await c.fail(`the caches: ${first}`);

  // Installable: Chromium's own check finds nothing missing.
  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  if (installabilityErrors.length)
    await c.fail("installability errors: " + installabilityErrors.map((e) => e.errorId).join(", "));
  const manifest = await cdp.send("Page.getAppManifest");
  if (!manifest.url.endsWith("manifest.webmanifest") || (manifest.errors || []).length)
    await c.fail("the manifest: " + JSON.stringify(manifest.errors));

  // The network gone: the page loads again from the cache and plays.
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: "load" });
  await playOneProblem("offline");
  await page.screenshot({ path: `${shots}/offline_game.png` });
  await page.setOfflineMode(false);

  // A new build on the server: the next visit finds it, and on the start
  // screen the page takes it, all of it.
  deploy("build-two");
  await page.reload({ waitUntil: "load" });
  // The page loads itself again when the new build has taken over: this
  // page of the old build has gone then.
  await page.evaluate(() => (window.oldBuildsPage = true));
  let marks = [];
  for (const until = Date.now() + 20000; JSON.stringify(marks) !== JSON.stringify(["// build-two"]); ) {
    if (Date.now() > until) await c.fail(`page.js after the update: ${marks}`);
    await sleep(250);
    const mine = await page
      .evaluate(() => !window.oldBuildsPage && window.zelplay && window.zelplay.ready)
      .catch(() => false);
    marks = mine ? await servedPageJs().catch(() => []) : [];
  }
  if (JSON.stringify(await caches()) !== JSON.stringify([cacheOf("/", "build-two")]))
    await c.fail(`the caches after the update: ${await caches()}`);

  // A copy to the server cut short: the new service worker's list does not
  // match the files. It is not taken; the page stays whole on build two,
  // offline too.
  deploy("build-three", { stale: true });
  await page.reload({ waitUntil: "load" });
  await sleep(2000);
  if (JSON.stringify(await caches()) !== JSON.stringify([cacheOf("/", "build-two")]))
    await c.fail(`the caches after a mismatched build: ${await caches()}`);
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: "load" });
  marks = await servedPageJs();
  if (JSON.stringify(marks) !== JSON.stringify(["// build-two"])) await c.fail(`page.js offline: ${marks}`);
  await playOneProblem("build two offline");
  await page.setOfflineMode(false);

  // Two folders, /a/ and /b/, each visited; then a new build in /b/. Its
  // worker takes over /b/'s copy only: /a/ still plays offline.
  const ofB = (n) => n.startsWith(`zelplay ${origin}/b/ `);
  for (const folder of ["/a/", "/b/"]) {
    await page.goto(`${origin}${folder}index.html`, { waitUntil: "load" });
    await page.waitForFunction(
      (f) => (navigator.serviceWorker.controller || { scriptURL: "" }).scriptURL.endsWith(`${f}sw.js`),
      { timeout: 15000 },
      folder,
    );
  }
  const before = await caches();
  deploy("build-b2", { dir: `${site}/b` });
  await page.goto(`${origin}/b/index.html`, { waitUntil: "load" });
  let after = [];
  for (const until = Date.now() + 20000; JSON.stringify(after.filter(ofB)) !== JSON.stringify([cacheOf("/b/", "build-b2")]); ) {
    if (Date.now() > until) await c.fail(`the caches after /b/'s new build: ${after}`);
    await sleep(250);
    after = await caches();
  }
  for (const name of before.filter((n) => !ofB(n)))
    if (!after.includes(name)) await c.fail(`/b/'s new build deleted ${name}: ${after}`);
  await page.setOfflineMode(true);
  await page.goto(`${origin}/a/index.html`, { waitUntil: "load" });
  await playOneProblem("/a/ offline after /b/'s new build");
  await c.noProblems();
} catch (e) {
  await c.fail(e.stack || String(e));
}
await browser.close();
console.log("offline end-to-end passed");
