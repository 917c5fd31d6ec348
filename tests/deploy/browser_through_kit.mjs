// The site and the browser build of the game in Debian's chromium through the deploy kit's
// nginx over https, trusting the test's certificate alone (pinned by its key): every page
// answers without a refused resource or a script error, a challenge link lands on the race,
// and the game's page loads its script, which reaches the race service from the page's origin.
// Prints one line per check, "PASS name" or "FAIL name: why", and takes a screenshot of each page.
//   node browser_through_kit.mjs BASE_URL CERT_PEM PLAN_JSON SHOTS_DIR
// PLAN_JSON: {"pages": {"name": "/path", ...}, "challenge": "/race?...", "challenged": "/race/ID",
//             "game": "/play/", "player": "NAME"}
import { createRequire } from "node:module";
import crypto from "node:crypto";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const require = createRequire(path.join(process.env.DURNHOLT_NODE_MODULES || process.cwd(), "node_modules", "x.js"));
const puppeteer = require("puppeteer-core");

const [base, certificate, planFile, shots] = process.argv.slice(2);
const plan = JSON.parse(fs.readFileSync(planFile, "utf8"));
fs.mkdirSync(shots, { recursive: true });
let failures = 0;
function report(name, ok, why = "") {
  console.log(ok ? `PASS ${name}` : `FAIL ${name}: ${why}`);
  if (!ok) failures++;
}

// chromium accepts the test's self-signed certificate by the hash of its public key, and no other.
const key = new crypto.X509Certificate(fs.readFileSync(certificate)).publicKey.export({ type: "spki", format: "der" });
const pin = crypto.createHash("sha256").update(key).digest("base64");
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "durnholt-chromium-"));
const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
              `--ignore-certificate-errors-spki-list=${pin}`];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args,
                                         userDataDir: profile, protocolTimeout: 60000 });

async function open(url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  const problems = [];
  page.on("console", (message) => { if (message.type() === "error") problems.push(message.text()); });
  page.on("pageerror", (error) => problems.push(String(error)));
  page.on("requestfailed", (request) => problems.push(`request failed: ${request.url()}`));
  page.on("response", (response) => {
    if (response.status() >= 400) problems.push(`${response.status()} for ${response.url()}`);
  });
  const response = await page.goto(base + url, { waitUntil: "networkidle0", timeout: 30000 });
  return { page, problems, response };
}

try {
  for (const [name, url] of Object.entries(plan.pages)) {
    const { page, problems, response } = await open(url);
    report(`${name} answers 200 over https`, response.status() === 200 && page.url().startsWith("https:"),
           `status ${response.status()} at ${page.url()}`);
    report(`${name} has no errors`, problems.length === 0, problems.join(" | "));
    const heading = await page.$eval("h1", (h) => h.textContent.trim()).catch(() => "");
    report(`${name} has a heading`, heading.length > 0, "no h1");
    const security = response.headers();
    report(`${name} is sent with nosniff`, security["x-content-type-options"] === "nosniff",
           security["x-content-type-options"]);
    report(`${name} keeps its content policy`, (security["content-security-policy"] || "").includes("default-src 'none'"),
           security["content-security-policy"]);
    await page.screenshot({ path: path.join(shots, `kit-${name.replace(/ /g, "-")}.png`), fullPage: true });
    await page.close();
  }

  // The link of the game's challenge message follows the redirect to the race, over https.
  {
    const { page, problems } = await open(plan.challenge);
    report("the challenge link lands on the race", page.url() === base + plan.challenged, page.url());
    const text = await page.evaluate(() => document.body.innerText);
    report("the challenged race shows its driver", text.includes(plan.player), text.slice(0, 200));
    report("the challenged race has no errors", problems.length === 0, problems.join(" | "));
    await page.close();
  }

  // The browser build: its page and script load, and the script's request to the race
  // service (same origin) comes back with the stored race.
  {
    const { page, problems, response } = await open(plan.game);
    report("the game's page answers 200", response.status() === 200, `status ${response.status()}`);
    await page.waitForFunction(() => document.body.dataset.races !== undefined, { timeout: 10000 }).catch(() => {});
    const races = await page.evaluate(() => document.body.dataset.races || "");
    report("the game's request reaches the race service", races.includes(plan.player), races);
    const canvas = await page.$("canvas");
    report("the game's page has its canvas", canvas !== null, "no canvas");
    report("the game's page has no errors", problems.length === 0, problems.join(" | "));
    await page.close();
  }
} catch (error) {
  report("the checks ran to their end", false, String(error && error.stack || error));
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(failures === 0 ? 0 : 1);
