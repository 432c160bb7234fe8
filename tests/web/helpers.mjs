// What the page's browser tests share: Debian's Chromium started headless,
// the screen read back from the console memory, waits for what it shows,
// and a failure that says what was on the screen and keeps a screenshot.
import crypto from "node:crypto";
import fs from "node:fs";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function launch(extraArgs = []) {
  const args = ["--disable-gpu", "--no-first-run", "--disable-background-networking", ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    protocolTimeout: 30000,
    args,
  });
}

// The problem on the ladder: "55·+·47" on its row.
export function problemOf(rows) {
  for (let r = 0; r < rows.length; ++r) {
    const m = /(\d+)\D([+-])\D(\d+)/.exec(rows[r]);
    if (m) return { row: r, top: Number(m[1]), sign: m[2], bottom: Number(m[3]) };
  }
  return null;
}
export const answerOf = (p) => (p.sign === "+" ? p.top + p.bottom : p.top - p.bottom);

// A page's checks: each failure ends the test with the screen and a
// screenshot named after the test.
export function checks(browser, page, shots, name) {
  const problems = [];
  page.on("pageerror", (e) => problems.push("page error: " + e.message));
  page.on("console", (m) => {
    if (m.type() === "error" && !m.text().includes("favicon")) problems.push("console: " + m.text());
  });
  const screen = () => page.evaluate(() => window.zelplay.screen());
  const squeezed = async () => (await screen()).map((r) => r.replace(/ /g, ""));
  const c = {
    problems,
    screen,
    squeezed,
    async fail(why) {
      console.log(`FAIL (${name}): ${why}`);
      try {
        console.log("--- screen ---\n" + (await screen()).join("\n"));
      } catch (e) {
        console.log("(no screen: " + e.message + ")");
      }
      try {
        await page.screenshot({ path: `${shots}/${name}_failure.png` });
        console.log(`screenshot: ${shots}/${name}_failure.png`);
      } catch (e) {
        console.log("(no screenshot: " + e.message + ")");
      }
      await browser.close();
      process.exit(1);
    },
    async waitFor(what, test, timeoutMs = 8000) {
      const until = Date.now() + timeoutMs;
      for (;;) {
        const rows = await squeezed();
        if (test(rows)) return rows;
        if (Date.now() > until) await c.fail(`${what} never appeared`);
        await sleep(50);
      }
    },
    waitText(text, timeoutMs) {
      return c.waitFor(`"${text}"`, (rows) => rows.some((r) => r.includes(text)), timeoutMs);
    },
    cell(row, col) {
      return page.evaluate((r, cc) => window.zelplay.cell(r, cc), row, col);
    },
    async noProblems() {
      if (problems.length) await c.fail(problems.join("\n"));
    },
  };
  return c;
}

// A new build of the site in `dir`, laid out as the build lays one out:
// each of `files` (page.js, zelplay.js, zelplay.wasm) changed by `marker`
// and written under its new contents' name (page.0123456789ab.js), the
// old build's files left beside (a copy over the old one); index.html
// names the new ones and sw.js lists them under the build name `marker`
// (with `stale`, with the hashes of the old contents: a copy cut short).
// Each changed file's compressed copies are written again.
export function newBuild(dir, marker, { files = ["page.js"], stale = false } = {}) {
  const sha256 = (data) => crypto.createHash("sha256").update(data).digest("hex");
  // The file, and the compressed copies that the file it replaces has.
  const write = (name, data, like = name) => {
    fs.writeFileSync(`${dir}/${name}`, data);
    if (fs.existsSync(`${dir}/${like}.gz`)) fs.writeFileSync(`${dir}/${name}.gz`, zlib.gzipSync(data, { level: 9 }));
    if (fs.existsSync(`${dir}/${like}.br`)) fs.writeFileSync(`${dir}/${name}.br`, zlib.brotliCompressSync(data));
  };
  let index = fs.readFileSync(`${dir}/index.html`, "utf8");
  let sw = fs.readFileSync(`${dir}/sw.js`, "utf8");
  for (const f of files) {
    const [stem, ext] = f.split(".");
    const old = new RegExp(`"(${stem}\\.[0-9a-f]{12}\\.${ext})"`).exec(index)[1];
    const before = fs.readFileSync(`${dir}/${old}`);
    // A wasm module takes a custom section at its end (id 0, size, name).
    const mark = Buffer.from(marker);
    const after =
      ext === "wasm"
        ? Buffer.concat([before, Buffer.from([0, mark.length + 1, mark.length]), mark])
        : Buffer.concat([before, Buffer.from(`\n// ${marker}\n`)]);
    const sum = sha256(after);
    const name = `${stem}.${sum.slice(0, 12)}.${ext}`;
    write(name, after, old);
    index = index.replace(`"${old}"`, `"${name}"`);
    sw = sw.replace(new RegExp(`"${old}": "[0-9a-f]+"`), `"${name}": "${stale ? sha256(before) : sum}"`);
  }
  write("index.html", index);
  sw = sw.replace(/"index\.html": "[0-9a-f]+"/, `"index.html": "${sha256(index)}"`);
  sw = sw.replace(/const kBuild = "[^"]*"/, `const kBuild = "${marker}"`);
  write("sw.js", sw);
}
