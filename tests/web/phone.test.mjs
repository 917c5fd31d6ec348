// The first minutes of a phone player, in chromium with a phone's rules: sound that runs after
// one tap (the browser's autoplay rule asks for a touch, and grants it at the touch's end), a
// word that shows while the keyboard composes it, the name field moved above the keyboard,
// the canvas within its pixel budget, the info screen saying where progress lives, an upright
// tablet told in its own words, the first load on a slow mobile link holding only what the
// start-up's interlude draws, and the first race on it starting on its own parts with its
// progress shown.
//   node phone.test.mjs URL SHOTS_DIR
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { GamePage, kPhone, launchChromium, passInterlude, sleep, stepRunner } from './browser.mjs';
import { slowDown } from '../../bench/web/slow_link.mjs';

const [url, shots] = process.argv.slice(2);
fs.mkdirSync(shots, { recursive: true });
let game;
let browser;
const runner = stepRunner(shots, () => game);
const { step } = runner;

// The game's audio contexts and what they send to the speaker (an analyser on each one's
// master gain, emscripten's OpenAL): their states and the loudest sample of the last moment.
async function listen(game) {
  await game.evaluate(() => {
    window.listening = Module.durnholtPage.audioContexts().map((context) => {
      const id = Object.keys(AL.contexts).find((k) => AL.contexts[k].audioCtx === context);
      const analyser = context.createAnalyser();
      AL.contexts[id].gain.connect(analyser);
      return analyser;
    });
  });
}
function sound(game) {
  return game.evaluate(() => ({
    states: Module.durnholtPage.audioContexts().map((c) => c.state),
    loudest: Math.max(0, ...window.listening.map((analyser) => {
      const samples = new Float32Array(analyser.fftSize);
      analyser.getFloatTimeDomainData(samples);
      return Math.max(...samples.map(Math.abs));
    })),
  }));
}

// The texts the game shows, as {text, x, y} in content units.
async function texts() {
  const line = await game.command('texts');
  return [...line.matchAll(/"((?:[^"\\]|\\.)*)" ([0-9.-]+) ([0-9.-]+)/g)].map((m) => ({ text: JSON.parse(`"${m[1]}"`), x: +m[2], y: +m[3] }));
}

try {
  await step('one tap on a touch-only phone starts the sound', async () => {
    ({ browser } = await launchChromium());
    game = await GamePage.open(browser, url);
    await listen(game);
    await sleep(1500);
    const before = await sound(game);
    assert.ok(before.states.length > 0, 'the game made an audio context');
    assert.deepEqual(before.states.filter((s) => s !== 'suspended'), [], 'no sound before any touch (the autoplay rule holds)');
    // One tap in the margin beside the content: a touch that does nothing in the game.
    await game.page.touchscreen.tap(10, kPhone.height / 2);
    await game.waitFor('the audio running', async () => (await sound(game)).states.every((s) => s === 'running'), 5000);
    // The same first touch asked the browser to keep the site's storage (the player's progress).
    await game.waitFor('the answer to the storage request', () => game.evaluate(() => typeof Module.durnholtPage.storageKept === 'boolean'), 5000);
    // The game's own sound: the menu's music, once it is in.
    await passInterlude(game, 'menu');
    await game.waitFor('the music playing', async () => (await game.command('sounds')).includes('music'), 30000);
    const heard = await game.waitFor('sound at the speaker', async () => {
      const now = await sound(game);
      return now.loudest > 0.01 ? now : null;
    }, 10000);
    assert.ok(heard.loudest > 0.01, `the music reaches the speaker (loudest sample ${heard.loudest})`);
  });

  await step('the info screen says the progress lives in this browser', async () => {
    await game.command('open info');
    await game.waitForScene('info');
    await sleep(800);
    const said = (await texts()).map((t) => t.text).join(' ');
    assert.match(said, /kept in this browser, for this site only: clearing the site's data erases it/);
    assert.match(said, /recovery code/);
    await game.shot(shots, 'phone-00-info');
    await game.command('open menu');
    await game.waitForScene('menu');
  });

  await step('the canvas keeps to two device pixels a CSS pixel on a 3x phone', async () => {
    const canvas = await game.evaluate(() => {
      const c = document.getElementById('canvas');
      return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight };
    });
    assert.ok(canvas.width <= 2 * canvas.cssWidth + 1 && canvas.height <= 2 * canvas.cssHeight + 1,
      `canvas ${canvas.width} x ${canvas.height} for ${canvas.cssWidth} x ${canvas.cssHeight} CSS pixels`);
    assert.ok(canvas.width >= canvas.cssWidth, 'never fewer than one device pixel a CSS pixel');
  });

  await step('a word being composed shows in the name field, and the field stays above the keyboard', async () => {
    await game.tapImage('images/butmulti.png');
    await game.waitForScene('signup');
    await game.waitFor('an identity from the service', async () => (await game.command('get UserID')) !== 'number 0', 15000);
    await sleep(800);
    const field = (await texts()).find((t) => /^Player[0-9]+/.test(t.text));
    assert.ok(field, 'the proposed name is in the field');
    await game.tapContent(field.x + 20, field.y);
    await game.waitFor('the keyboard', () => game.evaluate(() => document.activeElement.id === 'keyboard'), 5000);
    for (let i = 0; i < 30; i++) await game.page.keyboard.press('Backspace');
    await game.page.keyboard.type('Ana ');
    const session = await game.page.target().createCDPSession();
    // The keyboard composes a word letter by letter: each stage shows, underlined, before it is picked.
    for (const composed of ['K', 'Ka', 'Kat']) {
      await session.send('Input.imeSetComposition', { text: composed, selectionStart: composed.length, selectionEnd: composed.length });
      await game.waitFor(`"Ana ${composed}" while composed`, async () => (await texts()).some((t) => t.text === `Ana ${composed}`), 5000);
    }
    await game.shot(shots, 'phone-01-composing');
    await session.send('Input.insertText', { text: 'Kato' });
    await game.waitFor('the word committed', async () => (await texts()).some((t) => t.text === 'Ana Kato'), 5000);
    await game.page.keyboard.type('s');
    await game.waitFor('typing goes on after it', async () => (await texts()).some((t) => t.text === 'Ana Katos'), 5000);

    // The keyboard rises over the lower 60 % of the view (the visual viewport shrinks): the
    // canvas moves up until the field is above it, and back when the keyboard goes.
    const keyboardTop = Math.round(kPhone.height * 0.4);
    await game.evaluate((height) => {
      Object.defineProperty(window.visualViewport, 'height', { configurable: true, get: () => height });
      window.visualViewport.dispatchEvent(new Event('resize'));
    }, keyboardTop);
    const name = (await texts()).find((t) => t.text === 'Ana Katos');
    const onPage = await game.pagePoint(name.x, name.y);
    assert.ok(onPage.y < keyboardTop && onPage.y > 0, `the name at ${onPage.y.toFixed(0)} px is above the keyboard's top at ${keyboardTop} px`);
    await game.shot(shots, 'phone-02-field-above-keyboard');
    await game.evaluate(() => {
      delete window.visualViewport.height;
      window.visualViewport.dispatchEvent(new Event('resize'));
    });
    await game.tapImage('images/butenter.png');
    await game.waitForScene('multi', 15000);
    assert.equal(await game.command('get UserName'), 'text "Ana Katos"');
    assert.equal(await game.evaluate(() => document.getElementById('canvas').style.transform), '', 'the canvas is back in place');
  });
  await browser.close();

  await step('upright, a phone and a tablet are each asked to turn in their own words, and the first load shows its progress', async () => {
    ({ browser } = await launchChromium());
    const page = await browser.newPage();
    const upright = new GamePage(page, url);
    const said = [];
    for (const view of [{ width: 390, height: 844, deviceScaleFactor: 3 }, { width: 820, height: 1180, deviceScaleFactor: 2 }]) {
      await page.emulate({ viewport: { ...view, isMobile: true, hasTouch: true, isLandscape: false }, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
      await page.goto(url, { waitUntil: 'domcontentloaded' });
      // While the first load comes, its progress shows above the cover.
      const status = await upright.evaluate(() => {
        // What is on top where the words are (the status lets touches through: made to take them here).
        const status = document.getElementById('status');
        const s = document.getElementById('status-text').getBoundingClientRect();
        status.style.pointerEvents = 'auto';
        const top = document.elementFromPoint(s.left + s.width / 2, s.top + s.height / 2);
        status.style.pointerEvents = '';
        return { shown: !!top && !!top.closest('#status'), text: status.textContent };
      });
      said.push((await upright.evaluate(() => document.getElementById('turn').innerText)).trim());
      await page.screenshot({ path: `${shots}/phone-03-upright-${view.width}.png` });
      assert.ok(status.shown || status.text === '', `the first load's progress shows over the cover (${status.text})`);
    }
    assert.deepEqual(said, ['Turn your phone', 'Turn your tablet on its side']);
  });
  await browser.close();

  await step('on a slow mobile link the game starts on what its interlude draws, its code brotli-coded, and the letters, the sounds and the screens\' pictures follow while it runs', async () => {
    ({ browser } = await launchChromium());
    const page = await browser.newPage();
    await page.emulate({ viewport: kPhone, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
    await slowDown(browser, page);
    const codings = {};
    page.on('response', (r) => { codings[r.url().split('/').pop()] = r.headers()['content-encoding'] || 'none'; });
    game = new GamePage(page, url);
    await page.goto(url, { waitUntil: 'load' });
    await game.waitUntilStarted(120000);
    assert.equal(await game.command('scene'), 'ad');
    // Everything the interlude draws came with the first load: no file of a late part.
    const late = await game.evaluate(() => Object.values(window.durnholtParts).flatMap((p) => p.files.map((f) => f[0])));
    const drawn = (await game.objects()).map((o) => o.file.split('#')[0]);
    assert.ok(drawn.includes('images/bg.png'), `the interlude draws its pictures (${drawn.join(', ')})`);
    assert.deepEqual(drawn.filter((f) => late.includes(f)), [], 'the interlude draws nothing of a late part');
    await passInterlude(game, 'menu', null, 60000);
    await game.waitForImage('images/butsingle.png');
    const timings = () => game.evaluate(() => Object.fromEntries(performance.getEntriesByType('resource')
      .map((r) => [r.name.split('/').pop().replace(/\.[0-9a-f]{12}\./, '.'), { start: r.startTime, end: r.responseEnd }])));
    const timing = await timings();
    assert.equal(await game.evaluate(() => Module.durnholtParts.state.images), 'ready');
    // The screens' pictures were asked for once the code and the data file were in, not beside them.
    assert.ok(timing['images.pack'].start >= Math.max(timing['durnholt.wasm'].end, timing['durnholt.data'].end) - 50,
      `the screens' pictures after the first load (${JSON.stringify(timing)})`);
    // The Latin letters and the sounds came first, beside each other, then the pictures.
    for (const part of ['fonts-latin.pack', 'audio.pack']) {
      assert.ok(timing[part] && timing[part].start >= Math.max(timing['durnholt.wasm'].end, timing['durnholt.data'].end) - 50,
        `${part} after the first load (${JSON.stringify(timing)})`);
      assert.ok(timing['images.pack'].start >= timing[part].end - 50, `the pictures after ${part} (${JSON.stringify(timing)})`);
    }
    // The browser asks a local address for brotli: the code, its script and the letters come so
    // (the data file, the interlude's pictures alone, is sent as it is: coding gains nothing).
    const coded = Object.entries(codings).filter(([f]) => /^(durnholt\.[0-9a-f]{12}\.(wasm|js)|fonts-latin\.[0-9a-f]{12}\.pack)$/.test(f));
    assert.equal(coded.length, 3, JSON.stringify(codings));
    assert.deepEqual(coded.filter(([, c]) => c !== 'br'), [], JSON.stringify(codings));
    // The worker, registered once they were in, keeps them for a start without a network.
    const kept = await game.evaluate(async () => {
      await navigator.serviceWorker.ready;
      const names = await caches.keys();
      const keys = await (await caches.open(names.find((n) => n.startsWith('durnholt-')))).keys();
      return keys.map((k) => k.url.split('/').pop());
    });
    for (const part of ['images', 'audio', 'fonts-latin'])
      assert.ok(kept.some((f) => new RegExp(`^${part}\\.[0-9a-f]{12}\\.pack$`).test(f)), `the worker keeps ${part} (${kept.join(', ')})`);
    // The other scripts' letters came after the pictures (the worker was registered once both
    // were in), and are kept too.
    assert.equal(await game.evaluate(() => Module.durnholtParts.state.fonts), 'ready');
    const letters = (await timings())['fonts.pack'];
    assert.ok(letters && letters.start >= timing['images.pack'].end - 50, `the letters after the pictures (${JSON.stringify(letters)})`);
    assert.ok(kept.some((f) => /^fonts\.[0-9a-f]{12}\.pack$/.test(f)), `the worker keeps the other scripts' letters (${kept.join(', ')})`);
  });
  await browser.close();

  await step('on a slow mobile link the first race waits for its own track and four cars only, with its progress shown', async () => {
    ({ browser } = await launchChromium());
    const page = await browser.newPage();
    await page.emulate({ viewport: kPhone, userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile' });
    await slowDown(browser, page);
    game = new GamePage(page, url);
    await page.goto(url, { waitUntil: 'load' });
    await game.waitUntilStarted(120000);
    await passInterlude(game, 'menu', null, 60000);
    await game.command('set-global GameType text Single');
    await game.command('set NoLapsSingle number 3');
    await game.command('open loading');
    // While the race loads: what is on its way (what the screen waits for, and what the queue
    // sends once the link is free), and the bar over it.
    const seen = { waited: new Set(), sharing: [], shares: [] };
    while ((await game.command('scene')) !== 'game') {
      const running = await game.evaluate(() => Object.entries(Module.durnholtParts.running).map(([name, r]) => ({ name, later: r.later })));
      const waited = running.filter((r) => !r.later).map((r) => r.name);
      waited.forEach((n) => seen.waited.add(n));
      if (waited.length > 0) seen.sharing.push(...running.filter((r) => r.later).map((r) => r.name));
      const share = /"([0-9]+) %"/.exec(await game.command('texts'));
      if (share) seen.shares.push(Number(share[1]));
      if (seen.shares.length === 3) await game.shot(shots, 'phone-04-race-loading-on-a-slow-link');
      await sleep(250);
    }
    const fetched = [...seen.waited].sort();
    const cars = fetched.filter((n) => /^images\/car[0-9]+b\.png$/.test(n));
    assert.equal(cars.length, 4, `the sheets of the four cars of the race (${fetched.join(', ')})`);
    assert.deepEqual(fetched.filter((n) => !cars.includes(n)), ['images/track1'], 'and the track\'s art, nothing else');
    assert.deepEqual(seen.sharing, [], 'nothing from the queue (music, sharper pictures, other cars) shares the link meanwhile');
    assert.ok(seen.shares.length >= 2 && seen.shares[seen.shares.length - 1] > seen.shares[0], `the bar moved on (${seen.shares.join(' ')})`);
    // The race draws its cars from the sheets fetched (the four of its grid).
    const drawn = new Set((await game.objects()).map((o) => o.file.split('#')[0]).filter((f) => /^images\/car[0-9]+b\.png$/.test(f)));
    assert.deepEqual([...drawn].sort(), cars);
  });
} catch (error) {
  // reported by its step
}

await browser.close().catch(() => {});
console.log(runner.failed ? `phone tests: ${runner.failed} failed` : 'phone tests: all passed');
process.exit(runner.failed ? 1 : 0);
