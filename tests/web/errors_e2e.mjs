// When the game cannot run, the page says so in plain words (Debian's
// Chromium, headless): opened from the disk, without zelplay.wasm, with a
// damaged one, in a browser without WebAssembly, and when the start fails.
// Never the toolchain's own text, never a "Start again" that cannot help.
// Usage: node errors_e2e.mjs URL SCREENSHOT_DIR SITE_DIR
import { launch, sleep } from "./helpers.mjs";

const [url, shots, site] = process.argv.slice(2);
const browser = await launch(["--allow-file-access-from-files"]);

async function fail(why) {
  console.log("FAIL (errors_e2e): " + why);
  await browser.close();
  process.exit(1);
}

// Opens the page so, presses a key (with `start`, before the message is
// looked for), and returns what the page shows.
async function shown(name, target, prepare, start = false) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  // Each visit from the server, not from the copy an earlier one kept.
  await page.setBypassServiceWorker(true);
  if (prepare) await prepare(page);
  await page.goto(target, { waitUntil: "load" });
  if (start) {
    await page.waitForFunction(() => window.zelplay.ready, { timeout: 10000 }).catch(() => fail(`${name}: not loaded`));
    await page.keyboard.press("Space");
  }
  await page
    .waitForFunction(() => !document.getElementById("problem").hidden, { timeout: 10000 })
    .catch(() => fail(`${name}: no message`));
  // A key typed at the message starts nothing.
  await page.keyboard.press("KeyA");
  await sleep(300);
  const r = await page.evaluate(() => ({
    text: document.getElementById("problem").innerText,
    visible: document.body.innerText,
    again: document.getElementById("again").offsetParent !== null,
    reload: document.getElementById("reload").offsetParent !== null,
    started: window.zelplay.started,
  }));
  await page.screenshot({ path: `${shots}/errors_${name}.png` });
  await page.close();
  if (r.again) await fail(`${name}: a "Start again" button`);
  if (r.started) await fail(`${name}: a session started`);
  for (const dev of ["Aborted", "RuntimeError", "wasm streaming", "asynchronously", "undefined", "Error:"])
    if (r.visible.includes(dev)) await fail(`${name}: the toolchain's text on the page: ${r.visible}`);
  return r;
}

function expect(name, r, words, reload) {
  for (const w of words) if (!r.text.includes(w)) return fail(`${name}: "${w}" not in: ${r.text}`);
  if (r.reload !== reload) return fail(`${name}: the reload button ${r.reload ? "offered" : "missing"}`);
}

try {
  // From the disk: it must be served; the command that serves it.
  let r = await shown("file", `file://${site}/index.html`);
  await expect("file", r, ["web server", "python3 -m http.server", "http://localhost:8000/"], false);

  // zelplay.wasm missing, or damaged.
  const wasm = (body, status) => async (page) => {
    await page.setRequestInterception(true);
    page.on("request", (q) => {
      if (/\/zelplay\.[0-9a-f]{12}\.wasm$/.test(q.url())) q.respond({ status, contentType: "application/wasm", body });
      else q.continue();
    });
  };
  r = await shown("missing_wasm", url, wasm("Not found", 404));
  await expect("missing_wasm", r, ["zelplay.wasm", "missing or damaged", "Reload"], true);
  r = await shown("broken_wasm", url, wasm(Buffer.from("\0asm\x01\0\0\0 this is not a program"), 200));
  await expect("broken_wasm", r, ["zelplay.wasm", "missing or damaged", "Reload"], true);

  // zelplay.js missing.
  r = await shown("missing_js", url, async (page) => {
    await page.setRequestInterception(true);
    page.on("request", (q) => (/\/zelplay\.[0-9a-f]{12}\.js$/.test(q.url()) ? q.respond({ status: 404, body: "" }) : q.continue()));
  });
  await expect("missing_js", r, ["zelplay.js", "Reload"], true);

  // A browser without WebAssembly.
  r = await shown("no_webassembly", url, (page) => page.evaluateOnNewDocument(() => delete window.WebAssembly));
  await expect("no_webassembly", r, ["WebAssembly", "Chrome"], false);

  // The start fails.
  r = await shown("failed_start", url, (page) =>
    page.evaluateOnNewDocument(() =>
      window.addEventListener("zelplay-ready", () => {
        window.Module._zel_run_session = () => {
          throw new Error("no memory");
        };
      }),
    ),
    true,
  );
  await expect("failed_start", r, ["stopped", "another browser"], true);
} catch (e) {
  await fail(e.stack || String(e));
}
await browser.close();
console.log("errors end-to-end passed");
