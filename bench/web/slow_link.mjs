// The first visit of a phone on a slow mobile link, in headless chromium: 1.6 Mbit/s down,
// 750 kbit/s up, 150 ms latency, the CPU slowed four times, for the page and its service
// worker alike. Measures the time from the link to the game's first screen answering taps, to
// the menu (the first screen's advert closed at once), and from Start to the race open, with
// what each of them waited for.
//   node slow_link.mjs URL
import { pathToFileURL } from 'node:url';
import { GamePage, kPhone, launchChromium, passInterlude, sleep } from '../../tests/web/browser.mjs';

export const kSlowLink = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
export const kSlowCpu = 4;

// The slow link on the page and on every worker of the site that comes up (the service worker
// fetches the late parts once it controls the page).
export async function slowDown(browser, page, link = kSlowLink) {
  const throttle = async (session) => {
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions', link);
  };
  await throttle(await page.target().createCDPSession());
  await (await page.target().createCDPSession()).send('Emulation.setCPUThrottlingRate', { rate: kSlowCpu });
  const onTarget = async (target) => {
    if (target.type() === 'service_worker') await throttle(await target.createCDPSession()).catch(() => {});
  };
  browser.on('targetcreated', onTarget);
  for (const target of browser.targets()) await onTarget(target);
}

// Run as a program (the tests import slowDown alone).
const url = process.argv[2];
if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const { browser } = await launchChromium();
  const page = await browser.newPage();
  await page.emulate({ viewport: kPhone, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile' });
  await slowDown(browser, page);
  const game = new GamePage(page, url);
  const started = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  await game.waitUntilStarted(120000);
  const answeringMs = Date.now() - started;
  await passInterlude(game, 'menu', null, 60000);
  await game.waitForImage('images/butsingle.png', 30000);
  const menuMs = Date.now() - started;
  const firstBytes = await page.evaluate(() => performance.getEntriesByType('resource')
    .concat(performance.getEntriesByType('navigation'))
    .reduce((sum, r) => sum + r.transferSize, 0));
  // A single race from the menu: Start (the loading screen) to the race.
  await sleep(1000);
  const partsBefore = await page.evaluate(() => Object.assign({}, Module.durnholtParts.state));
  await game.command('set NoLapsSingle number 3');
  await game.command('set-global GameType text Single');
  const startAt = Date.now();
  await game.command('open loading');
  await game.waitForScene('game', 120000);
  const raceMs = Date.now() - startAt;
  const waited = await page.evaluate((before) => Object.keys(Module.durnholtParts.state)
    .filter((n) => before[n] !== 'ready' && Module.durnholtParts.state[n] === 'ready')
    .map((n) => `${n} ${(window.durnholtParts[n].bytes / 1e6).toFixed(2)} MB`), partsBefore);
  console.log(`slow link (1.6 Mbit/s, 150 ms, CPU 4x slower), ${kPhone.width} x ${kPhone.height} at ${kPhone.deviceScaleFactor}x:`);
  console.log(`  the first screen answering taps after ${(answeringMs / 1000).toFixed(1)} s, the menu after ${(menuMs / 1000).toFixed(1)} s (${(firstBytes / 1e6).toFixed(2)} MB fetched by then)`);
  console.log(`  Start to the race open: ${(raceMs / 1000).toFixed(1)} s (parts in by then: ${waited.join(', ') || 'none'})`);
  await browser.close();
}
