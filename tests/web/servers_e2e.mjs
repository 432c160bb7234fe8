// The page as a school serves it (Debian's Chromium, headless, as a phone):
// Debian's nginx with its default configuration, the same with the site's
// snippet, and Apache with the site's .htaccess, each serving the site
// under /maths/zelplay/ (tests/e2e/lib/web_servers.sh starts them). For
// each: the types, the compression and the caching it sends; a first
// visit played to the menu, the worker's scope, each file fetched once
// (the worker takes what the page loaded) and the bytes of all of it; the
// menu from an empty cache under "Fast 3G" with a tap at the first paint,
// the page saying it is loading meanwhile; at an address that is not
// localhost over plain HTTP (no secure context), the page's note to the
// teacher, play all the same, and a second build copied over the first
// taken whole at the next reload, never mixed with the first.
// Usage: node servers_e2e.mjs SERVERS_JSON SCREENSHOT_DIR
import fs from "node:fs";
import { launch, newBuild, sleep } from "./helpers.mjs";

const [serversJson, shots] = process.argv.slice(2);
const servers = JSON.parse(fs.readFileSync(serversJson, "utf8"));
const kFolder = "/maths/zelplay/";
const kFirstVisitBudget = 120 * 1024; // bytes, every request's (reported)
const kHeaderBytes = 600; // a response's status line and headers, at most
// "Fast 3G" as Chromium's DevTools have it.
const kFast3g = { offline: false, latency: 562.5, downloadThroughput: 180000, uploadThroughput: 84375 };
const kPhone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

const browser = await launch(["--host-resolver-rules=MAP school.test 127.0.0.1"]);
let failures = 0;
const figures = [];
function fail(server, why) {
  console.log(`FAIL (servers_e2e, ${server}): ${why}`);
  failures++;
}

// What each server is to send: the snippet and the .htaccess set the types,
// compression and caching; nginx's own configuration leaves them out.
const kExpected = {
  nginx: { manifest: "application/octet-stream", compressed: false, caching: false },
  "nginx-snippet": { manifest: "application/manifest+json", compressed: true, caching: true },
  apache: { manifest: "application/manifest+json", compressed: true, caching: true },
};

// The site's files as its index.html names them.
function builtNames(www) {
  const index = fs.readFileSync(`${www}${kFolder}index.html`, "utf8");
  const name = (re) => re.exec(index)[1];
  return {
    js: name(/"(zelplay\.[0-9a-f]{12}\.js)"/),
    wasm: name(/"(zelplay\.[0-9a-f]{12}\.wasm)"/),
    page: name(/"(page\.[0-9a-f]{12}\.js)"/),
  };
}

async function checkHeaders(s, base) {
  const want = kExpected[s.name];
  const names = builtNames(s.www);
  const head = async (file) => {
    const r = await fetch(base + file, { headers: { "Accept-Encoding": "gzip, br" } });
    await r.arrayBuffer();
    if (r.status !== 200) fail(s.name, `${file}: status ${r.status}`);
    return (h) => (r.headers.get(h) || "").split(";")[0];
  };
  const wasm = await head(names.wasm);
  const js = await head(names.js);
  const page = await head("");
  const manifest = await head("manifest.webmanifest");
  if (wasm("content-type") !== "application/wasm") fail(s.name, `the wasm is sent as ${wasm("content-type")}`);
  if (!/javascript/.test(js("content-type"))) fail(s.name, `zelplay.js is sent as ${js("content-type")}`);
  if (manifest("content-type") !== want.manifest) fail(s.name, `the manifest is sent as ${manifest("content-type")}`);
  for (const [what, h] of [["the wasm", wasm], ["zelplay.js", js]]) {
    const encoded = ["gzip", "br"].includes(h("content-encoding"));
    if (encoded !== want.compressed) fail(s.name, `${what}'s Content-Encoding: "${h("content-encoding")}"`);
  }
  if (want.caching) {
    if (page("cache-control") !== "no-cache") fail(s.name, `the page's Cache-Control: "${page("cache-control")}"`);
    for (const [what, h] of [["the wasm", wasm], ["zelplay.js", js]])
      if (!/max-age=31536000/.test(h("cache-control"))) fail(s.name, `${what}'s Cache-Control: "${h("cache-control")}"`);
  }
}

// The access log's lines from `from` on: [path, status, bytes].
function logLines(s, from) {
  return fs
    .readFileSync(s.log, "utf8")
    .slice(from)
    .split("\n")
    .filter((l) => l.length)
    .map((l) => l.split(" ").slice(0, 3))
    .map(([path, status, bytes]) => [path, Number(status), Number(bytes)]);
}

async function phonePage(context) {
  const page = await context.newPage();
  await page.setViewport(kPhone);
  page.on("pageerror", (e) => console.log("page error: " + e.message));
  return page;
}

const atMenu = () => window.zelplay && window.zelplay.screen().some((r) => r.includes("select->:"));

async function toMenu(s, page, what) {
  await page.waitForSelector("#start:not([hidden])", { timeout: 20000 });
  await page.touchscreen.tap(195, 300);
  const ok = await page.waitForFunction(atMenu, { timeout: 30000 }).then(() => true, () => false);
  if (!ok) {
    fail(s.name, `no menu (${what})`);
    await page.screenshot({ path: `${shots}/servers_${s.name}_failure.png` });
  }
  return ok;
}

// A first visit: played to the menu, the worker in the site's folder
// filled; every request of it, the worker's too, from the server's log.
async function firstVisit(s, base) {
  const context = await browser.createBrowserContext();
  const page = await phonePage(context);
  const from = fs.statSync(s.log).size;
  await page.goto(base, { waitUntil: "load" });
  if (!(await toMenu(s, page, "first visit"))) return context.close();
  const scope = await page
    .waitForFunction(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      const keys = await caches.keys();
      return reg && reg.active && keys.length === 1 && reg.scope;
    }, { timeout: 20000 })
    .then((h) => h.jsonValue(), () => null);
  if (scope !== base) fail(s.name, `the worker's scope: ${scope}`);
  await sleep(500);
  const lines = logLines(s, from);
  const bytes = lines.reduce((sum, [, , b]) => sum + b, 0);
  const seen = new Map();
  for (const [path, status] of lines) {
    if (status !== 200 && status !== 304) fail(s.name, `${path}: status ${status} on the first visit`);
    seen.set(path, (seen.get(path) || 0) + 1);
  }
  // (sw.js is asked for again by the browser's own update check.)
  for (const [path, n] of seen) if (n > 1 && !path.endsWith("/sw.js")) fail(s.name, `${path} fetched ${n} times`);
  // Compressed, each file once: no more than the site's .gz copies of
  // what was asked for, and its headers.
  const gz = (path) => {
    const file = s.www + path + (path.endsWith("/") ? "index.html" : "");
    return fs.existsSync(file + ".gz") ? fs.statSync(file + ".gz").size : fs.statSync(file).size;
  };
  const bound = [...seen.keys()].reduce((sum, path) => sum + gz(path), 0) + kHeaderBytes * lines.length;
  if (kExpected[s.name].compressed && bytes > bound)
    fail(s.name, `the first visit moved ${bytes} B, more than the compressed files and headers' ${bound}`);
  const over = bytes > kFirstVisitBudget ? `, over the ${kFirstVisitBudget / 1024} KiB aimed at` : "";
  figures.push(`${s.name}: first visit ${bytes} B (${(bytes / 1024).toFixed(1)} KiB${over}) in ${lines.length} requests`);
  await context.close();
}

// From an empty cache under Fast 3G: a tap at the first paint; the menu's
// time after the navigation's start, and the loading notice before it.
async function slowVisit(s, base) {
  const context = await browser.createBrowserContext();
  const page = await phonePage(context);
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", kFast3g);
  await page.evaluateOnNewDocument(() => {
    const look = setInterval(() => {
      const e = document.getElementById("loading");
      if (e && !e.hidden) {
        window.loadingShownMs = performance.now();
        clearInterval(look);
      }
    }, 10);
  });
  const navigation = page.goto(base, { waitUntil: "load", timeout: 30000 });
  await page.waitForFunction(() => performance.getEntriesByType("paint").length > 0 && document.getElementById("start"),
                             { polling: 20, timeout: 20000 });
  const tapMs = await page.evaluate(() => performance.now());
  await page.touchscreen.tap(195, 300);
  const menuMs = await page
    .waitForFunction(() => (window.zelplay && window.zelplay.screen().some((r) => r.includes("select->:")) ? performance.now() : 0),
                     { polling: "raf", timeout: 30000 })
    .then((h) => h.jsonValue(), () => null);
  if (menuMs === null) {
    fail(s.name, "no menu under Fast 3G after a tap at the first paint");
    await page.screenshot({ path: `${shots}/servers_${s.name}_fast3g_failure.png` });
  } else {
    const r = await page.evaluate(() => ({ shown: window.loadingShownMs, first: window.zelplay.firstPictureMs }));
    if (!(r.shown <= r.first)) fail(s.name, `no loading notice before the first picture (${JSON.stringify(r)})`);
    // A generous bound: the figure itself goes to docs/performance.md.
    if (menuMs > 15000) fail(s.name, `the menu came ${menuMs} ms after the navigation under Fast 3G`);
    figures.push(`${s.name}: Fast 3G, the tap at ${tapMs.toFixed(0)} ms, the menu at ${menuMs.toFixed(0)} ms`);
  }
  await navigation.catch(() => {});
  await context.close();
}

// Plain HTTP at a name that is not localhost: the note, play, and a second
// build copied over the first.
async function plainHttp(s) {
  const base = `http://school.test:${s.port}${kFolder}`;
  const context = await browser.createBrowserContext();
  const page = await phonePage(context);
  await page.goto(base, { waitUntil: "load" });
  const r = await page.evaluate(() => ({
    secure: window.isSecureContext,
    worker: "serviceWorker" in navigator,
    note: document.getElementById("insecure").offsetParent !== null ? document.getElementById("insecure").innerText : "",
  }));
  if (r.secure || r.worker) fail(s.name, `school.test is a secure context here: ${JSON.stringify(r)}`);
  for (const w of ["offline", "install", "https"]) if (!r.note.includes(w)) fail(s.name, `the note lacks "${w}": "${r.note}"`);
  await page.screenshot({ path: `${shots}/servers_${s.name}_plain_http.png` });
  if (!(await toMenu(s, page, "plain HTTP"))) return context.close();

  // Build two copied over build one; one reload takes it whole.
  const dir = `${s.www}${kFolder}`;
  const one = builtNames(s.www);
  newBuild(dir, "build-two", { files: ["page.js", "zelplay.js", "zelplay.wasm"] });
  const two = builtNames(s.www);
  await page.reload({ waitUntil: "load" });
  // (The program is asked for after the first paint, so it may come after
  // the load event: its files are looked for once the menu is there.)
  await toMenu(s, page, "build two over plain HTTP");
  const loaded = await page.evaluate(() => performance.getEntriesByType("resource").map((e) => e.name.split("/").pop()));
  for (const f of Object.values(one)) if (loaded.includes(f)) fail(s.name, `after the reload the page loaded build one's ${f}`);
  for (const f of Object.values(two)) if (!loaded.includes(f)) fail(s.name, `after the reload build two's ${f} is not loaded`);
  await context.close();
}

try {
  for (const s of servers) {
    const base = `http://127.0.0.1:${s.port}${kFolder}`;
    console.log(`== ${s.name} ${base}`);
    await checkHeaders(s, base);
    await firstVisit(s, base);
    await slowVisit(s, base);
    await plainHttp(s);
  }
} catch (e) {
  fail("all", e.stack || String(e));
}
await browser.close();
for (const f of figures) console.log(f);
if (failures) process.exit(1);
console.log("servers end-to-end passed");
