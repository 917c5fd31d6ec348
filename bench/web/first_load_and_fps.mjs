// The browser build measured in headless chromium (software WebGL): the bytes the page loads
// before the game runs and answers taps (the page, its script, the wasm and the first load of
// assets; the late parts come after), and the frames drawn per second during a race.
//   node first_load_and_fps.mjs URL
import { GamePage, kPhone, launchChromium, sleep } from '../../tests/web/browser.mjs';

const url = process.argv[2];
const { browser } = await launchChromium();
const page = await browser.newPage();
let bytes = 0;
const session = await page.target().createCDPSession();
await session.send('Network.enable');
session.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
const game = new GamePage(page, url);
await page.emulate({ viewport: kPhone });
const started = Date.now();
await page.goto(url, { waitUntil: 'load' });
await game.waitUntilStarted();  // the first scene answers taps once the game has started
const firstLoadMs = Date.now() - started;
// What was fetched before the game's start: every request begun before the runtime was ready.
const beforeStart = await page.evaluate(() => {
  const ready = performance.getEntriesByName('durnholt-runtime-ready')[0].startTime;
  const nav = performance.getEntriesByType('navigation')[0];
  const early = performance.getEntriesByType('resource').filter((r) => r.startTime < ready);
  return {
    bytes: nav.transferSize + early.reduce((sum, r) => sum + r.transferSize, 0),
    files: early.map((r) => `${r.name.split('/').pop()} ${(r.transferSize / 1e6).toFixed(2)} MB`),
  };
});
// The late parts the menu asks for on its own (the sharper pictures, the music) come next.
await sleep(3000);
const afterMenuBytes = bytes;
await game.command('set ShowAds boolean false');
bytes = 0;
const reloadStart = Date.now();
await page.reload({ waitUntil: 'load' });
await game.waitUntilStarted();
await game.waitForScene('menu', 30000);
const menuMs = Date.now() - reloadStart;
await sleep(1000);
const reloadBytes = bytes;
// A race: its track's art and the cars' sheets are fetched on the loading screen. The page is
// now the worker's, whose fetches the page's network log does not see: the parts' own sizes
// are counted instead.
const partsIn = () => page.evaluate(() => Object.keys(Module.durnholtParts.state).filter((n) => Module.durnholtParts.state[n] === 'ready'));
const before = new Set(await partsIn());
await game.command('set NoLapsSingle number 3');
await game.command('set-global GameType text Single');
await game.command('open loading');
await game.waitForScene('game', 30000);
const raceParts = (await partsIn()).filter((n) => !before.has(n));
const raceBytes = await page.evaluate((names) => names.reduce((sum, n) => sum + window.durnholtParts[n].bytes, 0), raceParts);
await sleep(6000);
await game.command('autopilot on');
// Drawn frames: requestAnimationFrame callbacks that changed the canvas are not visible from
// outside, so the browser's own frame count stands in, beside the game clock's frames. The
// race is measured at the pixel budget's densities (web/page.js): the screen's own (3, as
// before the budget), the budget's 2, and 1.5; the budget's last.
const racing = {};
const settled = await page.evaluate(() => Module.durnholtPixels.cap);
for (const cap of [3, 1.5, 2]) {
  const measured = await page.evaluate((cap) => new Promise((resolve) => {
    Module.durnholtPixels.adapting = false;
    Module.durnholtPixels.cap = cap;
    window.dispatchEvent(new Event('resize'));
    setTimeout(() => {
      let frames = 0;
      const t0 = performance.now();
      function tick() { frames++; if (performance.now() - t0 < 8000) requestAnimationFrame(tick); else resolve({ frames, ms: performance.now() - t0 }); }
      requestAnimationFrame(tick);
    }, 1000);
  }), cap);
  const canvasSize = await page.evaluate(() => `${document.getElementById('canvas').width} x ${document.getElementById('canvas').height}`);
  racing[cap] = `${(measured.frames * 1000 / measured.ms).toFixed(1)} frames/s (${canvasSize} canvas)`;
}
const clock = await game.command('time');
const mb = (n) => `${(n / 1e6).toFixed(2)} MB`;
console.log(`first load: ${mb(beforeStart.bytes)} transferred before the game runs and answers taps, after ${firstLoadMs} ms (${beforeStart.files.join(', ')})`);
console.log(`then, within 3 s, the late parts the menu asks for (sharper pictures, music): ${mb(afterMenuBytes - beforeStart.bytes)}`);
console.log(`second load (service worker and cache): ${mb(reloadBytes)} transferred, menu after ${menuMs} ms`);
console.log(`parts in by the race's opening (its track and four cars, then what the queue sent meanwhile: ${raceParts.length} parts): ${mb(raceBytes)}`);
console.log(`race in headless chromium, software WebGL, ${kPhone.width} x ${kPhone.height} at ${kPhone.deviceScaleFactor}x, browser frames/s over 8 s:`);
console.log(`  the budget the page settled on during the race's first seconds: ${settled} device pixels a CSS pixel`);
console.log(`  at the budget's first step (2 device pixels a CSS pixel): ${racing[2]}`);
console.log(`  without it (the screen's 3): ${racing[3]}; at 1.5: ${racing[1.5]}; game clock ${clock}`);
console.log(`total ${(Date.now() - started) / 1000} s`);
await browser.close();
