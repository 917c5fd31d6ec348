// The browser build in Debian's chromium, driven through puppeteer-core: a phone-sized
// landscape view with touch. Taps and touches are real touch events on the page; what the
// game shows is read through the headless runner's commands on the live game
// (Module.ccall('durnholt_command', ...)): scene, objects, texts, get, alert.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const kPhone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const kContent = { width: 480, height: 320 };

export async function launchChromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'durnholt-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    // A phone's rule for sound: an audio context runs only after the page has had a touch.
    '--autoplay-policy=document-user-activation-required', `--user-data-dir=${profile}`];
  // Chromium's sandbox refuses to run as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: 'new', args });
  return { browser, profile };
}

// One page of the game with its console kept for the report.
export class GamePage {
  constructor(page, url) {
    this.page = page;
    this.url = url;
    this.log = [];
    page.on('console', (m) => this.log.push(m.text()));
    page.on('pageerror', (e) => this.log.push('page error: ' + e.message));
  }

  static async open(browser, url) {
    const page = await browser.newPage();
    await page.emulate({ viewport: kPhone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36' });
    const game = new GamePage(page, url);
    await page.goto(url, { waitUntil: 'load' });
    await game.waitUntilStarted();
    return game;
  }

  // The page's CDP session, for touches and for looking into the page.
  async cdp() {
    if (!this.session) this.session = await this.page.target().createCDPSession();
    return this.session;
  }

  // fn(...args) in the page, its value back. Unlike puppeteer's page.evaluate, which runs as a
  // user gesture and so gives the page the activation a phone's browser waits for before it
  // lets sound play, this is no gesture: only the test's touches, clicks and keys are.
  async evaluate(fn, ...args) {
    const expression = `(${fn})(...${JSON.stringify(args)})`;
    const answer = await (await this.cdp()).send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (answer.exceptionDetails) throw new Error(`in the page: ${answer.exceptionDetails.exception?.description || answer.exceptionDetails.text}`);
    return answer.result.value;
  }

  async waitUntilStarted(timeoutMs = 60000) {
    await this.waitFor('the game to start', () => this.evaluate(() => typeof Module !== 'undefined' && Module.calledRun === true &&
      Module.ccall('durnholt_command', 'string', ['string'], ['scene']) !== '').catch(() => false), timeoutMs);
  }

  // One runner command on the live game and its answer line.
  command(line) {
    return this.evaluate((l) => Module.ccall('durnholt_command', 'string', ['string'], [l]), line);
  }

  async waitFor(what, test, timeoutMs = 30000) {
    const until = Date.now() + timeoutMs;
    let last;
    for (;;) {
      last = await test();
      if (last && last.ok !== false) return last;
      if (Date.now() > until) throw new Error(`timed out waiting for ${what} (last: ${JSON.stringify(last)})`);
      await sleep(100);
    }
  }

  async waitForScene(name, timeoutMs = 30000) {
    await this.waitFor(`scene "${name}"`, async () => (await this.command('scene')) === name, timeoutMs);
  }

  // The visible images: [{file, x, y, w, h, alpha}] in content units.
  async objects() {
    const line = await this.command('objects');
    if (!line || line === 'none') return [];
    return line.split(' | ').map((item) => {
      const [file, x, y, size, alpha] = item.trim().split(' ');
      const [w, h] = size.split('x').map(Number);
      return { file, x: +x, y: +y, w, h, alpha: +alpha };
    });
  }

  // The image of that file that a finger can reach: on the screen (the content area and the
  // letterbox's margins, where the race's buttons stand on a wide phone) and not at opacity 0.
  async findImage(file) {
    const all = await this.objects();
    const s = await this.screenArea();
    return all.find((o) => o.file.split('#')[0] === file && o.alpha > 0 &&
      o.x > s.left && o.x < s.right && o.y > s.top && o.y < s.bottom) || null;
  }

  // The visible screen in content units.
  async screenArea() {
    const box = await this.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { width: r.width, height: r.height };
    });
    const scale = Math.min(box.width / kContent.width, box.height / kContent.height);
    const left = -(box.width - kContent.width * scale) / 2 / scale;
    const top = -(box.height - kContent.height * scale) / 2 / scale;
    return { left, top, right: left + box.width / scale, bottom: top + box.height / scale };
  }

  async waitForImage(file, timeoutMs = 15000) {
    return this.waitFor(`image ${file}`, () => this.findImage(file), timeoutMs);
  }

  // Where a content point lies on the page: the canvas letterboxes the content area.
  async pagePoint(x, y) {
    const box = await this.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    const scale = Math.min(box.width / kContent.width, box.height / kContent.height);
    return {
      x: box.left + (box.width - kContent.width * scale) / 2 + x * scale,
      y: box.top + (box.height - kContent.height * scale) / 2 + y * scale,
    };
  }

  async tapContent(x, y) {
    const p = await this.pagePoint(x, y);
    await this.page.touchscreen.tap(p.x, p.y);
  }

  // Taps the image once it can be reached, after the screen's slide has settled.
  async tapImage(file) {
    await this.waitForImage(file);
    await sleep(600);
    const image = await this.waitForImage(file);
    await this.tapContent(image.x, image.y);
  }

  // Several fingers at once (CDP touch points): fingers = [{x, y}] in content units.
  async touch(type, fingers) {
    // One session for the whole gesture: the browser pairs a touch's end with its start.
    const session = await this.cdp();
    const touchPoints = [];
    for (const [i, f] of fingers.entries()) {
      const p = await this.pagePoint(f.x, f.y);
      touchPoints.push({ x: p.x, y: p.y, id: i + 1, radiusX: 5, radiusY: 5, force: 1 });
    }
    await session.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : touchPoints });
  }

  async shot(dir, name) {
    const file = path.join(dir, name + '.png');
    await this.page.screenshot({ path: file });
    return file;
  }
}

export function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// "number 5" -> 5, "boolean true" -> true, "text \"a\"" -> "a": a runner answer's value.
export function valueOf(answer) {
  const [type, ...rest] = answer.split(' ');
  const v = rest.join(' ');
  if (type === 'number') return Number(v);
  if (type === 'boolean') return v === 'true';
  if (type === 'text') return JSON.parse(v);
  return undefined;
}

// The advert interlude: its house advert is closed with its X, then Continue goes on to `next`
// (when no advert came up the interlude goes on by itself). `shot` = [dir, name] screenshots it.
export async function passInterlude(game, next, shot = null, timeoutMs = 30000) {
  const closeButton = / *"X" ([0-9.]+) ([0-9.]+)/;
  await game.waitFor(`the advert or "${next}"`, async () =>
    (await game.command('scene')) === next || closeButton.test(await game.command('texts')), timeoutMs);
  if (shot) await game.shot(...shot);
  if ((await game.command('scene')) !== next) {
    const x = closeButton.exec(await game.command('texts'));
    await game.tapContent(Number(x[1]), Number(x[2]));
    await game.tapImage('images/butcontinue.png');
  }
  await game.waitForScene(next, timeoutMs);
}

// Named steps of a browser test: each reports "ok" or "not ok" with the page's last console
// lines and a screenshot of the failure; `currentGame()` names the page of the moment.
export function stepRunner(shots, currentGame) {
  const runner = { failed: 0 };
  runner.step = async (name, body) => {
    const started = Date.now();
    try {
      await body();
      console.log(`ok - ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (error) {
      runner.failed++;
      console.log(`not ok - ${name}: ${error.message}`);
      const game = currentGame();
      if (game) {
        await game.shot(shots, 'failed-' + name.replace(/[^a-z0-9]+/gi, '-')).catch(() => {});
        console.log(game.log.slice(-25).map((l) => '    # ' + l).join('\n'));
      }
      throw error;
    }
  };
  return runner;
}
