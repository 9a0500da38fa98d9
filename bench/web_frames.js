// The browser's frame rate in level 1 at a phone's device pixel ratio, for each render scale:
// headless Chromium (its software renderer) emulating a 390 x 844 phone goes from the consent
// form to level 1 and walks the hero up the road with the stick; the frames of a few seconds of
// the walk are counted. Each run plays every scale once, one after the other, so all scales see
// the same load on a shared machine. Prints one line per scale and run, then the medians.
//
//   node bench/web_frames.js SITE_DIR PIXEL_RATIO RUNS SCALE...
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {sleep, userAgent, phoneAt, browserFlags, serve, stop, recordTiming, rectOf, figures, intoLevel, firstFrame, tap,
       waitForScene, expectViewScale} = require('../tests/web/page.js');

const [siteDir, ratioText, runsText, ...scaleTexts] = process.argv.slice(2);
const pixelRatio = Number(ratioText), runs = Number(runsText), scales = scaleTexts.map(Number);
if (!siteDir || !(pixelRatio > 0 && pixelRatio <= 4) || !(runs >= 1) || !scales.length ||
    scales.some((s) => !(s >= 0.25 && s <= 1))) {
  console.error('usage: node bench/web_frames.js SITE_DIR PIXEL_RATIO(0-4] RUNS SCALE(0.25-1)...');
  process.exit(2);
}
const walkSeconds = 3;

// One visit at the given render scale: its walking figures.
async function play(browser, address, scale) {
  const page = await browser.newPage();
  try {
    await page.emulate({viewport: phoneAt(pixelRatio), userAgent});
    await page.evaluateOnNewDocument(recordTiming);
    await page.evaluateOnNewDocument((s) => { window.scRenderScale = s; }, scale);
    await page.goto(address, {waitUntil: 'load'});
    await firstFrame(page, 'the first frame');
    await tap(page, 'Consent');
    await waitForScene(page, 'Menu', 40);
    await intoLevel(page);
    await sleep(2000);
    const stick = await rectOf(page, 'Joystick Area');
    const x = stick.x + stick.width / 2, y = stick.y + stick.height / 2;
    await page.touchscreen.touchStart(x, y);
    for (let i = 1; i <= 6; i++) {
      await page.touchscreen.touchMove(x, y - i * 10);
      await sleep(50);
    }
    const from = await page.evaluate(() => performance.now());
    await sleep(walkSeconds * 1000);
    const to = await page.evaluate(() => performance.now());
    await page.touchscreen.touchEnd();
    const view = await expectViewScale(page, scale);
    return {...(await figures(page, `scale ${scale}`, from, to)), view};
  } finally {
    await page.close();
  }
}

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'stickcity-web-frames-'));
  const {server, address} = await serve(siteDir);
  const chromium = process.env.SC_CHROMIUM || '/usr/bin/chromium';
  const fps = new Map(scales.map((s) => [s, []]));
  try {
    for (let run = 1; run <= runs; run++) {
      for (const scale of scales) {
        // A fresh browser each time: nothing cached or warmed up from the visit before.
        const browser = await puppeteer.launch({executablePath: chromium, headless: true,
                                                userDataDir: path.join(profile, `browser-${run}-${scale}`), args: browserFlags});
        try {
          const f = await play(browser, address, scale);
          fps.get(scale).push(f.fps);
          console.log(`web frames: ratio ${pixelRatio} scale ${scale} run ${run}: ${f.fps} fps, ` +
                      `median ${f.frameMsMedian} ms, 95th ${f.frameMs95} ms, longest ${f.frameMsMax} ms; ${f.view}`);
        } finally {
          await browser.close();
        }
      }
    }
  } finally {
    await stop(server);
    fs.rmSync(profile, {recursive: true, force: true});
  }
  const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
  for (const [scale, v] of fps)
    console.log(`web frames: ratio ${pixelRatio} scale ${scale}: median ${median(v)} fps, lowest ${Math.min(...v)} over ${v.length} runs`);
}

main().then(() => process.exit(0), (e) => {
  console.error(`web frames: ${e.message}`);
  process.exit(1);
});
