// The game's page in a real Chromium, on a phone's and a tablet's screen, played by
// touch and by keyboard: intro, level picker, grid picker, a grid with digits and pencil marks; the
// page hidden and reloaded, and the grid found again with its digits, marks and clock; the page
// turned from upright to sideways while a grid is played, and given pixel ratios out of bounds.
// Usage: node --test page_test.mjs, with WENDRIP_WEB_SITE naming the page's folder
// and WENDRIP_CAPTURES the folder for the screen captures.

import http from 'node:http';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { board, canvasSize, cellOf, command, openFirstGrid, touch, until, withGame } from './page_support.mjs';

const site = process.env.WENDRIP_WEB_SITE;
const captures = process.env.WENDRIP_CAPTURES || path.join(os.tmpdir(), 'wendrip-captures');

async function capture(page, device, screen) {
  fs.mkdirSync(captures, { recursive: true });
  await page.screenshot({ path: path.join(captures, `${device}-${screen}.png`) });
}

// The phone and the tablet at one page pixel a screen pixel, and the phone's screen as a
// phone's browser sees it: a third of the pixels, each three screen pixels wide.
const devices = [
  ['phone', { width: 1080, height: 2340 }, 1],
  ['tablet', { width: 1536, height: 2048 }, 1],
  ['phone-3x', { width: 360, height: 780 }, 3],
];
for (const [device, viewport, scale] of devices) {
  test(`on a ${device} (${viewport.width}x${viewport.height} at ${scale}x) a grid played by touch survives hiding and reloading`,
    { timeout: 180000 }, async () => {
      await withGame(site, viewport, scale, '', async (page) => {
        await openFirstGrid(page, (screen) => capture(page, device, screen));

        const start = await board(page);
        const empty = start.cells.filter((c) => c.type === 2 && c.value === 0);
        assert.ok(empty.length >= 2, 'the grid has cells to fill');
        const [digitCell, markCell] = empty;
        await touch(page, `Case_${digitCell.x}_${digitCell.y}`);
        await touch(page, `Chiffre${digitCell.solution}`);
        await touch(page, `Case_${markCell.x}_${markCell.y}`);
        await touch(page, "Supposition2");
        await touch(page, "Supposition5");
        const played = await board(page);
        assert.equal(cellOf(played, digitCell.x, digitCell.y).value, digitCell.solution, 'the digit typed by touch');
        assert.equal(cellOf(played, markCell.x, markCell.y).suppositions, 0x12, 'marks 2 and 5 typed by touch');
        await page.waitForTimeout(1500);
        await capture(page, device, 'grid');

        const clock = (await board(page)).timeElapsedSinceStartOfTheGrid;
        assert.ok(clock >= 1, `the clock ran before the page was hidden: ${clock}`);

        // The page is hidden, as when the player switches away; the game saves and the
        // data folder is stored in the browser before the page goes.
        const syncs = await page.evaluate(() => Module.wendripSyncs || 0);
        await page.evaluate(() => {
          Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
          Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
          document.dispatchEvent(new Event('visibilitychange'));
        });
        await page.waitForFunction((n) => (Module.wendripSyncs || 0) > n, syncs, { timeout: 10000 });

        await page.reload();
        await page.evaluate(() => window.wendrip.ready);
        await openFirstGrid(page);
        const resumed = await board(page);
        assert.equal(cellOf(resumed, digitCell.x, digitCell.y).value, digitCell.solution, 'the digit after reload');
        assert.equal(cellOf(resumed, markCell.x, markCell.y).suppositions, 0x12, 'the marks after reload');
        assert.ok(resumed.timeElapsedSinceStartOfTheGrid >= clock,
          `the clock goes on from ${clock}: ${resumed.timeElapsedSinceStartOfTheGrid}`);
        await capture(page, device, 'grid-resumed');
      });
    });
}

test('after a first visit the game plays offline, and Escape goes back a screen', { timeout: 180000 }, async () => {
  await withGame(site, { width: 1080, height: 2340 }, 1, '', async (page, context) => {
    // The service worker has kept the page's files and now answers the page's requests.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });
    await openFirstGrid(page);

    await context.setOffline(true);
    await page.reload();
    await page.evaluate(() => window.wendrip.ready);
    await until(page, 'until scene IntroScene 0', 'the intro, offline');
    await touch(page, 'ButtonPlay');
    await until(page, 'until scene LevelPicker 0', 'the level picker, offline');
    await page.keyboard.press('Escape');
    await until(page, 'until scene IntroScene 0', 'back to the intro with Escape');
    await openFirstGrid(page);
  });
});

test('on a phone the keyboard plays as the window does: digits, marks, the eraser, undo and arrows', { timeout: 180000 }, async () => {
  await withGame(site, { width: 1080, height: 2340 }, 1, '', async (page) => {
    await openFirstGrid(page);
    const start = await board(page);
    const empty = start.cells.filter((c) => c.type === 2 && c.value === 0 && c.y > 0);
    assert.ok(empty.length >= 2, 'the grid has cells to fill');
    const [digitCell, markCell] = empty;

    await touch(page, `Case_${digitCell.x}_${digitCell.y}`);
    await page.keyboard.press(`Digit${digitCell.solution}`);
    assert.equal(cellOf(await board(page), digitCell.x, digitCell.y).value, digitCell.solution, 'a digit by key');

    await touch(page, `Case_${markCell.x}_${markCell.y}`);
    // Shift + 2 types "@" on this layout: the key's place makes it the mark 2.
    await page.keyboard.press('Shift+Digit2');
    await page.keyboard.press('Alt+Digit5');
    assert.equal(cellOf(await board(page), markCell.x, markCell.y).suppositions, 0x12, 'marks 2 and 5 by key');
    await page.keyboard.press('Backspace');
    assert.equal(cellOf(await board(page), markCell.x, markCell.y).suppositions, 0, 'erased by Backspace');
    await page.keyboard.press('Control+KeyZ');
    assert.equal(cellOf(await board(page), markCell.x, markCell.y).suppositions, 0x12, 'back by Ctrl+Z');

    await page.keyboard.press('ArrowUp');
    assert.deepEqual((await board(page)).Selected, [markCell.x, markCell.y - 1], 'one cell up');
  });
});

// The maker's side as the page reaches it by fetch, on another port (so another origin):
// the web report's endpoint records each form it gets, the remote settings give a document.
function makersSide(remote) {
  const forms = [];
  let fetches = 0;
  const server = http.createServer((request, response) => {
    const cors = { 'Access-Control-Allow-Origin': '*' };
    if (request.url.startsWith('/remote')) {
      ++fetches;
      response.writeHead(200, { ...cors, 'Content-Type': 'application/json' });
      response.end(JSON.stringify(remote));
      return;
    }
    let body = '';
    request.on('data', (chunk) => { body += chunk; });
    request.on('end', () => {
      forms.push({ method: request.method, type: request.headers['content-type'] || '', body });
      response.writeHead(200, { ...cors, 'Content-Type': 'text/plain' });
      response.end('ok');
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({ server, forms, fetches: () => fetches })));
}

test('the web report and the remote settings go through the browser, to the addresses the page is given', { timeout: 180000 }, async () => {
  const maker = await makersSide({ Bonus_Day: 7, 'Help-Cost-Hint': 12 });
  try {
    const at = `http://127.0.0.1:${maker.server.address().port}`;
    const query = new URLSearchParams();
    query.append('setting', `report_endpoint=${at}/report`);
    query.append('setting', `remote_settings_url=${at}/remote`);
    query.append('setting', 'unknown_key=x');
    query.append('lang', 'FR');
    await withGame(site, { width: 1080, height: 2340 }, 1, query, async (page) => {
      // Every start sends an empty form; the remote values replace the ones the start wrote.
      const end = Date.now() + 20000;
      const remoteArrived = async () => {
        const prefs = (await command(page, 'dump prefs')).prefs.values;
        return prefs.Bonus_Day && prefs.Bonus_Day.int === 7 && prefs['Help-Cost-Hint'].int === 12;
      };
      const arrived = () => maker.forms.some((f) => f.body === '') && maker.forms.some((f) => /LEvent=FirstStart/.test(f.body));
      while (Date.now() < end && !(arrived() && (await remoteArrived()))) await page.waitForTimeout(100);
      // The first start's report and the empty form of every start, as form posts.
      assert.ok(arrived(), `the start reports reached the endpoint: ${JSON.stringify(maker.forms)}`);
      for (const form of maker.forms) {
        assert.equal(form.method, 'POST');
        assert.match(form.type, /application\/x-www-form-urlencoded/);
      }
      assert.ok(maker.fetches() >= 1, 'the remote settings were asked for');
      assert.ok(await remoteArrived(), 'the remote values arrived in the preference store');
      // The page's language is the one its address names; the unknown setting was left out.
      const title = (await command(page, 'dump widget TextDidact')).widget.text;
      assert.equal(title, 'Apprendre à jouer');
    });
  } finally {
    maker.server.close();
  }
});

// The browser's own size change, as a phone turned or a window resized makes it: the
// DevTools protocol's device metrics, which also set the device pixel ratio.
async function turn(page, context, width, height, scale) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setDeviceMetricsOverride', {
    width, height, deviceScaleFactor: scale, mobile: true,
    screenOrientation: width > height ? { type: 'landscapePrimary', angle: 90 } : { type: 'portraitPrimary', angle: 0 },
  });
  return cdp;
}

// Waits until the canvas draws at `width` x `height` and the game's screen has that size.
async function drawnAt(page, width, height, what) {
  await page.waitForFunction(([w, h]) => {
    const canvas = document.getElementById('canvas');
    return canvas.width === w && canvas.height === h;
  }, [width, height], { timeout: 10000 }).catch(async () => {
    assert.fail(`${what}: the canvas draws at ${JSON.stringify(await canvasSize(page))}, not ${width}x${height}`);
  });
  await until(page, 'until playing 0', `${what}: the grid still playing`);
  const screen = (await command(page, 'dump widget MainScene/Canvas')).widget.screenRect;
  assert.deepEqual(screen.map((v) => Math.round(v) + 0), [0, 0, width, height], `${what}: the game's screen`);
}

const clockOf = async (page) => (await board(page)).timeElapsedSinceStartOfTheGrid;

// A phone held upright and turned sideways, at one pixel ratio and at twice it: the grid
// being played goes on as it was, laid out again, drawn sharp at the new size.
for (const scale of [1, 2]) {
  test(`a grid played upright goes on when the page turns sideways at ${scale}x`, { timeout: 180000 }, async () => {
    await withGame(site, { width: 540, height: 960 }, 1, '', async (page, context) => {
      await openFirstGrid(page);
      assert.deepEqual(await canvasSize(page), { width: 540, height: 960, cssWidth: 540, cssHeight: 960, ratio: 1 });
      const start = await board(page);
      const empty = start.cells.filter((c) => c.type === 2 && c.value === 0);
      assert.ok(empty.length >= 3, 'the grid has cells to fill');
      const [digitCell, selectedCell] = empty;
      await touch(page, `Case_${digitCell.x}_${digitCell.y}`);
      await touch(page, `Chiffre${digitCell.solution}`);
      await touch(page, `Case_${selectedCell.x}_${selectedCell.y}`);
      await page.waitForTimeout(1200);
      const before = await board(page);
      assert.equal(cellOf(before, digitCell.x, digitCell.y).value, digitCell.solution, 'the digit played upright');
      assert.deepEqual(before.Selected, [selectedCell.x, selectedCell.y], 'the cell selected upright');
      const undo = (await command(page, 'dump undo')).undo;
      const clock = before.timeElapsedSinceStartOfTheGrid;
      assert.ok(clock >= 1, `the clock runs upright: ${clock}`);
      // Gone if the page were loaded again.
      await page.evaluate(() => { window.wendripSameVisit = true; });

      const cdp = await turn(page, context, 1280, 720, scale);
      await drawnAt(page, 1280 * scale, 720 * scale, `sideways at ${scale}x`);
      assert.deepEqual(await canvasSize(page), {
        width: 1280 * scale, height: 720 * scale, cssWidth: 1280, cssHeight: 720, ratio: scale,
      }, 'a canvas pixel is a device pixel');
      const after = await board(page);
      assert.equal(await page.evaluate(() => window.wendripSameVisit), true, 'the page was not loaded again');
      assert.equal((await command(page, 'scene')).scene, 'MainScene');
      assert.deepEqual(after.cells.map((c) => [c.x, c.y, c.value, c.suppositions]),
        before.cells.map((c) => [c.x, c.y, c.value, c.suppositions]), 'the board as it was');
      assert.deepEqual(after.Selected, before.Selected, 'the selection as it was');
      assert.deepEqual((await command(page, 'dump undo')).undo, undo, 'the undo history as it was');
      assert.ok(after.timeElapsedSinceStartOfTheGrid >= clock,
        `the clock goes on from ${clock}: ${after.timeElapsedSinceStartOfTheGrid}`);
      await page.waitForTimeout(1500);
      const later = await clockOf(page);
      assert.ok(later >= after.timeElapsedSinceStartOfTheGrid + 1, `the clock keeps counting sideways: ${later}`);

      // Touches land where the new layout put the widgets: on a cell the board's frame shows.
      const [fx, fy, fw, fh] = (await command(page, 'dump widget PanelGrille')).widget.screenRect;
      let laterCell = null;
      for (const cell of empty.slice(2)) {
        const [x, y, w, h] = (await command(page, `dump widget Case_${cell.x}_${cell.y}`)).widget.screenRect;
        const [cx, cy] = [x + w / 2, y + h / 2];
        if (cx > fx + w / 4 && cx < fx + fw - w / 4 && cy > fy + h / 4 && cy < fy + fh - h / 4) {
          laterCell = cell;
          break;
        }
      }
      assert.ok(laterCell, 'an empty cell in sight sideways');
      await touch(page, `Case_${laterCell.x}_${laterCell.y}`);
      assert.deepEqual((await board(page)).Selected, [laterCell.x, laterCell.y], 'a cell selected sideways');
      await touch(page, `Chiffre${laterCell.solution}`);
      assert.equal(cellOf(await board(page), laterCell.x, laterCell.y).value, laterCell.solution, 'a digit played sideways');
      // The page's own capture: the test's framework would size the page back to its viewport first.
      const shot = await cdp.send('Page.captureScreenshot', { format: 'png' });
      fs.mkdirSync(captures, { recursive: true });
      fs.writeFileSync(path.join(captures, `sideways-${scale}x-grid.png`), Buffer.from(shot.data, 'base64'));
    });
  });
}

// How many times the page measures its canvas over `frames` animation frames after
// `events` resize events in one go.
const measuresAfter = (page, events, frames) => page.evaluate(async ([eventCount, frameCount]) => {
  const canvas = document.getElementById('canvas');
  let measures = 0;
  canvas.getBoundingClientRect = function () {
    ++measures;
    return HTMLElement.prototype.getBoundingClientRect.call(this);
  };
  for (let i = 0; i < eventCount; ++i) window.dispatchEvent(new Event('resize'));
  for (let i = 0; i < frameCount; ++i) await new Promise((resolve) => requestAnimationFrame(resolve));
  delete canvas.getBoundingClientRect;
  return measures;
}, [events, frames]);

// A page whose pixel ratio changes alone (with no event, as a zoom makes it) to one beyond
// any screen, or no number, or none at all: the canvas draws at the bounded ratio and
// touches are read at it. A burst of size events is measured once, and a still page never;
// a window made narrower alone is followed too.
test('a pixel ratio out of bounds is held in them, touches still land, and the page measures only after a change',
  { timeout: 180000 }, async () => {
    await withGame(site, { width: 360, height: 640 }, 1, '', async (page) => {
      await openFirstGrid(page);
      assert.equal(await measuresAfter(page, 0, 10), 0, 'a still page is not measured');
      assert.equal(await measuresAfter(page, 50, 10), 1, 'fifty size events in one go are measured once');

      const empty = (await board(page)).cells.filter((c) => c.type === 2 && c.value === 0);
      const cases = [
        ['beyond any screen', 100, 8],
        ['no number', NaN, 1],
        ['a fifth of the largest', 20, 8],
        ['none at all', 0, 1],
        ['below 0', -3, 1],
        ['a plain one', 2, 2],
      ];
      assert.ok(empty.length >= cases.length, 'the grid has cells to select');
      for (const [index, [what, given, drawn]] of cases.entries()) {
        await page.evaluate((ratio) => {
          Object.defineProperty(window, 'devicePixelRatio', { configurable: true, get: () => ratio });
        }, given);
        await drawnAt(page, 360 * drawn, 640 * drawn, `a pixel ratio of ${what}`);
        const cell = empty[index];
        await touch(page, `Case_${cell.x}_${cell.y}`);
        assert.deepEqual((await board(page)).Selected, [cell.x, cell.y], `a cell selected at a pixel ratio of ${what}`);
      }
      // A window made narrower alone, its height kept, at the last ratio.
      await page.setViewportSize({ width: 300, height: 640 });
      await drawnAt(page, 600, 1280, 'a narrower window');
    });
  });
