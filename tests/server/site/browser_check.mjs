// Browser checks of the race service's web site in Debian's chromium, driven by puppeteer-core:
// every page renders without a refused resource or a script error, player names that look like
// markup stay text, the replay moves the ghost along the recorded path, and at a phone's width
// no page scrolls sideways. Prints one line per check, "PASS name" or "FAIL name: why", and
// takes a screenshot of every page at both widths.
//   node browser_check.mjs BASE_URL PAGES_JSON SHOTS_DIR
// PAGES_JSON: {"pages": {"name": "/path", ...}, "race": "/race/ID", "scriptName": "..."}
import { createRequire } from "node:module";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const require = createRequire(path.join(process.env.DURNHOLT_NODE_MODULES || process.cwd(), "node_modules", "x.js"));
const puppeteer = require("puppeteer-core");

const [base, pagesFile, shots] = process.argv.slice(2);
const plan = JSON.parse(fs.readFileSync(pagesFile, "utf8"));
fs.mkdirSync(shots, { recursive: true });
let failures = 0;
function report(name, ok, why = "") {
  console.log(ok ? `PASS ${name}` : `FAIL ${name}: ${why}`);
  if (!ok) failures++;
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), "durnholt-chromium-"));
const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args,
                                         userDataDir: profile, protocolTimeout: 60000 });

// Opens a page and collects what went wrong on it: script errors, refused resources (the
// security policy's reports come to the console), failed requests, dialogs opened by script.
async function open(url, viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const problems = [];
  page.on("console", (message) => { if (message.type() === "error") problems.push(message.text()); });
  page.on("pageerror", (error) => problems.push(String(error)));
  page.on("requestfailed", (request) => problems.push(`request failed: ${request.url()}`));
  page.on("dialog", async (dialog) => { problems.push(`script opened a dialog: ${dialog.message()}`); await dialog.dismiss(); });
  const response = await page.goto(base + url, { waitUntil: "networkidle0", timeout: 30000 });
  return { page, problems, status: response.status() };
}

const desktop = { width: 1280, height: 800 };
const phone = { width: 375, height: 667, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };

try {
  // Every page, at a desktop's width and a phone's.
  for (const [name, url] of Object.entries(plan.pages)) {
    for (const [size, viewport] of [["desktop", desktop], ["phone", phone]]) {
      const { page, problems, status } = await open(url, viewport);
      // The second visit (the phone's) asks with the page's ETag and gets 304 with nothing new.
      const wanted = name === "missing" ? 404 : size === "desktop" ? 200 : 304;
      report(`${name} ${size} answers ${wanted}`, status === wanted, `status ${status}`);
      report(`${name} ${size} has no errors`, problems.length === (name === "missing" ? 1 : 0), problems.join(" | "));
      const heading = await page.$eval("h1", (h) => h.textContent.trim()).catch(() => "");
      report(`${name} ${size} has a heading`, heading.length > 0, "no h1");
      if (size === "phone") {
        const widths = await page.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
        report(`${name} phone has no sideways scroll`, widths[0] <= widths[1], `content ${widths[0]} px in ${widths[1]} px`);
      }
      await page.screenshot({ path: path.join(shots, `${name}-${size}.png`), fullPage: true });
      await page.close();
    }
  }

  // A name with markup in it is text on the page, and its script never runs.
  for (const url of [plan.pages.track, plan.pages.players, plan.pages.home]) {
    const { page, problems } = await open(url, desktop);
    const shown = await page.evaluate((name) => document.body.innerText.includes(name), plan.scriptName);
    const injected = await page.evaluate(() => document.querySelectorAll("img[src=x], script:not([src]), [onerror]").length);
    report(`the markup name on ${url} shows as text`, shown, "the name is not in the page's text");
    report(`the markup name on ${url} adds no element`, injected === 0, `${injected} elements made from the name`);
    report(`the markup name on ${url} runs nothing`, problems.length === 0, problems.join(" | "));
    await page.close();
  }

  // The replay: play moves the ghost along the path, pause holds it, the slider places it.
  {
    const { page, problems } = await open(plan.race, desktop);
    await page.waitForSelector("#replay[data-ready=yes]", { timeout: 10000 });
    const route = await page.evaluate(async () => (await fetch(document.getElementById("replay").dataset.path)).json());
    const ghost = () => page.$eval("#ghost", (g) => [parseFloat(g.getAttribute("cx")), parseFloat(g.getAttribute("cy"))]);
    const nearestOnPath = ([x, y]) => {
      let best = Infinity;
      for (let i = 1; i < route.x.length; i++) {
        // distance to the segment between samples i-1 and i
        const ax = route.x[i - 1], ay = route.y[i - 1], bx = route.x[i], by = route.y[i];
        const l = (bx - ax) ** 2 + (by - ay) ** 2;
        const t = l === 0 ? 0 : Math.max(0, Math.min(1, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / l));
        best = Math.min(best, Math.hypot(x - (ax + t * (bx - ax)), y - (ay + t * (by - ay))));
      }
      return best;
    };
    const start = await ghost();
    report("the ghost starts on the start slot", Math.hypot(start[0] - route.x[0], start[1] - route.y[0]) < 0.5, `${start}`);
    await page.click("#play");
    const seen = [];
    for (let i = 0; i < 6; i++) {
      await new Promise((done) => setTimeout(done, 250));
      seen.push(await ghost());
    }
    const moved = Math.hypot(seen[5][0] - start[0], seen[5][1] - start[1]);
    report("play moves the ghost", moved > 50, `moved ${moved.toFixed(1)} units in 1.5 s`);
    const off = Math.max(...seen.map(nearestOnPath));
    report("the ghost stays on the recorded path", off < 1, `${off.toFixed(2)} units off the path`);
    const clock = await page.$eval("#clock", (c) => parseFloat(c.textContent));
    // At least the time waited (the page's clock is the wall clock), never past the race's end.
    report("the clock runs with the replay", clock >= 1.4 && clock < route.t[route.t.length - 1], `clock ${clock}`);
    await page.click("#play");  // pause
    const paused = await ghost();
    await new Promise((done) => setTimeout(done, 500));
    const still = await ghost();
    report("pause holds the ghost", paused[0] === still[0] && paused[1] === still[1], `${paused} then ${still}`);
    const label = await page.$eval("#play", (b) => b.textContent);
    report("the button reads Play while paused", label === "Play", label);
    // The slider at 40 s puts the ghost where the recording is 40 s after the green light.
    await page.$eval("#time", (s) => { s.value = "40"; s.dispatchEvent(new Event("input", { bubbles: true })); });
    const at40 = await ghost();
    let i = route.t.findIndex((t) => t >= 40);
    const f = (40 - route.t[i - 1]) / (route.t[i] - route.t[i - 1]);
    const want = [route.x[i - 1] + f * (route.x[i] - route.x[i - 1]), route.y[i - 1] + f * (route.y[i] - route.y[i - 1])];
    report("the slider places the ghost at its time", Math.hypot(at40[0] - want[0], at40[1] - want[1]) < 0.2,
           `${at40} for ${want}`);
    report("the replay has no errors", problems.length === 0, problems.join(" | "));
    await page.screenshot({ path: path.join(shots, "race-replaying.png"), fullPage: true });
    await page.close();
  }
} catch (error) {
  report("the checks ran to their end", false, String(error && error.stack || error));
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(failures === 0 ? 0 : 1);
