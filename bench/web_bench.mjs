// Measures the browser front end in headless Chromium, pages from 127.0.0.1 (build/web):
//  - first frame: ms from navigation start to the first frame on the canvas, both builds
//    (median and worst of 7 fresh loads);
//  - the gzipped size of each .wasm file;
//  - key to canvas: ms from a Down key's keydown to the frame that shows it, in the setup table
//    (median of 40 keys), both builds;
//  - main-thread CPU over 10 s at a waiting screen (the main screen and the setup table), both
//    builds, from Chromium's own task accounting.
// node bench/web_bench.mjs   (after scripts/web.sh; QD_WEB_DIR, QD_CHROMIUM as for tests/web)
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join, relative, resolve } from 'node:path';

import { launchChromium, repo } from '../tests/web/browser.mjs';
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

async function firstFrames(browser, origin) {
  const times = [];
  for (let i = 0; i < 7; i++) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await bootPage(page, origin);
    times.push(await page.evaluate(() => performance.getEntriesByName('quizdrill-first-frame')[0]?.startTime ?? NaN));
    await context.close();
  }
  return times;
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

async function measure(browser, origin, build) {
  const frames = await firstFrames(browser, origin);
  console.log(`${build}: first frame after navigation: median ${ms(median(frames))}, worst ${ms(Math.max(...frames))} (7 loads)`);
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

async function main() {
  for (const path of wasmFiles(webDir)) {
    const bytes = readFileSync(path);
    console.log(`${relative(webDir, path)}: ${(bytes.length / 1024).toFixed(1)} KB, ` +
                `${(gzipSync(bytes, { level: 9 }).length / 1024).toFixed(1)} KB gzipped`);
  }
  const browser = await launchChromium();
  const isolated = await serve([webDir], { isolated: true });
  const plain = await serve([webDir], { isolated: false });
  try {
    await measure(browser, isolated.url, 'worker');
    await measure(browser, plain.url, 'asyncify');
  } finally {
    await browser.close();
    isolated.close();
    plain.close();
  }
}

await main();
