// What the page's browser tests share: Debian's Chromium started headless,
// the screen read back from the console memory, waits for what it shows,
// and a failure that says what was on the screen and keeps a screenshot.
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
