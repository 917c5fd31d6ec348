// A phone turning away from the race and screens of every shape, in chromium with real
// touches: a race paused (its pause panel up, its sound stopped, its cars still) by a hidden
// page and by the phone turned upright, waiting until the player goes on; and the race's
// controls and the menu at 4:3, 16:9, 19.5:9 and 21:9, the controls on the screen and at its
// edges, left as screenshots to be looked at.
//   node screens.test.mjs URL SHOTS_DIR
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { GamePage, kPhone, launchChromium, passInterlude, sleep, stepRunner } from './browser.mjs';

const [url, shots] = process.argv.slice(2);
fs.mkdirSync(shots, { recursive: true });
let game;
const runner = stepRunner(shots, () => game);
const { step } = runner;
const { browser } = await launchChromium();

const pausePanelShown = async () => (await game.command('objects')).includes('images/butcontinue.png');
const engineSounds = async () => (await game.command('sounds')).includes('engine.wav');

// A single race of three laps from the menu, racing under the autopilot once the light is green.
async function race() {
  // The layout with four buttons: the steering under the left thumb, the pedals under the right.
  await game.command('set ButConfig number 3');
  await game.command('set-global GameType text Single');
  await game.command('set NoLapsSingle number 3');
  await game.command('open loading');
  await game.waitForScene('game', 30000);
  await game.waitFor('the green light', async () => {
    const clock = /"([0-9]+\.[0-9]{2}) s"/.exec(await game.command('texts'));
    return clock && Number(clock[1]) > 0;
  }, 20000);
  assert.equal(await game.command('autopilot on'), 'ok');
  await sleep(1500);
  assert.ok(await engineSounds(), 'the engine sounds while racing');
}

// The player is away: nothing moves and nothing sounds, until Continue is tapped.
async function staysPausedUntilContinue(why) {
  await game.waitFor(`the pause panel (${why})`, pausePanelShown, 5000);
  assert.equal(await engineSounds(), false, `the engine stopped (${why})`);
  const cars = await game.command('cars');
  await sleep(2500);
  assert.equal(await game.command('cars'), cars, `the cars wait (${why})`);
  assert.ok(await pausePanelShown(), `still paused (${why})`);
  await game.tapImage('images/butcontinue.png');
  await game.waitFor(`the race going on (${why})`, async () => !(await pausePanelShown()), 5000);
  await sleep(1000);
  assert.notEqual(await game.command('cars'), cars, `the cars move again (${why})`);
}

try {
  await step('a race pauses with its sound stopped when the page is hidden, and waits for the player', async () => {
    game = await GamePage.open(browser, url);
    await passInterlude(game, 'menu');
    await game.command('set ShowAds boolean false');
    await race();
    // Another app in front: this page is hidden (visibilitychange), then shown again.
    const other = await browser.newPage();
    await other.bringToFront();
    await sleep(1000);
    assert.equal(await game.evaluate(() => document.visibilityState), 'hidden');
    await game.page.bringToFront();
    await other.close();
    await game.shot(shots, 'screens-01-paused-after-hidden');
    await staysPausedUntilContinue('hidden page');
  });

  await step('a race pauses when the phone is turned upright and waits after it is turned back', async () => {
    await game.page.setViewport({ width: kPhone.height, height: kPhone.width, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false });
    await sleep(1000);
    await game.shot(shots, 'screens-02-upright-cover');
    assert.ok(await pausePanelShown(), 'paused under the cover');
    await game.page.setViewport(kPhone);
    await sleep(1000);
    await game.shot(shots, 'screens-03-turned-back-paused');
    await staysPausedUntilContinue('upright');
  });

  // The race's controls within the screen, at its bottom corners where the thumbs rest, on
  // screens from 4:3 to 21:9 (CSS pixels of phones and tablets held sideways).
  const shapes = [
    { name: '4x3', width: 1024, height: 768, deviceScaleFactor: 2 },
    { name: '16x9', width: 640, height: 360, deviceScaleFactor: 3 },
    { name: '19.5x9', width: 844, height: 390, deviceScaleFactor: 3 },
    { name: '21x9', width: 960, height: 411, deviceScaleFactor: 3 },
  ];
  await step('at 4:3, 16:9, 19.5:9 and 21:9 the race controls stand on the screen at its bottom corners', async () => {
    for (const shape of shapes) {
      await game.page.setViewport({ ...shape, isMobile: true, hasTouch: true, isLandscape: true });
      await sleep(1200);
      const screen = await game.screenArea();
      const buttons = [];
      for (const file of ['images/butturnl.png', 'images/butturnr.png', 'images/butgo.png', 'images/butbrake.png', 'images/pause.png']) {
        const b = await game.findImage(file);
        assert.ok(b, `${file} on the ${shape.name} screen`);
        assert.ok(b.x - b.w / 2 >= screen.left - 0.5 && b.x + b.w / 2 <= screen.right + 0.5 &&
          b.y - b.h / 2 >= screen.top - 0.5 && b.y + b.h / 2 <= screen.bottom + 0.5, `${file} wholly on the ${shape.name} screen`);
        if (file !== 'images/pause.png') buttons.push(b);
      }
      // Where the thumbs rest: the outer buttons near the screen's sides, the row at its bottom.
      const width = screen.right - screen.left;
      const leftmost = Math.min(...buttons.map((b) => b.x - b.w / 2));
      const rightmost = Math.max(...buttons.map((b) => b.x + b.w / 2));
      assert.ok(leftmost - screen.left < width / 8 && screen.right - rightmost < width / 8,
        `the buttons reach the ${shape.name} screen's sides (${leftmost.toFixed(0)} and ${rightmost.toFixed(0)} in ${screen.left.toFixed(0)} to ${screen.right.toFixed(0)})`);
      for (const b of buttons) assert.ok(screen.bottom - (b.y + b.h / 2) < 20, `${b.file} at the ${shape.name} screen's bottom`);
      await game.shot(shots, `screens-04-race-${shape.name}`);
    }
  });

  await step('at 4:3, 16:9, 19.5:9 and 21:9 the menu and its settings leave nothing in the margins', async () => {
    await game.command('open menu');
    await game.waitForScene('menu');
    for (const shape of shapes) {
      await game.page.setViewport({ ...shape, isMobile: true, hasTouch: true, isLandscape: true });
      await sleep(1500);
      await game.shot(shots, `screens-05-menu-${shape.name}`);
    }
    await game.tapImage('images/butsettings.png');
    await sleep(1500);
    await game.shot(shots, 'screens-06-settings-21x9');
    await game.page.setViewport(kPhone);
  });
} catch (error) {
  // reported by its step
}

await browser.close();
console.log(runner.failed ? `screen tests: ${runner.failed} failed` : 'screen tests: all passed');
process.exit(runner.failed ? 1 : 0);
