// The game's page in a real Chromium, on a phone's and a tablet's screen, played by
// touch and by keyboard: intro, level picker, grid picker, a grid with digits and pencil marks; the
// page hidden and reloaded, and the grid found again with its digits, marks and clock.
// Usage: node --test page_test.mjs, with WENDRIP_WEB_SITE naming the page's folder
// and WENDRIP_CAPTURES the folder for the screen captures.

import http from 'node:http';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { board, cellOf, command, openFirstGrid, touch, until, withGame } from './page_support.mjs';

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
