// Plays the browser build the way a person on a phone would: headless Chromium emulating a
// 390 x 844 phone taps through the consent form and the menu to level 1, walks the hero with the
// stick (and jumps with a second finger while holding it), then reloads the page and expects the
// consent, privacy terms and chosen mode to be kept.
// Screenshots go to OUT; the frame and stall figures are printed and written to OUT/figures.txt.
//
//   node tests/web/phone.js SITE_DIR OUT_DIR
'use strict';

const {spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [siteDir, outDir] = process.argv.slice(2);
if (!siteDir || !outDir) {
  console.error('usage: node tests/web/phone.js SITE_DIR OUT_DIR');
  process.exit(2);
}
const chromium = process.env.SC_CHROMIUM || '/usr/bin/chromium';
const phone = {width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true};
const userAgent = 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function fail(message) {
  throw new Error(message);
}

// Starts scripts/web/serve.py on a free port; resolves with the address it prints.
function serve() {
  const script = path.join(__dirname, '..', '..', 'scripts', 'web', 'serve.py');
  const server = spawn('python3', [script, siteDir, '--port', '0'], {stdio: ['ignore', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const found = text.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (found) resolve({server, address: found[0]});
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code}) before printing its address`)));
  });
}

// Records every main-thread task over 50 ms and every frame's start, from before the game loads.
function recordTiming() {
  window.scTiming = {longTasks: [], frames: []};
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.scTiming.longTasks.push({start: e.startTime, duration: e.duration});
  }).observe({type: 'longtask', buffered: true});
  const tick = (t) => {
    window.scTiming.frames.push(t);
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

async function game(page) {
  return page.evaluate(() => (window.Module && Module.scGame ? {...Module.scGame, sceneChanges: undefined} : null));
}

async function waitFor(what, seconds, probe) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) fail(`waited ${seconds} s for ${what}`);
    await sleep(100);
  }
}

// The on-screen rectangle of the named object in CSS pixels, or null while there is none.
async function rectOf(page, name) {
  return page.evaluate((n) => {
    if (!window.Module || !Module.scGame) return null;
    const text = Module.ccall('scWebRectOf', 'string', ['string'], [n]);
    if (!text) return null;
    const [x, y, w, h] = text.split(' ').map(Number);
    const canvas = document.getElementById('canvas');
    const scale = canvas.width / canvas.clientWidth;
    if (w <= 0 || h <= 0) return null;
    return {x: x / scale, y: y / scale, width: w / scale, height: h / scale};
  }, name);
}

async function audioState(page) {
  return page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'absent'));
}

async function setting(page, key) {
  return page.evaluate((k) => Module.ccall('scWebSetting', 'number', ['string'], [k]), key);
}

async function heroPosition(page) {
  const text = await page.evaluate(() => Module.ccall('scWebPositionOfTag', 'string', ['string'], ['Player']));
  return text ? text.split(' ').map(Number) : null;
}

// Waits for the named button, lets it settle (panels slide in), and taps its middle with a finger.
// With next, taps again (at most three times) until the button named next can be pressed.
async function tap(page, name, next = null, seconds = 30) {
  for (let attempt = 1; ; attempt++) {
    await waitFor(`"${name}" on screen`, seconds, () => rectOf(page, name));
    await sleep(500);
    const r = await rectOf(page, name);
    if (!r) continue;
    const x = r.x + r.width / 2;
    const y = r.y + r.height / 2;
    await page.touchscreen.touchStart(x, y);
    await sleep(60);  // a finger rests on the glass for a few frames
    await page.touchscreen.touchEnd();
    console.log(`web: tapped "${name}" at ${Math.round(x)},${Math.round(y)}`);
    if (!next) return;
    try {
      await waitFor(`"${next}" after tapping "${name}"`, 5, () => rectOf(page, next));
      return;
    } catch (e) {
      if (attempt === 3) throw e;
    }
  }
}

async function waitForScene(page, name, seconds) {
  await waitFor(`scene "${name}"`, seconds, async () => {
    const g = await game(page);
    return g && g.scene === name;
  });
}

async function shot(page, name) {
  const file = path.join(outDir, `${name}.png`);
  await page.screenshot({path: file});
  console.log(`web: screenshot ${file}`);
}

// Frame and stall figures of one page load, from the page's own records: from the game's first
// frame on (before it the page downloads and compiles), or over the window [from, to] of
// performance.now() times when given.
async function figures(page, label, from = null, to = null) {
  return page.evaluate((what, since, until) => {
    const g = Module.scGame;
    const t = window.scTiming;
    const startup = since === null ? g.firstFrameAt : since;
    const end = until === null ? Infinity : until;
    const late = t.longTasks.filter((e) => e.start > startup && e.start < end);
    const frames = t.frames.filter((f) => f > startup && f < end);
    const gaps = [];
    for (let i = 1; i < frames.length; i++) gaps.push(frames[i] - frames[i - 1]);
    gaps.sort((a, b) => a - b);
    const seconds = (frames[frames.length - 1] - frames[0]) / 1000;
    const pick = (q) => (gaps.length ? gaps[Math.min(gaps.length - 1, Math.floor(q * gaps.length))] : 0);
    return {
      label: what,
      firstFrameMs: Math.round(startup),
      frames: frames.length,
      fps: seconds > 0 ? +(frames.length / seconds).toFixed(1) : 0,
      frameMsMedian: +pick(0.5).toFixed(1),
      frameMs95: +pick(0.95).toFixed(1),
      frameMsMax: +(gaps.length ? gaps[gaps.length - 1] : 0).toFixed(1),
      stallsOver50ms: late.length,
      longestStallMs: Math.round(late.reduce((m, e) => Math.max(m, e.duration), 0)),
      stalls: late.map((e) => `${Math.round(e.duration)} ms at ${(e.start / 1000).toFixed(1)} s`),
      scenes: g.sceneChanges.filter((c) => c.at >= startup && c.at < end).map((c) => `${c.name} at ${(c.at / 1000).toFixed(1)} s`),
    };
  }, label, from, to);
}

async function main() {
  fs.mkdirSync(outDir, {recursive: true});
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'stickcity-web-'));
  const {server, address} = await serve();
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--autoplay-policy=user-gesture-required'],
  });
  const report = [];
  let page = null;
  try {
    page = await browser.newPage();
    const problems = [];
    page.on('console', (m) => {
      const text = m.text();
      if (/error|abort/i.test(text)) problems.push(text);
      // The site ships the meshes of its scenes; a bake in the page stalls it for up to a second.
      if (/no mesh baked ahead/.test(text)) problems.push(`the page baked a navigation mesh itself: ${text}`);
      if (process.env.SC_WEB_VERBOSE) console.log(`page: ${text}`);
    });
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    await page.emulate({viewport: phone, userAgent});
    await page.evaluateOnNewDocument(recordTiming);

    // A fresh player: the consent form asks first; consenting also accepts the privacy terms.
    await page.goto(address, {waitUntil: 'load'});
    await waitFor('the first frame', 30, async () => ((await game(page)) || {}).frames > 0);
    await waitFor('the consent form', 30, () => rectOf(page, 'Consent'));
    await sleep(700);
    await shot(page, '1-consent-form');
    const soundBefore = await audioState(page);
    await tap(page, 'Consent');
    // The browser lets a page sound only after a touch; the first one wakes the game's audio.
    await waitFor(`the audio to run after the first touch (it was ${soundBefore})`, 5,
                  async () => (await audioState(page)) === 'running');
    console.log(`web: audio ${soundBefore} before the first touch, running after it`);
    await waitForScene(page, 'Menu', 40);
    await waitFor('the mode panel', 30, () => rectOf(page, 'Easy'));
    await sleep(700);
    await shot(page, '2-mode-panel');
    await tap(page, 'Easy', 'Start');

    // The privacy policy the game ships opens from the menu in a tab of its own, served beside it.
    const opened = browser.waitForTarget((t) => t.url().endsWith('/assets/pages/privacy.html'), {timeout: 10000});
    await tap(page, 'Privacy');
    const tab = await (await opened).page();
    await tab.waitForFunction(() => document.readyState === 'complete' && document.body.innerText.length > 0);
    console.log(`web: the privacy policy opened in a new tab: ${tab.url()}`);
    await tab.close();
    await page.bringToFront();

    await tap(page, 'Start', 'Select');
    await tap(page, 'Select', 'Level 1');
    await tap(page, 'Level 1', 'Play');
    // SC_WEB_PROFILE=1: the browser's CPU profile of the way into the level, for a build made with
    // -DSC_WEB_PROFILING=ON (function names kept).
    const profiler = process.env.SC_WEB_PROFILE ? await page.createCDPSession() : null;
    if (profiler) {
      await profiler.send('Profiler.enable');
      await profiler.send('Profiler.setSamplingInterval', {interval: 200});
      await profiler.send('Profiler.start');
    }
    await tap(page, 'Play');
    await waitForScene(page, 'Level', 90);
    await waitFor('the stick', 30, () => rectOf(page, 'Joystick Area'));
    await sleep(2000);
    if (profiler) {
      const {profile} = await profiler.send('Profiler.stop');
      fs.writeFileSync(path.join(outDir, 'into-level.cpuprofile'), JSON.stringify(profile));
    }
    await shot(page, '3-level-1');

    const stick = await rectOf(page, 'Joystick Area');
    const cx = stick.x + stick.width / 2;
    const cy = stick.y + stick.height / 2;
    // Two fingers at once, as on a phone: the stick held forward while another finger taps Jump.
    // Done at the start: 14 m up the road, after the walk, the hero no longer rose there.
    const jump = await waitFor('the jump button', 10, () => rectOf(page, 'Jump'));
    const input = await page.createCDPSession();
    const stickFinger = {x: cx, y: cy - 60, id: 1};
    const jumpFinger = {x: jump.x + jump.width / 2, y: jump.y + jump.height / 2, id: 2};
    const touch = (type, touchPoints) => input.send('Input.dispatchTouchEvent', {type, touchPoints});
    await touch('touchStart', [{x: cx, y: cy, id: 1}]);
    await touch('touchMove', [stickFinger]);
    await sleep(500);
    const ground = (await heroPosition(page))[1];
    await touch('touchStart', [stickFinger, jumpFinger]);
    let highest = ground;
    for (let i = 0; i < 16; i++) {
      await sleep(50);
      if (i === 2) await touch('touchEnd', [stickFinger]);  // the jump finger lifts; the stick stays
      highest = Math.max(highest, (await heroPosition(page))[1]);
    }
    await touch('touchEnd', []);
    console.log(`web: with the stick held, a second finger's jump rose ${(highest - ground).toFixed(2)} m`);
    if (!(highest - ground > 0.3)) fail(`a second finger on Jump while the stick was held rose the hero ${(highest - ground).toFixed(2)} m`);

    // The stick: a finger down on the stick's area, pushed up (forward), held, let go.
    const before = await heroPosition(page);
    if (!before) fail('no hero (tagged Player) in level 1');
    const walkFrom = await page.evaluate(() => performance.now());
    await page.touchscreen.touchStart(cx, cy);
    for (let i = 1; i <= 6; i++) {
      await page.touchscreen.touchMove(cx, cy - i * 10);
      await sleep(50);
    }
    await sleep(2500);
    const walkTo = await page.evaluate(() => performance.now());
    await shot(page, '4-hero-walking');
    await page.touchscreen.touchEnd();
    await sleep(500);
    const after = await heroPosition(page);
    const moved = Math.hypot(after[0] - before[0], after[2] - before[2]);
    console.log(`web: the hero moved ${moved.toFixed(2)} m with the stick`);
    if (!(moved > 1)) fail(`the hero moved ${moved.toFixed(2)} m with the stick held for 2.5 s`);

    report.push(await figures(page, 'fresh player to level 1'));
    report.push(await figures(page, 'level 1, walking with the stick', walkFrom, walkTo));
    const mode = await setting(page, 'Mode');
    if (await setting(page, 'PTC') !== 1) fail('the accepted privacy terms are not in the store');

    // Reloaded: what was stored is read back from IndexedDB, so nothing asks again and the game
    // goes on to its loading screen untouched.
    await page.reload({waitUntil: 'load'});
    await waitFor('the first frame after the reload', 30, async () => ((await game(page)) || {}).frames > 0);
    await waitForScene(page, 'Loading', 30);
    await shot(page, '5-after-reload');
    const kept = await page.evaluate(() => {
      const FS = Module.FS;
      const files = [];
      const walk = (dir) => {
        for (const name of FS.readdir(dir)) {
          if (name === '.' || name === '..') continue;
          const full = `${dir}/${name}`;
          if (FS.isDir(FS.stat(full).mode)) walk(full);
          else files.push(`${full} (${FS.stat(full).size} bytes)`);
        }
      };
      walk('/data');
      return files;
    });
    console.log(`web: read back from IndexedDB: ${kept.join(', ')}`);
    const keptTerms = await setting(page, 'PTC');
    const keptMode = await setting(page, 'Mode');
    console.log(`web: after the reload PTC=${keptTerms} Mode=${keptMode} (before: Mode=${mode})`);
    if (keptTerms !== 1 || keptMode !== mode) fail('the progress was not kept over a reload');
    await waitForScene(page, 'Menu', 40);
    report.push(await figures(page, 'after the reload'));

    // Turned sideways: the page and the game's screen follow.
    await page.setViewport({...phone, width: phone.height, height: phone.width});
    await waitFor('the canvas to follow the rotation', 10, () => page.evaluate((w, h) => {
      const canvas = document.getElementById('canvas');
      return canvas.width === w && canvas.height === h;
    }, phone.height, phone.width));
    await sleep(1000);
    await shot(page, '6-menu-landscape');
    if (problems.length) fail(`the page reported problems:\n  ${problems.join('\n  ')}`);
  } catch (e) {
    // What the screen showed when it went wrong says more than the message alone.
    if (page) await shot(page, 'failed').catch(() => {});
    throw e;
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(profile, {recursive: true, force: true});
    const lines = report.map((r) => JSON.stringify(r, null, 1));
    fs.writeFileSync(path.join(outDir, 'figures.txt'), lines.join('\n') + '\n');
    for (const line of lines) console.log(`web: ${line}`);
  }
}

main().then(
  () => console.log('web: phone run passed'),
  (e) => {
    console.error(`web: phone run failed: ${e.message}`);
    process.exit(1);
  });
