// Plays the browser build the way a person on a phone would: headless Chromium emulating a
// 390 x 844 phone taps through the consent form and the menu to level 1, walks the hero with the
// stick (and jumps with a second finger while holding it), then reloads the page and expects the
// consent, privacy terms and chosen mode to be kept. Then it checks what makes the page a game a
// phone keeps: the manifest and its icons, the compressed files served, the service worker's
// copies (the server stopped, the game starts and reaches level 1 offline), a new build taken up
// at the next start, a notch's insets, and Quit ending on a goodbye with a way back.
// The site is served from a copy, so the new build changes nothing in SITE_DIR.
// Screenshots go to OUT; the frame, download and stall figures are printed and written to
// OUT/figures.txt.
//
//   node tests/web/phone.js SITE_DIR OUT_DIR
'use strict';

const {execFileSync} = require('child_process');
const fs = require('fs');
const http = require('http');
const zlib = require('zlib');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {sleep, fail, userAgent, phoneAt, browserFlags, serve, stop, recordTiming, game, waitFor, rectOf, heroPosition, tap,
       waitForScene, figures, menuButtons, intoLevel, firstFrame, expectViewScale} = require('./page.js');

const [siteDir, outDir] = process.argv.slice(2);
if (!siteDir || !outDir) {
  console.error('usage: node tests/web/phone.js SITE_DIR OUT_DIR');
  process.exit(2);
}
const chromium = process.env.SC_CHROMIUM || '/usr/bin/chromium';
// SC_PHONE_DPR plays the same phone at another device pixel ratio (3 for a sharp phone screen),
// to time the browser's fill cost with the web render scale.
const pixelRatio = Number(process.env.SC_PHONE_DPR || 1);
if (!(pixelRatio > 0 && pixelRatio <= 4)) {
  console.error(`SC_PHONE_DPR must be a ratio above 0 and at most 4, not "${process.env.SC_PHONE_DPR}"`);
  process.exit(2);
}
const phone = phoneAt(pixelRatio);
const root = path.join(__dirname, '..', '..');



// One request to the server with the given headers: {status, headers, body}.
function get(address, file, headers) {
  return new Promise((resolve, reject) => {
    http.get(new URL(file, address), {headers}, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks)}));
    }).on('error', reject);
  });
}

// What the server sends for the game's big files: the compressed copy the browser asks for, which
// unpacks to the file itself, and a 304 for a file the asker holds.
async function checkServedFiles(address) {
  const cases = [
    {encoding: 'br', unpack: zlib.brotliDecompressSync},
    {encoding: 'gzip', unpack: zlib.gunzipSync},
  ];
  for (const file of ['index.wasm', 'index.data', 'index.js', 'index.html']) {
    const original = fs.readFileSync(path.join(siteDir, file));
    for (const {encoding, unpack} of cases) {
      const r = await get(address, file, {'Accept-Encoding': encoding});
      if (r.status !== 200 || r.headers['content-encoding'] !== encoding) {
        fail(`${file} asked for with ${encoding}: status ${r.status}, encoding ${r.headers['content-encoding']}`);
      }
      if (!unpack(r.body).equals(original)) fail(`${file} sent with ${encoding} does not unpack to the file`);
      if (!/Accept-Encoding/.test(r.headers.vary || '')) fail(`${file}: no Vary: Accept-Encoding`);
      const again = await get(address, file, {'Accept-Encoding': encoding, 'If-None-Match': r.headers.etag});
      if (again.status !== 304) fail(`${file} asked for again with its ETag: status ${again.status}, not 304`);
    }
    const plain = await get(address, file, {});
    if (plain.headers['content-encoding'] || !plain.body.equals(original)) fail(`${file} asked for without compression is not the file`);
    if (file === 'index.wasm' && plain.headers['content-type'] !== 'application/wasm') fail(`index.wasm sent as ${plain.headers['content-type']}`);
  }
  console.log('web: the server sends brotli or gzip as asked, the same bytes unpacked, and 304 for a held file');
}





// The state of the game's audio context: its AudioWorklet output's, or SDL's where it has none.
async function audioState(page) {
  return page.evaluate(() => {
    if (Module.scAudio) return Module.scAudio.ctx.state;
    return Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'absent';
  });
}

// How much sound the game has handed to its AudioWorklet output, in frames (null without one).
async function workletFrames(page) {
  return page.evaluate(() => (Module.scAudio && Module.scAudio.node ? Module.scAudio.posted : null));
}

async function setting(page, key) {
  return page.evaluate((k) => Module.ccall('scWebSetting', 'number', ['string'], [k]), key);
}




async function shot(page, name) {
  const file = path.join(outDir, `${name}.png`);
  await page.screenshot({path: file});
  console.log(`web: screenshot ${file}`);
}




// What the page downloaded over the network, from the browser's resource records: bytes on the
// wire and unpacked, per file and in all (files the service worker answered count nothing).
async function downloads(page) {
  return page.evaluate(() => {
    const entries = [performance.getEntriesByType('navigation')[0], ...performance.getEntriesByType('resource')];
    const files = entries.filter((e) => e && e.name.startsWith(location.origin)).map((e) => ({
      file: new URL(e.name).pathname, wire: e.transferSize, encoded: e.encodedBodySize, decoded: e.decodedBodySize,
      worker: e.workerStart > 0}));
    const sum = (k) => files.reduce((n, f) => n + f[k], 0);
    return {files, wire: sum('wire'), decoded: sum('decoded')};
  });
}

// The page's service worker, once it controls the page and holds every file its build lists.
async function workerReady(page) {
  return page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) return null;
    const text = await (await fetch('sw.js', {cache: 'no-store'})).text();
    const files = JSON.parse(text.match(/const FILES = (.*);/)[1]);
    const version = text.match(/const VERSION = "(.*)"/)[1];
    const cache = await caches.open('stickcity-' + version);
    const held = (await cache.keys()).length;
    return held === files.length ? {version, files: files.length, scope: reg.scope} : null;
  });
}

// The manifest as Chromium reads it, its icons as the page gets them, and whether the browser
// would offer to install the game.
async function checkManifest(page) {
  const client = await page.createCDPSession();
  const {url, errors, data} = await client.send('Page.getAppManifest');
  if (!url || !data) fail('the page links no manifest');
  if (errors.length) fail(`the manifest has errors: ${JSON.stringify(errors)}`);
  const manifest = JSON.parse(data);
  const expect = {display: 'fullscreen', orientation: 'portrait', start_url: './', name: 'Stick City'};
  for (const [key, value] of Object.entries(expect)) {
    if (manifest[key] !== value) fail(`the manifest's ${key} is ${manifest[key]}, not ${value}`);
  }
  if (!manifest.icons || !manifest.icons.length) fail('the manifest names no icons');
  for (const icon of manifest.icons) {
    const size = await page.evaluate((src) => new Promise((resolve) => {
      const img = new Image();
      img.onload = () => resolve(`${img.naturalWidth}x${img.naturalHeight}`);
      img.onerror = () => resolve(null);
      img.src = new URL(src, document.querySelector('link[rel=manifest]').href).href;
    }), icon.src);
    if (size !== icon.sizes) fail(`the manifest's icon ${icon.src} (${icon.sizes}) loads as ${size}`);
  }
  let installable = 'not asked (this Chromium does not say)';
  try {
    const {installabilityErrors} = await client.send('Page.getInstallabilityErrors');
    if (installabilityErrors.length) fail(`the browser would not install the game: ${JSON.stringify(installabilityErrors)}`);
    installable = 'yes';
  } catch (e) {
    if (/would not install/.test(e.message)) throw e;
  }
  await client.detach();
  console.log(`web: the manifest parses with no error, its ${manifest.icons.length} icons load at their sizes; installable: ${installable}`);
}

// A phone with a notch, held sideways: the game's screen keeps clear of the insets.
async function checkInsets(page) {
  const insets = {top: 0, right: 34, bottom: 21, left: 47};
  await page.evaluate((i) => {
    for (const [side, px] of Object.entries(i)) document.documentElement.style.setProperty(`--sc-inset-${side}`, `${px}px`);
  }, insets);
  const width = phone.height - insets.left - insets.right;
  const height = phone.width - insets.top - insets.bottom;
  await waitFor('the game to keep clear of the notch', 10, () => page.evaluate((w, h) => {
    const c = document.getElementById('canvas');
    return Math.abs(c.width - w) <= 1 && Math.abs(c.height - h) <= 1;
  }, width * pixelRatio, height * pixelRatio));
  await sleep(1000);
  await shot(page, '7-menu-landscape-notch');
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return {x: r.left, y: r.top, right: r.right, bottom: r.bottom};
  });
  if (box.x !== insets.left || box.y !== insets.top || box.right !== phone.height - insets.right ||
      box.bottom !== phone.width - insets.bottom) {
    fail(`the canvas is at ${JSON.stringify(box)} with insets ${JSON.stringify(insets)}`);
  }
  // The menu shows its buttons or the mode panel's, whichever the game is at.
  const shown = [];
  await waitFor('buttons with the insets', 10, async () => {
    shown.length = 0;
    for (const name of ['Start', 'Exit', 'Privacy', 'Easy', 'Normal', 'Hard']) {
      const r = await rectOf(page, name);
      if (r) shown.push([name, r]);
    }
    return shown.length >= 3;
  });
  for (const [name, r] of shown) {
    if (r.x < box.x || r.y < box.y || r.x + r.width > box.right || r.y + r.height > box.bottom) {
      fail(`"${name}" at ${JSON.stringify(r)} reaches into the insets`);
    }
  }
  await page.evaluate(() => {
    for (const side of ['top', 'right', 'bottom', 'left']) document.documentElement.style.removeProperty(`--sc-inset-${side}`);
  });
  console.log(`web: with a notch's insets ${JSON.stringify(insets)} the game drew ${width} x ${height}, ` +
              `its buttons inside (${shown.map(([n]) => n).join(', ')})`);
}

// Menu -> Exit -> Quit: the page says goodbye (no frozen frame), and its button starts again.
async function checkQuit(page) {
  await menuButtons(page);
  await tap(page, 'Exit', 'Quit');
  await tap(page, 'Quit');
  await waitFor('the goodbye screen', 10, () => page.evaluate(() => {
    const bye = document.getElementById('goodbye');
    return getComputedStyle(bye).display !== 'none' && getComputedStyle(document.getElementById('canvas')).display === 'none';
  }));
  const frames = (await game(page)).frames;
  await sleep(500);
  if ((await game(page)).frames !== frames) fail('the game still runs frames after Quit');
  await shot(page, '8-after-quit');
  const again = await page.$('#play-again');
  const r = await again.boundingBox();
  await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
  await waitFor('the game again after "Play again"', 30, async () => {
    const g = await game(page);
    return g && g.frames > 0 && g.frames < frames;
  });
  console.log('web: Quit showed the goodbye screen with the frames stopped; "Play again" started the game again');
}


async function main() {
  fs.mkdirSync(outDir, {recursive: true});
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'stickcity-web-'));
  // Served from a copy: the new build later is made in it.
  const served = path.join(profile, 'site');
  fs.cpSync(siteDir, served, {recursive: true, preserveTimestamps: true});
  let {server, address, port} = await serve(served);
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: path.join(profile, 'browser'),
    args: browserFlags,
  });
  const report = [];
  const problems = [];
  let page = null;
  // A page as the phone opens it, its console watched.
  const open = async () => {
    const p = await browser.newPage();
    p.on('console', (m) => {
      const text = m.text();
      if (m.type() === 'error' || /error|abort/i.test(text)) problems.push(text);
      // The site ships the meshes of its scenes; a bake in the page stalls it for up to a second.
      if (/no mesh baked ahead/.test(text)) problems.push(`the page baked a navigation mesh itself: ${text}`);
      if (process.env.SC_WEB_VERBOSE) console.log(`page: [${m.type()}] ${text}`);
    });
    p.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    await p.emulate({viewport: phone, userAgent});
    await p.evaluateOnNewDocument(recordTiming);
    return p;
  };
  try {
    await checkServedFiles(address);
    page = await open();
    // A fresh player: the consent form asks first; consenting also accepts the privacy terms.
    await page.goto(address, {waitUntil: 'load'});
    await firstFrame(page, 'the first frame');
    await waitFor('the consent form', 30, () => rectOf(page, 'Consent'));
    await sleep(700);
    await shot(page, '1-consent-form');
    const soundBefore = await audioState(page);
    await tap(page, 'Consent');
    // The browser lets a page sound only after a touch; the first one wakes the game's audio.
    await waitFor(`the audio to run after the first touch (it was ${soundBefore})`, 5,
                  async () => (await audioState(page)) === 'running');
    console.log(`web: audio ${soundBefore} before the first touch, running after it`);
    // The game mixes for an AudioWorklet (this browser has one) and keeps it fed.
    const fed = await waitFor('sound handed to the AudioWorklet', 5, () => workletFrames(page));
    await sleep(1000);
    const fedLater = await workletFrames(page);
    const rate = await page.evaluate(() => Module.scAudio.ctx.sampleRate);
    if (!(fedLater - fed > rate * 0.5)) fail(`in a second the game handed its AudioWorklet ${fedLater - fed} frames at ${rate} Hz`);
    console.log(`web: the AudioWorklet output got ${fedLater - fed} frames in a second (${rate} Hz)`);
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

    // SC_WEB_PROFILE=1: the browser's CPU profile of the way into the level, for a build made with
    // -DSC_WEB_PROFILING=ON (function names kept).
    const profiler = process.env.SC_WEB_PROFILE ? await page.createCDPSession() : null;
    if (profiler) {
      await profiler.send('Profiler.enable');
      await profiler.send('Profiler.setSamplingInterval', {interval: 200});
      await profiler.send('Profiler.start');
    }
    await intoLevel(page);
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
    // The 3D view at the build's share of a phone's pixels; the interface at all of them.
    const {webRenderScale} = JSON.parse(fs.readFileSync(path.join(root, 'assets', 'config', 'app.json'), 'utf8'));
    console.log(`web: ${await expectViewScale(page, webRenderScale)}`);
    await shot(page, '4-hero-walking');
    await page.touchscreen.touchEnd();
    await sleep(500);
    const after = await heroPosition(page);
    const moved = Math.hypot(after[0] - before[0], after[2] - before[2]);
    console.log(`web: the hero moved ${moved.toFixed(2)} m with the stick`);
    if (!(moved > 1)) fail(`the hero moved ${moved.toFixed(2)} m with the stick held for 2.5 s`);

    report.push(await figures(page, 'fresh player to level 1'));
    // The first visit's download: every file compressed on the wire.
    const first = await downloads(page);
    for (const file of ['/index.wasm', '/index.data', '/index.js']) {
      const f = first.files.find((e) => e.file === file);
      if (!f || !(f.encoded > 0 && f.encoded < f.decoded * 0.8)) fail(`${file} came uncompressed: ${JSON.stringify(f)}`);
    }
    report.push({label: 'first visit download', bytesOnTheWire: first.wire, bytesUnpacked: first.decoded,
                 files: first.files.map((f) => `${f.file} ${f.wire}/${f.decoded}`)});
    console.log(`web: the first visit downloaded ${(first.wire / 1048576).toFixed(2)} MiB, ${(first.decoded / 1048576).toFixed(2)} MiB unpacked`);
    const worker = await waitFor('the service worker to hold the game', 60, () => workerReady(page));
    console.log(`web: the service worker (build ${worker.version}) holds the ${worker.files} files of the game`);
    await checkManifest(page);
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
    // The canvas holds device pixels: the page's size times the pixel ratio, give or take rounding.
    await waitFor('the canvas to follow the rotation', 10, () => page.evaluate((w, h) => {
      const canvas = document.getElementById('canvas');
      return Math.abs(canvas.width - w) <= 1 && Math.abs(canvas.height - h) <= 1;
    }, phone.height * pixelRatio, phone.width * pixelRatio));
    await sleep(1000);
    await shot(page, '6-menu-landscape');
    await checkInsets(page);
    await page.setViewport(phone);
    await waitForScene(page, 'Menu', 10);
    await checkQuit(page);
    if (problems.length) fail(`the page reported problems:\n  ${problems.join('\n  ')}`);

    // The next day, with no network: the server is gone and the phone is offline. The game starts
    // from the service worker's copies; offline, it waits behind its no-internet panel (the
    // configuration's "UseNoInternetPanel"), and once the phone is online again, the server
    // still gone, it plays level 1 from the copies.
    await stop(server);
    await page.close();
    page = await open();
    await page.setOfflineMode(true);
    const offlineFrom = Date.now();
    await page.goto(address, {waitUntil: 'load'});
    const offlineFirst = await firstFrame(page, 'the first frame offline');
    const fromNetwork = (await downloads(page)).files.filter((f) => !f.worker && f.wire > 0);
    if (fromNetwork.length) fail(`offline, files came from the network: ${JSON.stringify(fromNetwork)}`);
    await waitForScene(page, 'Menu', 40);
    await waitFor('the no-internet panel offline', 30, () => rectOf(page, 'NoInternetPanel'));
    await shot(page, '9-offline-menu');
    await page.setOfflineMode(false);
    await waitFor('the no-internet panel to go with the phone online', 30, async () => !(await rectOf(page, 'NoInternetPanel')));
    await intoLevel(page);
    await sleep(1000);
    await shot(page, '10-level-1-server-gone');
    report.push({label: 'offline visit', firstFrameMs: offlineFirst, toLevelMs: Date.now() - offlineFrom});
    console.log(`web: offline, the first frame came ${offlineFirst} ms after navigation; level 1 was reached with the server gone`);
    const stillNone = (await downloads(page)).files.filter((f) => !f.worker && f.wire > 0);
    if (stillNone.length) fail(`with the server gone, files came from the network: ${JSON.stringify(stillNone)}`);
    // Offline, the ad networks cannot start: their refusals are the game's to log.
    const offlineProblems = problems.filter((t) => !/Ad Unit.*(NOT_INITIALIZED|INITIALIZE_FAILED)/.test(t));
    if (offlineProblems.length) fail(`offline, the page reported problems:\n  ${offlineProblems.join('\n  ')}`);
    problems.length = 0;

    // A new build on the server: the next visit fetches it in the background and plays the old
    // one; the start after that is the new one.
    const oldBuild = await page.evaluate(() => Module.scBuild);
    fs.appendFileSync(path.join(served, 'index.js'), '\n// a new build\n');
    execFileSync('python3', [path.join(root, 'scripts', 'web', 'site.py'), served, '--web-dir', path.join(root, 'web')]);
    const newBuild = JSON.parse(fs.readFileSync(path.join(served, 'build.json'), 'utf8')).version;
    if (newBuild === oldBuild) fail('the new build has the old version');
    ({server} = await serve(served, port));
    await page.reload({waitUntil: 'load'});
    // The page's build once its game runs (a start may first hand over to a waiting build).
    const running = () => waitFor('the game to run', 40, async () => {
      const g = await game(page);
      return g && g.frames > 0 ? page.evaluate(() => Module.scBuild).catch(() => null) : null;
    });
    let started = await running();
    if (started === oldBuild) {
      // Fetched while the old one plays: it waits, and the game goes on undisturbed.
      await page.evaluate(() => { window.scSameDocument = true; });
      await waitFor('the new build to wait for the next start', 60, () => page.evaluate(async () => {
        const reg = await navigator.serviceWorker.getRegistration();
        return !!(reg && reg.waiting);
      }));
      const frames = (await game(page)).frames;
      await sleep(3000);
      const still = await page.evaluate(() => ({same: window.scSameDocument === true, frames: Module.scGame.frames, build: Module.scBuild}));
      if (!still.same || still.frames <= frames || still.build !== oldBuild) {
        fail(`the new build interrupted the one playing: ${JSON.stringify(still)}`);
      }
      console.log(`web: build ${newBuild} was fetched and waits while ${oldBuild} plays on`);
      await page.reload({waitUntil: 'load'});
      started = await running();
    } else {
      console.log(`web: build ${newBuild} was fetched before the game began and took over at that start`);
    }
    if (started !== newBuild) fail(`the start after a new build was served runs build ${started}, not ${newBuild}`);
    await waitForScene(page, 'Menu', 40);
    console.log(`web: the next start ran the new build ${newBuild}`);
    if (problems.length) fail(`the page reported problems:\n  ${problems.join('\n  ')}`);
  } catch (e) {
    // What the screen showed when it went wrong says more than the message alone.
    if (page) await shot(page, 'failed').catch(() => {});
    throw e;
  } finally {
    await browser.close();
    await stop(server);
    fs.rmSync(profile, {recursive: true, force: true});
    const lines = report.map((r) => JSON.stringify(r, null, 1));
    fs.writeFileSync(path.join(outDir, 'figures.txt'), lines.join('\n') + '\n');
    for (const line of lines) console.log(`web: ${line}`);
  }
}

// A run that ends without a verdict (the event loop ran dry on a promise never settled) fails.
let verdict = false;
process.on('exit', (code) => {
  if (!verdict && code === 0) {
    console.error('web: phone run failed: it ended without finishing');
    process.exitCode = 1;
  }
});
main().then(
  () => {
    verdict = true;
    console.log('web: phone run passed');
  },
  (e) => {
    verdict = true;
    console.error(`web: phone run failed: ${e.message}`);
    process.exit(1);
  });
