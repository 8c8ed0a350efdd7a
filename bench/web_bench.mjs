// Measures the browser front end in headless Chromium, pages from 127.0.0.1 (build/web):
//  - first frame: ms from navigation start to the first frame on the canvas, both builds, on a
//    first visit (a fresh browser profile each load) and on a repeat visit (the service worker
//    installed), each the median and worst of 7 loads, against the floor page in the same run:
//    a 640 x 350 canvas filled by a tiny wasm (bench/floor/), served the same way; for the
//    Worker build also that floor with its wasm run in a worker, the least a program in a
//    worker can take (floor_worker.html);
//  - the gzipped size of each .wasm file;
//  - key to canvas: ms from a Down key's keydown to the frame that shows it, in the setup table
//    (median of 40 keys), both builds;
//  - main-thread CPU over 10 s at a waiting screen (the main screen and the setup table), both
//    builds, from Chromium's own task accounting.
// The floor and the page (and the page to compare with) take turns load by load. The first frames
// are measured in a browser driven over its own DevTools pipe (bare_chromium.mjs), started with
// the same switches as the playwright browser of the rest: playwright attaches itself to every
// new page, worker and service worker and holds each until it has answered, which no user's
// browser does: on 2 cores, load by load over 15 loads, it added 19 ms to the floor's first
// frame, 28 ms to the floor in a worker's and 71 ms to the Worker build's on a first visit (11,
// 35 and 39 ms on a repeat visit), as the page has more requests and a worker to hold.
// node bench/web_bench.mjs [--first-frames] [--compare=DIR] [--loads=N] [--build=worker|asyncify]
// (after scripts/web.sh; QD_WEB_DIR, QD_CHROMIUM as for tests/web; --first-frames measures the
// sizes and first frames only; --compare measures the first frames of another build of the page,
// e.g. a copy of build/web made before a change, in the same run, and the median of the two's
// differences load by load; --loads the loads of each median, 7 unless given; --build measures
// that build alone)
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join, relative, resolve } from 'node:path';

import { launchChromium, repo } from '../tests/web/browser.mjs';
import { launchBare } from './bare_chromium.mjs';
import { serve } from '../tests/web/static_server.mjs';
import { bootPage, pressKeys, waitIdle } from '../tests/web/page_driver.mjs';

const webDir = resolve(repo, process.env.QD_WEB_DIR ?? 'build/web');

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor((xs.length - 1) / 2)];
const ms = (x) => `${x.toFixed(1)} ms`;

function wasmFiles(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) return wasmFiles(path);
    return name.endsWith('.wasm') ? [path] : [];
  });
}

const kLoads = Number(process.argv.find((a) => a.startsWith('--loads='))?.slice('--loads='.length) ?? 7);
const firstFramesOnly = process.argv.includes('--first-frames');
const compareDir = process.argv.find((a) => a.startsWith('--compare='))?.slice('--compare='.length);
const onlyBuild = process.argv.find((a) => a.startsWith('--build='))?.slice('--build='.length);
const firstFrameMs = (page) => page.evaluate("performance.getEntriesByName('quizdrill-first-frame')[0]?.startTime ?? NaN");

// The floor page, built once into build/web-floor/ with emscripten and compressed as the page is.
function buildFloor() {
  const dir = resolve(repo, 'build/web-floor');
  mkdirSync(dir, { recursive: true });
  for (const name of ['floor.html', 'floor_worker.html', 'floor_worker.js']) copyFileSync(join(repo, 'bench/floor', name), join(dir, name));
  execFileSync('emcc', ['-O2', '--no-entry', '-sSTANDALONE_WASM', '-sTOTAL_STACK=65536', '-sINITIAL_MEMORY=2MB',
                        join(repo, 'bench/floor/floor.c'), '-o', join(dir, 'floor.wasm')], { stdio: 'inherit' });
  execFileSync(process.execPath, [join(repo, 'web/compress.mjs'), dir], { stdio: 'inherit' });
  return dir;
}

// The pages whose first frames are measured together, `targets` [{url, open}], take turns load
// by load (each round in a turned order), so that a change in the machine's load in the middle
// of a run moves them all alike and their ratios hold.
function inTurns(targets, round) {
  return targets.map((_, t) => (t + round) % targets.length);
}

// First frames on a first visit: a fresh profile for each load. One list of times per target.
async function firstVisits(browser, targets) {
  const times = targets.map(() => []);
  for (let round = 0; round < kLoads; round++) {
    for (const t of inTurns(targets, round)) {
      const context = await browser.newContext();
      const page = await context.newPage();
      await targets[t].open(page, targets[t].url);
      times[t].push(await firstFrameMs(page));
      await context.close();
    }
  }
  return times;
}

// First frames on repeat visits: one profile per target, its first load (which installs the
// service worker) not counted, each later load in a new tab.
async function repeatVisits(browser, targets) {
  const contexts = [];
  for (const { url, open } of targets) {
    const context = await browser.newContext();
    const first = await context.newPage();
    await open(first, url);
    await first.evaluate(`(async () => {
      if (window.quizdrill) await window.quizdrill.offline;
      if (navigator.serviceWorker && window.quizdrill) await navigator.serviceWorker.ready;
    })()`);
    await first.close();
    contexts.push(context);
  }
  const times = targets.map(() => []);
  for (let round = 0; round < kLoads; round++) {
    for (const t of inTurns(targets, round)) {
      const page = await contexts[t].newPage();
      await targets[t].open(page, targets[t].url);
      times[t].push(await firstFrameMs(page));
      await page.close();
    }
  }
  for (const context of contexts) await context.close();
  return times;
}

// Each load is waited for with one plain evaluation once the page has loaded, rather than with
// polling from outside (each evaluation is a script compiled and run on the page's thread, which
// would hold up the very frame being measured).
async function openFloor(page, url) {
  await page.goto(url);
  await page.evaluate(`new Promise((resolve) => {
    const seen = () => (window.floorFrame ? resolve() : setTimeout(seen, 5));
    seen();
  })`);
}

async function openPage(page, url) {
  await page.goto(url);
  await page.evaluate(`new Promise((resolve, reject) => {
    const timeout = setTimeout(() => reject(new Error('no first frame within 20 s')), 20_000);
    const seen = () => (window.quizdrill ? window.quizdrill.firstFrame.then(resolve).finally(() => clearTimeout(timeout))
      : setTimeout(seen, 5));
    seen();
  })`);
}

function sayFirstFrames(what, times, floor) {
  const m = median(times);
  const against = floor ? ` = ${(m / median(floor)).toFixed(1)}x the floor` : '';
  console.log(`${what}: first frame median ${ms(m)}, worst ${ms(Math.max(...times))} (${kLoads} loads)${against}`);
}

// Two pages' first frames load by load: each load of `times` less the load of `against` in the
// same round, so that the machine's load, which drifts from round to round far more than a
// change moves a first frame, falls out. Two copies of one build came out 1-11 ms apart on 2
// cores, which is what a change must beat.
function sayPaired(what, times, against) {
  const differences = times.map((t, i) => t - against[i]);
  const faster = differences.filter((d) => d < 0).length;
  console.log(`${what}: median difference load by load ${median(differences) > 0 ? '+' : ''}${ms(median(differences))} ` +
              `(faster in ${faster} of ${differences.length} rounds)`);
}

// Key to canvas: from a key's keydown time stamp to the first frame put on the canvas after it,
// for Down and Up keys that move the setup table's bar. Keys that brought no frame within 2 s
// are counted apart.
async function keyToCanvas(page, keys = 40) {
  await pressKeys(page, '<F10> <Enter>');
  await page.evaluate(() => {
    window.benchKeyDown = null;
    window.addEventListener('keydown', (e) => { window.benchKeyDown = e.timeStamp; }, true);
  });
  const latencies = [];
  let missed = 0;
  for (let i = 0; i < keys; i++) {
    await page.evaluate(() => {
      window.benchFrame = new Promise((resolve) => {
        const screen = document.getElementById('screen');
        const timer = setTimeout(() => resolve(null), 2000);
        screen.addEventListener('quizdrill-frame', () => {
          clearTimeout(timer);
          resolve(performance.now() - window.benchKeyDown);
        }, { once: true });
      });
    });
    await page.keyboard.press(i % 10 < 5 ? 'ArrowDown' : 'ArrowUp');
    const latency = await page.evaluate(() => window.benchFrame);
    if (latency === null) missed++;
    else latencies.push(latency);
    await waitIdle(page);
  }
  await pressKeys(page, '<Esc>');
  return { latencies, missed };
}

// Main-thread CPU share over `seconds` from Chromium's TaskDuration (main-thread task time).
async function mainThreadCpu(page, seconds = 10) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const sample = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    const get = (n) => metrics.find((m) => m.name === n).value;
    return { task: get('TaskDuration'), at: get('Timestamp') };
  };
  const a = await sample();
  await page.waitForTimeout(seconds * 1000);
  const b = await sample();
  await cdp.detach();
  return (100 * (b.task - a.task)) / (b.at - a.at);
}

async function measure({ browser, bare }, { floorOrigin, origin, compareOrigin }, build) {
  const targets = [{ what: 'floor', url: `${floorOrigin}floor.html`, open: openFloor },
                   { what: build, url: origin, open: openPage }];
  if (compareOrigin) targets.push({ what: `${build} of ${compareDir}`, url: compareOrigin, open: openPage });
  if (build === 'worker') targets.push({ what: 'floor in a worker', url: `${floorOrigin}floor_worker.html`, open: openFloor });
  const visits = [['first visit', await firstVisits(bare, targets)],
                  ['repeat visit with the service worker', await repeatVisits(bare, targets)]];
  for (const [visit, [floor, ...pages]] of visits) {
    sayFirstFrames(`floor (${build}'s server), ${visit}`, floor);
    pages.forEach((times, i) => sayFirstFrames(`${targets[i + 1].what}, ${visit}`, times, floor));
    if (compareOrigin) sayPaired(`${targets[2].what} against ${build}, ${visit}`, pages[1], pages[0]);
  }
  if (firstFramesOnly) return;
  const context = await browser.newContext();
  const page = await context.newPage();
  await bootPage(page, origin);
  await page.waitForTimeout(1000);
  console.log(`${build}: main-thread CPU at the main screen: ${(await mainThreadCpu(page)).toFixed(2)} %`);
  const { latencies, missed } = await keyToCanvas(page);
  console.log(`${build}: key to canvas: median ${ms(median(latencies))}, worst ${ms(Math.max(...latencies))} ` +
              `(${latencies.length} keys${missed ? `, ${missed} without a frame` : ''})`);
  await pressKeys(page, '<F10> <Enter>');
  await page.waitForTimeout(1000);
  console.log(`${build}: main-thread CPU at the setup table: ${(await mainThreadCpu(page)).toFixed(2)} %`);
  await context.close();
}

// Headless Chromium loads its omnibox's WebUI pages into every new window (each first visit's
// fresh profile), on the same cores, during the very loads measured. The benchmark's browsers have
// them off, for the floor and the page alike: one list of disabled features, playwright's own
// (read from a first launch) and these two, as Chromium takes only the last --disable-features.
// The first frames' browser is started with the command line of the other (its chrome://version).
async function quietChromium() {
  const first = await launchChromium();
  const page = await first.newPage();
  await page.goto('chrome://version');
  const line = await page.textContent('#command_line');
  await first.close();
  const theirs = /(?:^|\s)(--disable-features=\S+)/.exec(line)?.[1];
  const ours = 'WebUIOmniboxPopup,WebUIOmniboxAimPopup';
  const browser = await (theirs ? launchChromium({ extraArgs: [`${theirs},${ours}`], ignoreDefaultArgs: [theirs] })
                                : launchChromium({ extraArgs: [`--disable-features=${ours}`] }));
  const versionPage = await browser.newPage();
  await versionPage.goto('chrome://version');
  const bare = await launchBare(await versionPage.textContent('#command_line'));
  await versionPage.close();
  return { browser, bare };
}

async function main() {
  for (const path of wasmFiles(webDir)) {
    const bytes = readFileSync(path);
    console.log(`${relative(webDir, path)}: ${(bytes.length / 1024).toFixed(1)} KB, ` +
                `${(gzipSync(bytes, { level: 9 }).length / 1024).toFixed(1)} KB gzipped`);
  }
  const floorDir = buildFloor();
  const browsers = await quietChromium();
  const servers = [];
  const origin = async (roots, isolated) => {
    const server = await serve(roots, { isolated });
    servers.push(server);
    return server.url;
  };
  // Each page on a server of its own, so that none shares a connection or the server's time with
  // another.
  try {
    for (const [build, isolated] of [['worker', true], ['asyncify', false]].filter(([b]) => !onlyBuild || b === onlyBuild)) {
      const origins = {
        floorOrigin: await origin([floorDir], isolated),
        origin: await origin([webDir], isolated),
        compareOrigin: compareDir && await origin([resolve(compareDir)], isolated),
      };
      await measure(browsers, origins, build);
    }
  } finally {
    await browsers.browser.close();
    await browsers.bare.close();
    for (const server of servers) server.close();
  }
}

await main();
