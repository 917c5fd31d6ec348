// Ghost races across the two builds, whose maths libraries differ: a race recorded in the
// browser build (chromium) is accepted by the race service and, downloaded by the desktop build
// (its headless runner), its ghost goes along the path the browser's car drove; and a race
// recorded by the desktop build replays along its path in the browser. Both games go through
// their own screens: sign-up, the race of one's own with the autopilot, the upload screen, the
// race list, the download. The largest distance between the recorded car's path and the
// ghost's is printed for each direction.
//   node ghost_across_builds.mjs URL NATIVE_GAME SHOTS_DIR
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { GamePage, launchChromium, sleep } from './browser.mjs';

const [url, nativeGame, shots] = process.argv.slice(2);
fs.mkdirSync(shots, { recursive: true });
// Each build records on a track of its own: the service refuses a second race along a path it
// already has, and the autopilot drives the same path in both builds.
const kBrowserTrack = 3, kDesktopTrack = 5;

// The desktop build's game without a window: runner commands on its standard input, one
// answer line each, on its virtual clock (each `frames 1` is one step of the race).
class NativeGame {
  constructor(name) {
    this.name = name;
    this.dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'durnholt-native-'));
    this.process = spawn(nativeGame, ['--headless', '--seed', '5', '--data-dir', this.dataDir, '--server', url.replace(/\/play\/$/, '')],
      { stdio: ['pipe', 'pipe', 'ignore'] });
    this.answers = [];
    this.waiting = [];
    readline.createInterface({ input: this.process.stdout }).on('line', (line) => {
      const next = this.waiting.shift();
      if (next) next(line); else this.answers.push(line);
    });
  }

  command(line) {
    return new Promise((resolve) => {
      this.waiting.push(resolve);
      this.process.stdin.write(line + '\n');
    });
  }

  step() { return this.command('frames 1'); }
  pause() { return this.command('wait 100'); }
  // Ends the game and removes its data folder once it has gone.
  async close() {
    const gone = this.process.exitCode !== null ? Promise.resolve() : new Promise((resolve) => this.process.once('exit', resolve));
    this.process.stdin.end();
    await gone;
    fs.rmSync(this.dataDir, { recursive: true, force: true });
  }
}

// The browser build's game: the same commands on the live page, on the page's own clock.
class BrowserGame {
  constructor(game) { this.game = game; this.name = 'browser'; }
  command(line) { return this.game.command(line); }
  step() { return sleep(20); }
  pause() { return sleep(100); }
}

async function until(game, what, test, tries = 600) {
  for (let i = 0; i < tries; i++) {
    const value = await test();
    if (value) return value;
    await game.pause();
  }
  throw new Error(`${game.name}: timed out waiting for ${what}`);
}

function carOf(answer, name) {
  const part = answer.split(' | ').find((p) => p.startsWith(name + ' '));
  if (!part) return null;
  const [, x, y] = part.split(' ');
  return { x: Number(x), y: Number(y) };
}

async function signUp(game) {
  await game.command('set ShowAds boolean false');
  await game.command('open signup');
  await until(game, 'an identity from the service', async () => (await game.command('get UserID')) !== 'number 0');
  return JSON.parse((await game.command('get UserName')).slice('text '.length));
}

// A race of one's own on `track` with the autopilot, uploaded through the game's upload screen;
// the path its car drove, sampled at every step (every few on the browser's clock).
async function createRace(game, track) {
  await game.command(`set TrackID number ${track}`);
  await game.command('set-global CreateRace boolean true');
  await game.command('set-global GameType text "multi"');
  await game.command('open loading2');
  await until(game, 'the race', async () => (await game.command('scene')) === 'game2');
  assert.equal(await game.command('autopilot on'), 'ok');
  const driven = [];
  for (;;) {
    if ((await game.command('scene')) !== 'game2') break;
    const car = carOf(await game.command('cars'), 'myCar');
    if (car) driven.push(car);
    await game.step();
  }
  await until(game, 'the upload accepted', async () => {
    const scene = await game.command('scene');
    assert.notEqual(scene, 'uploaderror', `${game.name}: the service refused the upload`);
    return scene === 'uploadcomplete';
  }, 1200);
  return driven;
}

// The race of `name` from the race list of `track`, raced with the player's car standing still so the
// ghost's whole race is seen; the ghost's path until it has stood still for three seconds.
async function raceTheGhostOf(game, name, track, shot) {
  await game.command(`set TrackID number ${track}`);
  await game.command('open downloadrace');
  const rowOf = async () => {
    const texts = await game.command('texts');
    const at = new RegExp(`"${name}" ([0-9.]+) ([0-9.]+)`).exec(texts);
    return at && { x: Number(at[1]), y: Number(at[2]) };
  };
  await until(game, `the race of ${name} in the list`, rowOf);
  for (let i = 0; i < 15; i++) await game.pause();  // the screen has come in: taps reach it
  const row = await rowOf();
  await game.command(`tap ${row.x} ${row.y}`);
  await until(game, 'the download', async () => (await game.command('scene')) === 'multiracesettings');
  await game.command('open loading2');
  await until(game, 'the ghost race', async () => (await game.command('scene')) === 'game2');
  const ghost = [];
  let still = 0;
  for (;;) {
    const car = carOf(await game.command('cars'), 'opCar');
    const last = ghost[ghost.length - 1];
    if (car && last && car.x === last.x && car.y === last.y && ghost.length > 300) {
      still++;
      if (still * (game instanceof NativeGame ? 33 : 20) > 3000) break;
    } else {
      still = 0;
    }
    if (car) ghost.push(car);
    if (shot && ghost.length === 400) await shot();
    await game.step();
  }
  return ghost;
}

// The farthest a point of one path lies from the other path (its line through its samples),
// both ways: the ghost went everywhere the car went, and nowhere else.
function farthestApart(a, b) {
  const toSegment = (p, s, t) => {
    const dx = t.x - s.x, dy = t.y - s.y;
    const len = dx * dx + dy * dy;
    const k = len === 0 ? 0 : Math.max(0, Math.min(1, ((p.x - s.x) * dx + (p.y - s.y) * dy) / len));
    return Math.hypot(p.x - s.x - k * dx, p.y - s.y - k * dy);
  };
  const fromPath = (p, path) => {
    let best = Infinity;
    for (let i = 1; i < path.length; i++) best = Math.min(best, toSegment(p, path[i - 1], path[i]));
    return best;
  };
  let worst = 0;
  for (const p of a) worst = Math.max(worst, fromPath(p, b));
  for (const p of b) worst = Math.max(worst, fromPath(p, a));
  return worst;
}

const pathLength = (p) => p.slice(1).reduce((sum, q, i) => sum + Math.hypot(q.x - p[i].x, q.y - p[i].y), 0);

// A recording keeps each step cut to a hundredth, always the same way, so the replay may drift
// by up to a hundredth a sample on each axis (one sample every third frame after the first
// 51); what the browser's clock leaves between its samples adds a unit or two at most.
function allowedDrift(frames) {
  const samples = 51 + Math.max(0, frames - 51) / 3;
  return 0.01 * Math.SQRT2 * samples + 2;
}

const { browser } = await launchChromium();
let failed = 0;
try {
  const page = new BrowserGame(await GamePage.open(browser, url));
  // One desktop game replays the browser's race, another (a player of its own) records one.
  const native = new NativeGame('desktop');
  const nativeRecorder = new NativeGame('desktop recorder');
  try {
    const browserName = await signUp(page);
    const nativeName = await signUp(nativeRecorder);

    // Recorded in the browser, replayed by the desktop build.
    const driven = await createRace(page, kBrowserTrack);
    await page.game.shot(shots, '20-across-recorded-in-browser');
    const replayed = await raceTheGhostOf(native, browserName, kBrowserTrack);
    const apart = farthestApart(driven, replayed);
    console.log(`browser race replayed by the desktop build: ${driven.length} browser samples, ${replayed.length} desktop frames, ` +
      `paths ${pathLength(driven).toFixed(0)} and ${pathLength(replayed).toFixed(0)} units, farthest apart ${apart.toFixed(3)} units`);
    assert.ok(driven.length > 100 && pathLength(driven) > 5000, 'the browser drove a whole race');
    assert.ok(apart < allowedDrift(replayed.length), `the ghost keeps to the browser's path (${apart.toFixed(3)} units apart)`);

    // Recorded by the desktop build, replayed in the browser.
    const nativeDriven = await createRace(nativeRecorder, kDesktopTrack);
    const ghost = await raceTheGhostOf(page, nativeName, kDesktopTrack, () => page.game.shot(shots, '21-across-desktop-ghost-in-browser'));
    const apart2 = farthestApart(nativeDriven, ghost);
    console.log(`desktop race replayed in the browser: ${nativeDriven.length} desktop frames, ${ghost.length} browser samples, ` +
      `paths ${pathLength(nativeDriven).toFixed(0)} and ${pathLength(ghost).toFixed(0)} units, farthest apart ${apart2.toFixed(3)} units`);
    assert.ok(apart2 < allowedDrift(nativeDriven.length), `the ghost keeps to the desktop's path (${apart2.toFixed(3)} units apart)`);
    console.log('ok - ghost races across the browser and desktop builds');
  } finally {
    await native.close();
    await nativeRecorder.close();
  }
} catch (error) {
  failed++;
  console.log(`not ok - ghost races across the browser and desktop builds: ${error.message}`);
}
await browser.close();
process.exit(failed ? 1 : 0);
