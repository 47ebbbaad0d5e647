// The browser build's figures, beside the desktop game's: bytes fetched before the first frame and
// in all, the module's size, navigation to the first frame in headless chromium (a first visit and
// a visit from the service worker's cache), and the CPU the browser's processes spend on the title
// beside the desktop game's on the same screen under Xvfb. A measurement, not a test: it prints
// medians and ranges and asserts nothing.
//   node tests/web/figures.js [--runs N] [--seconds S]   (after tests/web/run.sh or scripts/web --build-only)
'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const b = require('./browser');

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? Number(args[at + 1]) : fallback;
};
const RUNS = option('--runs', 5);
const CPU_SECONDS = option('--seconds', 10);
const SETTLE_SECONDS = 5;   // the title's entrance is over
const TICK = 100;           // clock ticks a second (Linux's USER_HZ)

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => values.slice().sort((x, y) => x - y)[Math.floor(values.length / 2)];
const spread = (values, digits = 0) =>
  `${median(values).toFixed(digits)} (${Math.min(...values).toFixed(digits)}–${Math.max(...values).toFixed(digits)})`;

// User and system CPU seconds of a process and all its descendants.
function cpuSeconds(rootPid) {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = Number(fields[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push({ pid: Number(entry), cpu: (Number(fields[11]) + Number(fields[12])) / TICK });
    } catch (e) { /* gone meanwhile */ }
  }
  let total = 0;
  const walk = (pid) => (children.get(pid) || []).forEach((child) => { total += child.cpu; walk(child.pid); });
  try {
    const stat = fs.readFileSync(`/proc/${rootPid}/stat`, 'utf8');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    total += (Number(fields[11]) + Number(fields[12])) / TICK;
  } catch (e) { return NaN; }
  walk(rootPid);
  return total;
}

async function cpuShare(pid) {
  const before = cpuSeconds(pid);
  await sleep(CPU_SECONDS * 1000);
  return ((cpuSeconds(pid) - before) / CPU_SECONDS) * 100;
}

async function browserRun(server, warm) {
  const browser = await b.launchBrowser();
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => performance.setResourceTimingBufferSize(5000));
    if (warm) {   // a first visit fills the service worker's cache; the measured one is the next
      await b.openGame(page, server.url, '');
      await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 120000 });
      await page.goto('about:blank');
    }
    await b.openGame(page, server.url, '');
    await page.waitForFunction(() => window.tumbleroot.firstFrameAt !== null && window.tumbleroot.allFilesLoaded,
      { timeout: 120000 });
    const bytes = await page.evaluate(() => {
      const firstFrame = window.tumbleroot.firstFrameAt;
      const entries = performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'));
      let before = 0, total = 0;
      for (const entry of entries) {
        total += entry.transferSize;
        if (entry.responseEnd <= firstFrame) before += entry.transferSize;
      }
      return { before, total, firstFrame };
    });
    // The worker installs once every file is in; the title's CPU is measured after that.
    await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 120000 });
    await sleep(SETTLE_SECONDS * 1000);
    const cpu = warm ? null : await cpuShare(browser.process().pid);
    return { ...bytes, cpu };
  } finally {
    await browser.close();
  }
}

// The desktop game on the title under Xvfb: its first frame after the process starts, its CPU.
async function desktopRun() {
  const game = process.env.TUMBLEROOT_NATIVE_GAME || path.join(b.ROOT, 'build', 'tumbleroot');
  const started = Date.now() / 1000;
  const child = spawn('xvfb-run', ['-a', '-s', '-screen 0 746x1024x24', game, '--windowed', '746x1024',
    '--print-first-frame', '--seed', '7', '--store', '/tmp/tumbleroot-figures-store.json'],
  { stdio: ['ignore', 'pipe', 'ignore'], detached: true, env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
  const first = await new Promise((resolve) => {
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const match = /first-frame (\d+\.\d+)/.exec(text);
      if (match) resolve(Number(match[1]) - started);
    });
    setTimeout(() => resolve(NaN), 30000);
  });
  await sleep(SETTLE_SECONDS * 1000);
  const cpu = await cpuShare(child.pid);
  process.kill(-child.pid, 'SIGTERM');
  return { first, cpu };
}

(async () => {
  const wasm = fs.statSync(path.join(b.SITE, 'tumbleroot.wasm')).size;
  const wasmGzip = zlib.gzipSync(fs.readFileSync(path.join(b.SITE, 'tumbleroot.wasm')), { level: 9 }).length;
  const server = await b.serveSite();
  const cold = [], warm = [], desktop = [];
  for (let i = 0; i < RUNS; ++i) {
    cold.push(await browserRun(server, false));
    warm.push(await browserRun(server, true));
    desktop.push(await desktopRun());
  }
  await server.stop();
  const mb = (n) => n / 1e6;
  console.log(`runs: ${RUNS}; CPU over ${CPU_SECONDS} s on the title, ${SETTLE_SECONDS} s after the first frame`);
  console.log(`wasm: ${(wasm / 1e6).toFixed(2)} MB (${(wasmGzip / 1e6).toFixed(2)} MB gzipped; served as it is)`);
  console.log(`bytes before the first frame: ${spread(cold.map((r) => mb(r.before)), 2)} MB`);
  console.log(`bytes in all (every resource in): ${spread(cold.map((r) => mb(r.total)), 2)} MB`);
  console.log(`navigation to first frame, first visit: ${spread(cold.map((r) => r.firstFrame))} ms`);
  console.log(`navigation to first frame, from the service worker: ${spread(warm.map((r) => r.firstFrame))} ms`);
  console.log(`desktop, process start to first frame: ${spread(desktop.map((r) => r.first * 1000))} ms`);
  console.log(`CPU on the title, chromium's processes: ${spread(cold.map((r) => r.cpu), 1)} % of a core`);
  console.log(`CPU on the title, desktop game: ${spread(desktop.map((r) => r.cpu), 1)} % of a core`);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
