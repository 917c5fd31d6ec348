// The browser build measured in headless chromium (software WebGL): the bytes the page loads
// until the menu answers taps, and the frames drawn per second during a race.
//   node first_load_and_fps.mjs URL
import { GamePage, launchChromium, sleep } from '../../tests/web/browser.mjs';

const url = process.argv[2];
const { browser } = await launchChromium();
const page = await browser.newPage();
let bytes = 0;
const session = await page.target().createCDPSession();
await session.send('Network.enable');
session.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
const game = new GamePage(page, url);
await page.emulate({ viewport: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true } });
const started = Date.now();
await page.goto(url, { waitUntil: 'load' });
await game.waitUntilStarted();  // the first scene answers taps once the game has started
const firstLoadMs = Date.now() - started;
const firstLoadBytes = bytes;
await game.command('set ShowAds boolean false');
bytes = 0;
const reloadStart = Date.now();
await page.reload({ waitUntil: 'load' });
await game.waitUntilStarted();
await game.waitForScene('menu', 30000);
const menuMs = Date.now() - reloadStart;
// Drawn frames: requestAnimationFrame callbacks that changed the canvas are not visible from
// outside, so the browser's own frame count stands in, beside the game clock's frames.
await game.command('set NoLapsSingle number 3');
await game.command('set-global GameType text Single');
await game.command('open game');
await game.waitForScene('game');
await sleep(6000);
await game.command('autopilot on');
const before = await page.evaluate(() => new Promise((resolve) => {
  let frames = 0;
  const t0 = performance.now();
  function tick() { frames++; if (performance.now() - t0 < 10000) requestAnimationFrame(tick); else resolve({ frames, ms: performance.now() - t0 }); }
  requestAnimationFrame(tick);
}));
const clock = await game.command('time');
console.log(`first load: ${(firstLoadBytes / 1e6).toFixed(2)} MB transferred, game interactive after ${firstLoadMs} ms`);
console.log(`second load (service worker and cache): ${(bytes / 1e6).toFixed(2)} MB transferred, menu after ${menuMs} ms`);
console.log(`race in headless chromium: ${(before.frames * 1000 / before.ms).toFixed(1)} browser frames/s over ${(before.ms / 1000).toFixed(1)} s; game clock ${clock}`);
console.log(`total ${(Date.now() - started) / 1000} s`);
await browser.close();
