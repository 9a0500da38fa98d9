// What the browser runs share: serving a site, reading what the game publishes on the page, tapping
// its buttons with a finger, the way from the menu into level 1, and the frame figures of a stretch
// of play (tests/web/phone.js, bench/web_frames.js).
'use strict';

const {spawn} = require('child_process');
const path = require('path');

const root = path.join(__dirname, '..', '..');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function fail(message) {
  throw new Error(message);
}

// A 390 x 844 phone held upright, at the given device pixel ratio.
const userAgent = 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36';
function phoneAt(pixelRatio) {
  return {width: 390, height: 844, deviceScaleFactor: pixelRatio, isMobile: true, hasTouch: true};
}

// Headless Chromium's flags: its software renderer, and sound only after a touch, as on a phone.
const browserFlags = ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
                      '--autoplay-policy=user-gesture-required'];

// Starts scripts/web/serve.py for dir on port (0: a free one); resolves with the address it prints.
function serve(dir, port = 0) {
  const script = path.join(root, 'scripts', 'web', 'serve.py');
  const server = spawn('python3', [script, dir, '--port', String(port)], {stdio: ['ignore', 'pipe', 'inherit']});
  return new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const found = text.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (found) resolve({server, address: found[0], port: Number(found[1])});
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code}) before printing its address`)));
  });
}

function stop(server) {
  return new Promise((resolve) => {
    if (server.exitCode !== null || server.signalCode !== null) return resolve();
    server.on('exit', resolve);
    server.kill();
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

// What the game published last; null before its first frame (or while the page navigates).
async function game(page) {
  try {
    return await page.evaluate(() => (window.Module && Module.scGame ? {...Module.scGame, sceneChanges: undefined} : null));
  } catch (e) {
    if (/context was destroyed|navigation/i.test(e.message)) return null;
    throw e;
  }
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
    const box = canvas.getBoundingClientRect();
    const scale = canvas.width / box.width;
    if (w <= 0 || h <= 0) return null;
    return {x: box.left + x / scale, y: box.top + y / scale, width: w / scale, height: h / scale};
  }, name);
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

// The menu's own buttons: past the mode panel when the game shows it.
async function menuButtons(page) {
  const at = await waitFor('the menu', 30, async () => (await rectOf(page, 'Start')) ? 'menu' : (await rectOf(page, 'Easy')) ? 'modes' : null);
  if (at === 'modes') await tap(page, 'Easy', 'Start');
}

// From the menu to level 1: Start, the hero, the level, Play.
async function intoLevel(page) {
  await menuButtons(page);
  await tap(page, 'Start', 'Select');
  await tap(page, 'Select', 'Level 1');
  await tap(page, 'Level 1', 'Play');
  await tap(page, 'Play');
  await waitForScene(page, 'Level', 90);
  await waitFor('the stick', 30, () => rectOf(page, 'Joystick Area'));
}

async function firstFrame(page, what) {
  await waitFor(what, 30, async () => ((await game(page)) || {}).frames > 0);
  return page.evaluate(() => Math.round(Module.scGame.firstFrameAt));
}

// The pixels the 3D view was drawn at in the last frame, and the canvas's drawing buffer.
async function viewSize(page) {
  return page.evaluate(() => {
    const [width, height] = Module.ccall('scWebViewSize', 'string', [], []).split(' ').map(Number);
    return {width, height, canvasWidth: Module.canvas.width, canvasHeight: Module.canvas.height};
  });
}

// Fails unless the 3D view took scale of the canvas along each side (the user interface keeps
// every pixel); returns a line saying what it was.
async function expectViewScale(page, scale) {
  const v = await viewSize(page);
  const near = (got, want) => Math.abs(got - Math.round(want)) <= 1;
  const said = `the 3D view was drawn at ${v.width} x ${v.height} of the canvas's ${v.canvasWidth} x ${v.canvasHeight}`;
  if (!near(v.width, v.canvasWidth * scale) || !near(v.height, v.canvasHeight * scale)) fail(`${said}, not at a scale of ${scale}`);
  return `${said} (scale ${scale})`;
}

module.exports = {sleep, fail, userAgent, phoneAt, browserFlags, serve, stop, recordTiming, game, waitFor, rectOf,
                  heroPosition, tap, waitForScene, figures, menuButtons, intoLevel, firstFrame, viewSize, expectViewScale};
