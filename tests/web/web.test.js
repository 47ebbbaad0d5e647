// The browser build, end to end, in Debian's chromium (headless, software WebGL): the title as the
// desktop painter draws it, the way from the title into Pop with the same events as the native
// headless driver, a setting kept across a reload, a start with no network from the service
// worker, and the bad starts a family's browser can give (a file that does not come, storage
// refused, no WebGL, no sound): the game goes on or says why, never a blank page.
'use strict';

const { describe, test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const b = require('./browser');

const TITLE_PICTURE = path.join(b.ROOT, 'docs', 'title.png');
// The sound toggle of the settings screen, in CSS pixels of the 746 x 1024 page.
const SOUND_TOGGLE = { x: 57, y: 1024 - 805, width: 167, height: 150 };

// The driver's script from the title into Pop with the uppercase letters, and one pop.
const POP_SCRIPT = [
  ['advance', 4], ['tap', 409, 401], ['advance', 3], ['tap', 354, 880], ['advance', 3.5], ['tap', 369, 475],
  ['advance', 2], ['tap', 563, 355], ['advance', 14], ['tap', 570, 515], ['advance', 1],
];

async function play(page, script) {
  for (const [command, ...values] of script) {
    if (command === 'advance') await b.advance(page, values[0]);
    else await b.tap(page, values[0], values[1]);
  }
}
function asDriverScript(script) {
  return script.map((step) => step.join(' ')).join('\n') + '\nquit\n';
}
// The lines both runs must share: scenes, sounds, music and store writes, with their times.
function events(lines) {
  return lines.filter((line) => /^\d+\.\d{3} (scene |effect play |music play |store set )/.test(line));
}
function matchesTitle(shot, name) {
  const result = b.comparePictures(shot, b.readPng(TITLE_PICTURE));
  if (result.diff) b.writePng(path.join(b.OUT, name + '-diff.png'), result.diff);
  return result;
}

// The site served and a browser started for the tests of one describe block, and stopped after
// them (a test that stops the server itself sets `server` to null).
function siteAndBrowser() {
  const at = { server: null, browser: null };
  before(async () => {
    at.server = await b.serveSite();
    at.browser = await b.launchBrowser();
  });
  after(async () => {
    if (at.browser) await at.browser.close();
    if (at.server) await at.server.stop();
  });
  return at;
}
// A page of its own profile (no service worker, no storage from another test).
async function freshPage(browser, prepare) {
  const page = await (await browser.createBrowserContext()).newPage();
  if (prepare) await prepare(page);
  return page;
}

describe('the game in the browser', () => {
  const at = siteAndBrowser();
  let page, firstTitle;
  before(async () => {
    page = await at.browser.newPage();
    await b.openGame(page, at.server.url);
  });

  // A fresh game in the same page, with nothing stored: the driver's own start.
  async function restart() {
    await page.evaluate(() => localStorage.clear());
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.tumbleroot.running);
    await b.waitForAllFiles(page);
  }

  test('the title matches the desktop painter\'s picture of it', async () => {
    // Frame k is at k/60 s: the 241st frame is the one the desktop pictured at 4 s.
    await b.advance(page, 4 + 1 / 60);
    firstTitle = await b.screenshot(page, path.join(b.OUT, 'title.png'));
    const result = matchesTitle(firstTitle, 'title');
    assert.ok(result.matches, `against docs/title.png: ${result.describe} (build/web/test/title.png, title-diff.png)`);
  });

  test('play leads to the categories, and a bubble popped in Pop says its name, as in the headless driver', async () => {
    await restart();
    await play(page, POP_SCRIPT.slice(0, 3));
    assert.ok((await b.gameLines(page)).some((line) => / scene Level_Screen /.test(line)), 'no category screen');
    // The first touch let the page start its sound: the categories' music is heard.
    await page.waitForFunction(() => window.tumbleroot.audioLevel > 0.01, { timeout: 10000 });
    await play(page, POP_SCRIPT.slice(3));
    const lines = await b.gameLines(page);
    const expected = events(b.driverLog(asDriverScript(POP_SCRIPT)));
    assert.ok(expected.some((line) => / scene Bubble_Pop /.test(line)), 'the driver never reached Pop');
    const popAt = 26.5;   // the last tap's frame: the bubble's name is the sound asked for then
    const named = expected.filter((line) => parseFloat(line) >= popAt && / effect play /.test(line));
    assert.ok(named.length > 0, 'the driver popped no bubble');
    assert.deepEqual(events(lines), expected);
  });

  test('a changed setting is still set after a reload', async () => {
    const toSettings = [['advance', 4], ['tap', 559, 865], ['advance', 3]];
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.tumbleroot.running);
    await b.waitForAllFiles(page);
    await play(page, toSettings);
    const on = await b.screenshot(page);
    await play(page, [['tap', 141, 730], ['advance', 1]]);
    const off = await b.screenshot(page);
    assert.ok(!b.comparePictures(on, off, SOUND_TOGGLE).matches, 'the sound toggle did not change');
    const kept = await page.evaluate(() => JSON.parse(localStorage.getItem('tumbleroot/settings.json')));
    assert.deepEqual(kept.is_sndON, { type: 'bool', value: false });

    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.tumbleroot.running);
    await b.waitForAllFiles(page);
    await play(page, toSettings);
    const again = await b.screenshot(page);
    assert.ok(b.comparePictures(again, off, SOUND_TOGGLE).matches, 'the sound toggle is on again');
  });

  test('the page can be installed, and with no network it starts again from its service worker', async () => {
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, { timeout: 120000 });
    const devtools = await page.createCDPSession();
    assert.deepEqual((await devtools.send('Page.getInstallabilityErrors')).installabilityErrors, []);
    assert.deepEqual((await devtools.send('Page.getAppManifest')).errors, []);
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      if (registration.installing || registration.waiting) throw new Error('the worker is not active');
    });
    await at.server.stop();
    at.server = null;
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.tumbleroot.running, { timeout: 60000 });
    await b.waitForAllFiles(page);
    assert.deepEqual(await page.evaluate(() => window.tumbleroot.failedFiles), []);
    await b.advance(page, 4 + 1 / 60);
    const shot = await b.screenshot(page, path.join(b.OUT, 'title-offline.png'));
    const same = b.comparePictures(shot, firstTitle);
    assert.ok(same.matches, 'the offline title is not the title: ' + same.describe);
  });
});

describe('a child and a grown-up at the page', () => {
  const at = siteAndBrowser();
  async function freshGame(prepare) {
    const page = await freshPage(at.browser, prepare);
    page.log = await b.openGame(page, at.server.url);
    await b.waitForAllFiles(page);
    return page;
  }
  const scenes = async (page, name) =>
    (await b.gameLines(page)).filter((line) => line.includes(' scene ' + name + ' ')).length;

  test('Escape and the browser\'s back gesture are the back key', async () => {
    const page = await freshGame();
    await play(page, [['advance', 4], ['tap', 409, 401], ['advance', 8]]);
    assert.equal(await scenes(page, 'Level_Screen'), 1);
    await page.keyboard.press('Escape');
    await b.advance(page, 3);
    assert.equal(await scenes(page, 'Main_Screen'), 2, 'Escape did not lead back to the title');
    await play(page, [['tap', 409, 401], ['advance', 8]]);
    assert.equal(await scenes(page, 'Level_Screen'), 2);
    await page.evaluate(() => history.back());
    await page.waitForFunction(() => history.state && history.state.tumbleroot === 'game');
    await b.advance(page, 3);
    assert.equal(await scenes(page, 'Main_Screen'), 3, 'the back gesture did not lead back to the title');
    assert.ok(page.url().startsWith(at.server.url), 'the back gesture left the page');
    await page.close();
  });

  test('the canvas fills a window of another shape, and a tap lands where the picture shows it', async () => {
    const page = await freshGame();
    await page.setViewport({ width: 500, height: 900, deviceScaleFactor: 2 });
    await page.waitForFunction(() => document.getElementById('game').width === 1000);
    const size = await page.evaluate(() => {
      const canvas = document.getElementById('game');
      return [canvas.width, canvas.height, canvas.getBoundingClientRect().width, canvas.getBoundingClientRect().height];
    });
    assert.deepEqual(size, [1000, 1800, 500, 900]);
    await play(page, [['advance', 4], ['tap', 409, 401], ['advance', 1]]);
    assert.equal(await scenes(page, 'Level_Screen'), 1, 'the tap missed the play button');
    await page.close();
  });

  // The game's grown-ups' gate: the digits 1 to 9 in a row (design units), the question in the log.
  const gateKey = (digit) => [97 + (digit - 1) * 68.9, 494];
  async function gateQuestion(page) {
    const asked = (await b.gameLines(page)).filter((line) => /parent gate open, asking/.test(line)).pop();
    return asked.match(/asking (\d) (\d) (\d)/).slice(1).map(Number);
  }

  test('the privacy page opens in a new tab once a grown-up has answered the game\'s question', async () => {
    const page = await freshGame((p) => p.evaluateOnNewDocument(() => {
      window.opened = [];
      window.open = (address) => { window.opened.push(address); return {}; };
    }));
    const privacy = [['tap', 600, 160], ['advance', 0.5]];
    await play(page, [['advance', 4], ...privacy]);
    const wrong = (await gateQuestion(page))[0] % 9 + 1;
    await play(page, [['tap', ...gateKey(wrong)], ['advance', 0.5]]);
    assert.deepEqual(await page.evaluate(() => window.opened), [], 'a wrong digit opened it');
    await play(page, privacy);
    for (const digit of await gateQuestion(page)) await play(page, [['tap', ...gateKey(digit)], ['advance', 0.3]]);
    assert.equal((await page.evaluate(() => window.opened)).length, 1, 'the right digits did not open it');
    assert.match((await page.evaluate(() => window.opened))[0], /^https:\/\/\S+$/);
    assert.equal(await page.evaluate(() => document.getElementById('gate').hidden), true);
    await page.close();
  });

  test('a blocked new tab: the page shows a link to the privacy page instead', async () => {
    const page = await freshGame((p) => p.evaluateOnNewDocument(() => {
      window.open = () => null;
    }));
    await play(page, [['advance', 4], ['tap', 600, 160], ['advance', 0.5]]);
    for (const digit of await gateQuestion(page)) await play(page, [['tap', ...gateKey(digit)], ['advance', 0.3]]);
    assert.equal(await page.evaluate(() => document.getElementById('gate').hidden), false);
    assert.match(await page.evaluate(() => document.getElementById('gate-link').href), /^https:\/\/\S+$/);
    await page.click('#gate-cancel');
    assert.equal(await page.evaluate(() => document.getElementById('gate').hidden), true);
    await page.close();
  });
});

describe('a browser that gets in the way', () => {
  const at = siteAndBrowser();
  async function visibleMessage(page) {
    return page.evaluate(() => {
      const message = document.getElementById('message');
      return message.hidden ? '' : message.textContent;
    });
  }

  test('a picture that cannot be fetched: the title comes without it, and the log names it', async () => {
    const page = await freshPage(at.browser, async (p) => {
      await p.setRequestInterception(true);
      p.on('request', (request) => (/\/resources\/Title\.png$/.test(request.url()) ? request.abort() : request.continue()));
    });
    const log = await b.openGame(page, at.server.url);
    await b.advance(page, 4);
    assert.equal(await visibleMessage(page), '');
    assert.deepEqual(await page.evaluate(() => window.tumbleroot.failedFiles), ['Title.png']);
    assert.ok(log.some((line) => /could not fetch Title\.png/.test(line)), 'the page did not say which file');
    assert.ok((await b.gameLines(page)).some((line) => / scene Main_Screen /.test(line)), 'no title screen');
    await page.close();
  });

  test('storage refused: the settings last for the visit and the game goes on', async () => {
    const page = await freshPage(at.browser, (p) => p.evaluateOnNewDocument(() => {
      Storage.prototype.setItem = function () { throw new DOMException('the quota is used up', 'QuotaExceededError'); };
    }));
    const log = await b.openGame(page, at.server.url);
    await b.waitForAllFiles(page);
    await play(page, [['advance', 4], ['tap', 559, 865], ['advance', 3], ['tap', 141, 730], ['advance', 1]]);
    assert.equal(await page.evaluate(() => window.tumbleroot.storage), 'memory');
    assert.ok(log.some((line) => /settings cannot be saved in this browser \(QuotaExceededError\)/.test(line)));
    const lines = await b.gameLines(page);
    assert.ok(lines.some((line) => / store set bool "is_sndON" false/.test(line)), 'the setting was not changed');
    assert.equal(await visibleMessage(page), '');
    await page.close();
  });

  test('no WebGL: the page says so in words a parent understands', async () => {
    const page = await freshPage(at.browser, (p) => p.evaluateOnNewDocument(() => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        return /webgl/i.test(type) ? null : original.call(this, type, ...rest);
      };
    }));
    await page.goto(at.server.url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.tumbleroot && window.tumbleroot.stopped);
    const words = await visibleMessage(page);
    assert.match(words, /cannot draw the game/);
    assert.match(words, /hardware acceleration/);
    await page.close();
  });

  test('sound refused: the game goes on silent', async () => {
    const page = await freshPage(at.browser, (p) => p.evaluateOnNewDocument(() => {
      window.AudioContext = function () { throw new DOMException('no sound here', 'NotAllowedError'); };
    }));
    const log = await b.openGame(page, at.server.url);
    await b.waitForAllFiles(page);
    await play(page, [['advance', 4], ['tap', 409, 401], ['advance', 3]]);
    assert.equal(await page.evaluate(() => window.tumbleroot.audio), 'refused');
    assert.ok(log.some((line) => /refused sound/.test(line)));
    assert.ok((await b.gameLines(page)).some((line) => / scene Level_Screen /.test(line)), 'the game stopped');
    assert.equal(await visibleMessage(page), '');
    await page.close();
  });
});
