// The game in a phone's browser, against durnholt-server --web on loopback: first launch to
// the menu through the interlude, a whole single race with touches (a steering button and the
// throttle held together), a reload and a closed tab keeping coins and settings, the back
// gesture on the menu, sign-up, a race recorded and uploaded, the race list showing it, the
// app's icons, and offline: the game started from its worker, the online mode saying it needs
// a connection, a track's art from the worker's cache or fetched once the connection is back.
// Every step leaves a screenshot in the shots folder to be looked at.
//   node game.test.mjs URL SHOTS_DIR
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { GamePage, launchChromium, passInterlude as passInterludeOf, sleep, stepRunner, valueOf } from './browser.mjs';

const [url, shots] = process.argv.slice(2);
fs.mkdirSync(shots, { recursive: true });
const { browser } = await launchChromium();
let game;
const runner = stepRunner(shots, () => game);
const { step } = runner;
const passInterlude = (next, shotName) => passInterludeOf(game, next, shotName ? [shots, shotName] : null);

try {
  await step('first launch reaches the menu through the interlude', async () => {
    game = await GamePage.open(browser, url);
    await game.waitForScene('ad');
    await passInterlude('menu', '01-interlude');
    await game.waitForImage('images/butsingle.png');
    await sleep(800);
    await game.shot(shots, '02-menu');
  });

  await step('a whole single race with touches', async () => {
    const coinsBefore = valueOf(await game.command('get Coins'));
    // The button layout: throttle and steering buttons that a test can hold together.
    assert.equal(await game.command('set ButConfig number 3'), 'ok');
    assert.equal(await game.command('set NoLapsSingle number 3'), 'ok');
    await game.tapImage('images/butsingle.png');
    await game.tapImage('images/butsinglerace.png');
    await game.waitForScene('selectcar');
    await game.tapImage('images/butcontinue.png');
    await game.waitForScene('selecttrack');
    await game.tapImage('images/butcontinue.png');
    await game.waitForScene('racesettings');
    await sleep(600);
    await game.shot(shots, '03-racesettings');
    await game.tapImage('images/butstartrace.png');
    await game.waitForScene('game', 20000);
    // The green light comes 5 s after the race opens.
    await game.waitFor('the green light', async () => {
      const clock = /"([0-9]+\.[0-9]{2}) s"/.exec(await game.command('texts'));
      return clock && Number(clock[1]) > 0;
    }, 20000);
    const go = await game.waitForImage('images/butgo.png');
    const left = await game.waitForImage('images/butturnl.png');
    // The car's dot on the mini-map: throttle alone, then a steering finger added while the
    // throttle finger stays down.
    const dot = async () => (await game.objects()).find((o) => o.file === 'images/dot1.png');
    const throttle = { x: go.x, y: go.y - 40 };
    const steer = { x: left.x, y: left.y - 40 };
    const a = await dot();
    await game.touch('touchStart', [throttle]);
    await sleep(1200);
    const b = await dot();
    const raceClock = async () => Number(/"([0-9]+\.[0-9]{2}) s"/.exec(await game.command('texts'))[1]);
    const steeredFrom = await raceClock();
    await game.touch('touchStart', [throttle, steer]);
    // 1.2 s of the race's own time with both fingers down, however long the page takes to draw it.
    await game.waitFor('1.2 s of steering', async () => (await raceClock()) - steeredFrom >= 1.2, 10000);
    const c = await dot();
    await game.shot(shots, '04-race-throttle-and-steering');
    await game.touch('touchEnd', []);
    const straight = Math.atan2(b.y - a.y, b.x - a.x);
    const turned = Math.atan2(c.y - b.y, c.x - b.x);
    const degrees = Math.abs(((turned - straight) * 180 / Math.PI + 540) % 360 - 180);
    assert.ok(Math.hypot(b.x - a.x, b.y - a.y) > 1, 'the throttle held moved the car');
    assert.ok(degrees > 15, `steering with the throttle still held turned the car (${degrees.toFixed(0)} degrees)`);
    // Every picture of the race was read: the track's tiles and grass are JPEG, the rest PNG.
    const unread = game.log.filter((line) => line.includes('cannot read image file'));
    assert.deepEqual(unread, [], 'the race drew every picture it asked for');
    assert.equal(await game.command('autopilot on'), 'ok');
    await game.waitForScene('ad', 240000);
    await passInterlude('results');
    await sleep(2500);
    await game.shot(shots, '05-results');
    const coinsAfter = valueOf(await game.command('get Coins'));
    assert.ok(coinsAfter > coinsBefore, `the race paid (coins ${coinsBefore} -> ${coinsAfter})`);
  });

  await step('a reload keeps the coins and settings', async () => {
    await game.tapImage('images/butback.png');
    await game.waitForScene('menu');
    // A setting changed by touch: sound off in the settings panel.
    await game.tapImage('images/butsettings.png');
    await game.tapImage('images/butsoundon.png');
    await game.waitFor('sound off', async () => (await game.command('get SoundOn')) === 'boolean false');
    const coins = await game.command('get Coins');
    await game.page.reload({ waitUntil: 'load' });
    await game.waitUntilStarted();
    assert.equal(await game.command('get Coins'), coins);
    assert.equal(await game.command('get SoundOn'), 'boolean false');
    assert.equal(await game.command('get ButConfig'), 'number 3');
    await game.waitForScene('ad');
    await game.shot(shots, '06-after-reload');
  });

  await step('a closed tab keeps what was saved just before', async () => {
    await passInterlude('menu');
    await game.tapImage('images/butsettings.png');
    await game.tapImage('images/butsoundoff.png');
    await game.waitFor('sound on', async () => (await game.command('get SoundOn')) === 'boolean true');
    await game.page.close();  // at once: the save's flush to IndexedDB is all there was time for
    game = await GamePage.open(browser, url);
    assert.equal(await game.command('get SoundOn'), 'boolean true');
  });

  await step('the back gesture on the menu asks "Exit Game?"', async () => {
    await passInterlude('menu');
    await sleep(800);
    await game.page.goBack();
    const alert = await game.waitFor('the exit question', async () => {
      const a = await game.command('alert');
      return a.includes('Exit Game?') ? a : null;
    }, 5000);
    await game.shot(shots, '07-exit-game');
    assert.equal(new URL(game.page.url()).pathname, '/play/', 'still on the game page');
    const stay = /"(No|Cancel)"/.exec(alert);
    assert.ok(stay, alert);
    assert.equal(await game.command(`alert-press ${stay[1]}`), 'ok');
    assert.equal(await game.command('scene'), 'menu');
  });

  await step('sign-up with the on-screen keyboard, an upload accepted and the race list showing it', async () => {
    const name = 'Web ' + (Date.now() % 100000);
    await game.tapImage('images/butmulti.png');
    await game.waitForScene('signup');
    await game.waitFor('an identity from the service', async () => (await game.command('get UserID')) !== 'number 0', 15000);
    // The name field: a tap gives the page's hidden text box the focus, which raises the
    // phone's keyboard; what is typed there goes into the field.
    await sleep(800);
    await game.tapContent(145, 137);
    await game.waitFor('the keyboard', () => game.page.evaluate(() => document.activeElement.id === 'keyboard'), 5000);
    for (let i = 0; i < 30; i++) await game.page.keyboard.press('Backspace');
    await game.page.keyboard.type(name);
    await game.waitFor('the typed name', async () => (await game.command('texts')).includes(`"${name}"`), 5000);
    await game.shot(shots, '08-signup-typed');
    await game.tapImage('images/butenter.png');
    await game.waitForScene('multi', 15000);
    assert.equal(await game.command('get UserName'), `text ${JSON.stringify(name)}`);
    await sleep(800);
    await game.shot(shots, '09-hub');
    // A race of one's own, recorded in the browser and uploaded.
    await game.tapImage('images/butcreate.png');
    await game.waitForScene('selecttrack');
    await game.tapImage('images/butcontinue.png');
    await game.waitForScene('multiracesettings');
    await game.tapImage('images/butcreaterace.png');
    await game.waitForScene('game2', 20000);
    await game.waitFor('the green light', async () => {
      const clock = /"([0-9]+\.[0-9]{2}) s"/.exec(await game.command('texts'));
      return clock && Number(clock[1]) > 0;
    }, 20000);
    assert.equal(await game.command('autopilot on'), 'ok');
    await game.waitForScene('ad', 300000);
    await game.waitFor('the upload accepted', async () => (await game.command('scene')) === 'uploadcomplete' ||
      (await game.command('scene')) === 'uploaderror' || / *"X" /.test(await game.command('texts')), 60000);
    if ((await game.command('scene')) === 'ad') await passInterlude('uploadcomplete');
    await game.waitForScene('uploadcomplete', 60000);
    await sleep(1000);
    await game.shot(shots, '10-upload-complete');
    // The race list of that track, from the service, has it.
    await game.tapImage('images/butback.png');
    await game.waitForScene('multi', 15000).catch(async () => {
      await game.tapImage('images/butback.png');
      await game.waitForScene('multi', 15000);
    });
    await game.tapImage('images/butdownload.png');
    await game.waitForScene('downloadrace');
    await game.waitFor('the race in the list', async () => (await game.command('texts')).includes(`"${name}"`), 15000);
    await sleep(800);
    await game.shot(shots, '11-race-list');
  });

  await step('installable, and offline the game starts from its worker and the online mode says it needs a connection', async () => {
    const page = game.page;
    // The manifest's icons are served at their sizes, and the worker keeps them with the first load.
    const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
    assert.ok(manifest.id, 'the manifest names the app (its id)');
    // An icon as drawn and one the phone may cut to its own shape, at each size; none both.
    assert.deepEqual(manifest.icons.map((i) => `${i.purpose} ${i.sizes}`).sort(),
      ['any 192x192', 'any 512x512', 'maskable 192x192', 'maskable 512x512']);
    for (const icon of manifest.icons) {
      const size = await page.evaluate(async (src) => {
        const bitmap = await createImageBitmap(await (await fetch(src)).blob());
        return `${bitmap.width}x${bitmap.height}`;
      }, icon.src);
      assert.equal(size, icon.sizes, icon.src);
    }
    const kept = await page.evaluate(async () => {
      const names = [];
      for (const cache of await caches.keys()) {
        for (const request of await (await caches.open(cache)).keys()) names.push(new URL(request.url).pathname.split('/').pop());
      }
      return names;
    });
    for (const file of [...manifest.icons.map((i) => i.src), 'manifest.webmanifest']) assert.ok(kept.includes(file), `the worker keeps ${file}`);
    assert.ok(kept.some((f) => f.startsWith('images-track1.')), 'the worker kept the art of the track raced');
    assert.ok(!kept.some((f) => f.startsWith('images-track7.')), 'a track never raced was not fetched');

    // No network for the page nor for its worker.
    const worker = await browser.waitForTarget((t) => t.type() === 'service_worker');
    const workerSession = await worker.createCDPSession();
    // On every session of the page: with two (puppeteer's and the game page's own), chromium
    // drops one session's emulation at a reload.
    const network = async (offline) => {
      const conditions = { offline, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };
      await page.setOfflineMode(offline);
      await (await game.cdp()).send('Network.emulateNetworkConditions', conditions);
      await workerSession.send('Network.emulateNetworkConditions', conditions);
    };
    await workerSession.send('Network.enable');
    await network(true);
    await page.reload({ waitUntil: 'load' });
    await game.waitUntilStarted();
    await passInterlude('menu');
    await game.tapImage('images/butmulti.png');
    const alert = await game.waitFor('the no-connection alert', async () => {
      const a = await game.command('alert');
      return a.includes('No Connection') ? a : null;
    }, 5000);
    await game.shot(shots, '12-offline-online-mode');
    assert.match(alert, /Online races need a connection/);
    assert.equal(await game.command('alert-press OK'), 'ok');
    assert.equal(await game.command('scene'), 'menu');

    // A track raced before comes from the worker; one never raced asks to try again, and
    // comes once the connection is back.
    // The sprint cars on track 1, as in the single race above.
    assert.equal(await game.command('set TrackID number 1'), 'ok');
    await game.command('set-global GameType text Single');
    await game.command('set-global CarTyper text ""');
    await game.command('open loading');
    await game.waitForScene('game', 15000);
    await game.command('set TrackID number 7');
    await game.command('open loading');
    const retry = await game.waitFor('the loading screen\'s question', async () => {
      const a = await game.command('alert');
      return a.includes('Retry') ? a : null;
    }, 15000);
    await game.shot(shots, '13-offline-track-not-fetched');
    assert.match(retry, /"No Connection"/);
    await network(false);
    assert.equal(await game.command('alert-press Retry'), 'ok');
    await game.waitForScene('game', 15000);
    await sleep(1500);
    await game.shot(shots, '14-track-fetched-when-back-online');
  });
} catch (error) {
  // reported by its step
}

await browser.close();
console.log(runner.failed ? `browser tests: ${runner.failed} failed` : 'browser tests: all passed');
process.exit(runner.failed ? 1 : 0);
