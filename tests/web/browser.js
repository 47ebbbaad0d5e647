// What the browser test and the figures script share: the site's server, Debian's chromium
// (headless, driven through the DevTools protocol by puppeteer-core, never a downloaded browser),
// the page's clock and touches in the game's design units, and picture comparison.
'use strict';

const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');
const puppeteer = require('puppeteer-core');
const { PNG } = require('pngjs');

const ROOT = path.resolve(__dirname, '..', '..');
const SITE = process.env.TUMBLEROOT_WEB_SITE || path.join(ROOT, 'build', 'web', 'site');
const OUT = path.join(ROOT, 'build', 'web', 'test');
const DESIGN = { width: 746, height: 1024 };

// The site on 127.0.0.1 at a free port; resolves to { url, stop() }.
function serveSite() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(ROOT, 'cmake', 'web', 'serve.py'), '--site', SITE, '--port', '0'],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error('the site server ended (' + code + ')')));
    readline.createInterface({ input: server.stdout }).once('line', (url) => {
      resolve({
        url,
        stop: () => new Promise((done) => {
          server.removeAllListeners('exit');
          server.once('exit', () => done());
          server.kill('SIGTERM');
        }),
      });
    });
  });
}

function chromiumPath() {
  if (process.env.TUMBLEROOT_CHROMIUM) return process.env.TUMBLEROOT_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

// Debian's chromium, headless, in a fresh profile, with software WebGL and nothing that calls out.
async function launchBrowser(extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tumbleroot-chromium-'));
  const args = [
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-default-apps', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--autoplay-policy=user-gesture-required',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    userDataDir: profile,
    args: args.concat(extraArgs),
    defaultViewport: { width: DESIGN.width, height: DESIGN.height, deviceScaleFactor: 1 },
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Opens the page; `log` gathers every console line. Resolves once the game's module runs.
async function openGame(page, url, query = 'seed=7&stepped=1') {
  const log = [];
  page.on('console', (message) => log.push(message.text()));
  page.on('pageerror', (error) => log.push('pageerror ' + error.message));
  await page.goto(url + (query ? '?' + query : ''), { waitUntil: 'load' });
  await page.waitForFunction(() => window.tumbleroot && (window.tumbleroot.running || window.tumbleroot.stopped),
    { timeout: 60000 });
  return log;
}

async function waitForAllFiles(page) {
  await page.waitForFunction(() => window.tumbleroot.allFilesLoaded, { timeout: 120000 });
}

// Moves the stepped clock, as the headless driver's `advance S`.
async function advance(page, seconds) {
  await page.evaluate((s) => window.tumbleroot.advance(s), seconds);
}

// A tap at a point of the design window (units, origin bottom left), as the driver's `tap X Y`.
async function tap(page, x, y) {
  const view = page.viewport();
  await page.mouse.click((x * view.width) / DESIGN.width, ((DESIGN.height - y) * view.height) / DESIGN.height);
}

// The page's engine lines ("T.TTT KIND DETAILS").
function gameLines(page) {
  return page.evaluate(() => window.tumbleroot.log.slice());
}

async function screenshot(page, file) {
  const bytes = await page.screenshot({ type: 'png' });
  if (file) {
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, bytes);
  }
  return PNG.sync.read(Buffer.from(bytes));
}

function readPng(file) {
  return PNG.sync.read(fs.readFileSync(file));
}

// The measure the OpenGL ES renderer is held to against the desktop painter's pictures (the same
// as tests/gles/picture_measure.h): a pixel's distance is the largest difference in any channel to
// the nearest of the other picture's pixels at the same place or one pixel beside it, taken both
// ways; the pictures match when at least 99 % of the pixels are within 8 levels and no 32 x 32
// tile has more than a fifth of its pixels more than 48 levels off. `region` compares a part only.
const NEAR = 8, FAR = 48, TILE = 32, WITHIN_NEEDED = 0.99, TILE_ALLOWED = 0.2;

function crop(png, box) {
  if (!box) return png;
  const out = new PNG({ width: box.width, height: box.height });
  for (let y = 0; y < box.height; ++y)
    png.data.copy(out.data, y * box.width * 4, ((box.y + y) * png.width + box.x) * 4, ((box.y + y) * png.width + box.x + box.width) * 4);
  return out;
}

function nearestDistance(a, b, x, y) {
  const p = (y * a.width + x) * 4;
  let best = 256;
  for (let dy = -1; dy <= 1; ++dy) {
    for (let dx = -1; dx <= 1; ++dx) {
      const bx = x + dx, by = y + dy;
      if (bx < 0 || by < 0 || bx >= b.width || by >= b.height) continue;
      const q = (by * b.width + bx) * 4;
      let d = 0;
      for (let c = 0; c < 3; ++c) d = Math.max(d, Math.abs(a.data[p + c] - b.data[q + c]));
      best = Math.min(best, d);
    }
  }
  return best;
}

function comparePictures(first, second, region = null) {
  const a = crop(first, region), b = crop(second, region);
  if (a.width !== b.width || a.height !== b.height)
    return { within: 0, worstTile: 1, matches: false, describe: `sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}` };
  const tilesX = Math.ceil(a.width / TILE), tilesY = Math.ceil(a.height / TILE);
  const far = new Array(tilesX * tilesY).fill(0), count = new Array(tilesX * tilesY).fill(0);
  const diff = new PNG({ width: a.width, height: a.height });
  let near = 0;
  for (let y = 0; y < a.height; ++y) {
    for (let x = 0; x < a.width; ++x) {
      const d = Math.max(nearestDistance(a, b, x, y), nearestDistance(b, a, x, y));
      const tile = Math.floor(y / TILE) * tilesX + Math.floor(x / TILE);
      ++count[tile];
      if (d <= NEAR) ++near;
      if (d > FAR) ++far[tile];
      const i = (y * a.width + x) * 4, shown = Math.min(255, d * 4);
      diff.data[i] = shown;
      diff.data[i + 1] = diff.data[i + 2] = d > FAR ? 0 : shown;
      diff.data[i + 3] = 255;
    }
  }
  const within = near / (a.width * a.height);
  let worstTile = 0;
  far.forEach((n, t) => { worstTile = Math.max(worstTile, n / count[t]); });
  const matches = within >= WITHIN_NEEDED && worstTile <= TILE_ALLOWED;
  return {
    within, worstTile, matches, diff,
    describe: `within ${(within * 100).toFixed(2)} % (needs 99 %), worst tile ${(worstTile * 100).toFixed(1)} % far off (allows 20 %)`,
  };
}

function writePng(file, png) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, PNG.sync.write(png));
}

// The native game's headless driver on the same script: the log the page must match.
function driverLog(script, seed = 7) {
  const game = process.env.TUMBLEROOT_NATIVE_GAME || path.join(ROOT, 'build', 'tumbleroot');
  const env = { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' };
  const out = execFileSync(game, ['--headless', '--seed', String(seed)], { input: script, encoding: 'utf8', env });
  return out.split('\n').filter((line) => line);
}

module.exports = {
  ROOT, SITE, OUT, DESIGN, serveSite, launchBrowser, openGame, waitForAllFiles, advance, tap, gameLines,
  screenshot, readPng, comparePictures, writePng, driverLog,
};
