// WebGL draw calls the browser build makes while a screen rests, against frames the browser
// offers (requestAnimationFrame): at rest the frame callback only ticks the game's clock.
// Usage: node bench/web/rest_draws.mjs URL   (NODE_PATH=tests/web/node_modules)
import { launchChromium, kPhone } from '../../tests/web/browser.mjs';

const [url] = process.argv.slice(2);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const { browser } = await launchChromium();
try {
  const page = await browser.newPage();
  await page.emulate({ viewport: kPhone, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
  await page.evaluateOnNewDocument(() => {
    window.__draws = 0;
    window.__frames = 0;
    for (const proto of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
      for (const name of ['drawArrays', 'drawElements']) {
        const original = proto[name];
        proto[name] = function (...args) { window.__draws++; return original.apply(this, args); };
      }
    }
    const tick = () => { window.__frames++; requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun === true, { timeout: 60000 });
  const command = (l) => page.evaluate((x) => Module.ccall('durnholt_command', 'string', ['string'], [x]), l);
  await command('set ShowAds boolean false');
  await command('open menu');
  await sleep(4000);  // the fade and the opening slides
  const count = () => page.evaluate(() => ({ draws: window.__draws, frames: window.__frames }));
  const moving = await count();
  await command('open selectcar');
  await sleep(1000);
  const during = await count();
  await sleep(3000);  // car selection at rest
  const before = await count();
  await sleep(3000);
  const after = await count();
  console.log(`while a screen changes (1 s): ${during.draws - moving.draws} draw calls in ${during.frames - moving.frames} browser frames`);
  console.log(`a screen at rest (3 s): ${after.draws - before.draws} draw calls in ${after.frames - before.frames} browser frames`);
} finally {
  await browser.close();
}
