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
// A race: its track's art and the cars' sheets are fetched on the loading screen.
bytes = 0;
await game.command('set NoLapsSingle number 3');
await game.command('set-global GameType text Single');
await game.command('open loading');
await game.waitForScene('game', 30000);
const raceBytes = bytes;
await sleep(6000);
await game.command('autopilot on');
// Drawn frames: requestAnimationFrame callbacks that changed the canvas are not visible from
// outside, so the browser's own frame count stands in, beside the game clock's frames.
const before = await page.evaluate(() => new Promise((resolve) => {
  let frames = 0;
  const t0 = performance.now();
  function tick() { frames++; if (performance.now() - t0 < 10000) requestAnimationFrame(tick); else resolve({ frames, ms: performance.now() - t0 }); }
  requestAnimationFrame(tick);
}));
const clock = await game.command('time');
const canvas = await page.evaluate(() => `${document.getElementById('canvas').width} x ${document.getElementById('canvas').height}`);
const mb = (n) => `${(n / 1e6).toFixed(2)} MB`;
console.log(`first load: ${mb(beforeStart.bytes)} transferred before the game runs and answers taps, after ${firstLoadMs} ms (${beforeStart.files.join(', ')})`);
console.log(`then, within 3 s, the late parts the menu asks for (sharper pictures, music): ${mb(afterMenuBytes - beforeStart.bytes)}`);
console.log(`second load (service worker and cache): ${mb(reloadBytes)} transferred, menu after ${menuMs} ms`);
console.log(`first race's parts (track art, the class's car sheets): ${mb(raceBytes)}`);
console.log(`race in headless chromium (${canvas} canvas): ${(before.frames * 1000 / before.ms).toFixed(1)} browser frames/s over ${(before.ms / 1000).toFixed(1)} s; game clock ${clock}`);
console.log(`total ${(Date.now() - started) / 1000} s`);
await browser.close();
