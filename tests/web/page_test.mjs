// The game's page in a real Chromium, on a phone's and a tablet's screen, played by
// touch: intro, level picker, grid picker, a grid with digits and pencil marks; the
// page hidden and reloaded, and the grid found again with its digits, marks and clock.
// Usage: node --test page_test.mjs, with WENDRIP_WEB_SITE naming the page's folder
// and WENDRIP_CAPTURES the folder for the screen captures.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const site = process.env.WENDRIP_WEB_SITE;
const captures = process.env.WENDRIP_CAPTURES || path.join(os.tmpdir(), 'wendrip-captures');

// Debian's chromium on PATH, unless CHROMIUM names another.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // Not this one.
    }
  }
  throw new Error('no chromium on PATH (Debian package chromium)');
}

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.data': 'application/octet-stream',
};

// The page's folder served on 127.0.0.1, as any static web server would.
function serve(root) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const command = (page, line) => page.evaluate((l) => window.wendrip.command(l), line);

// Waits, through the browser's own frames, until a driver command succeeds.
async function until(page, line, what, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  let answer;
  while (Date.now() < end) {
    answer = await command(page, line);
    if (!answer.error) return answer;
    await page.waitForTimeout(50);
  }
  assert.fail(`${what}: ${JSON.stringify(answer)}`);
}

// A widget's rectangle in the page's pixels, once it has stopped moving.
async function settledRect(page, name) {
  let last = null;
  for (let i = 0; i < 200; ++i) {
    const answer = await command(page, `dump widget ${name}`);
    const rect = answer.widget && answer.widget.screenRect;
    if (rect && last && rect.every((v, k) => Math.abs(v - last[k]) < 0.5)) return rect;
    last = rect;
    await page.waitForTimeout(60);
  }
  assert.fail(`the widget ${name} never settled: ${JSON.stringify(last)}`);
}

// A finger on the widget's centre, through the browser's touch input.
async function touch(page, name) {
  const [x, y, w, h] = await settledRect(page, name);
  const ratio = await page.evaluate(() => window.devicePixelRatio || 1);
  const box = await page.locator('#canvas').boundingBox();
  await page.touchscreen.tap(box.x + (x + w / 2) / ratio, box.y + (y + h / 2) / ratio);
  await page.waitForTimeout(80);
}

async function capture(page, device, screen) {
  fs.mkdirSync(captures, { recursive: true });
  await page.screenshot({ path: path.join(captures, `${device}-${screen}.png`) });
}

const board = async (page) => (await command(page, 'dump board')).board;
const cellOf = (b, x, y) => b.cells.find((c) => c.x === x && c.y === y);

// From the title to the first grid of level 2, by touch.
async function openFirstGrid(page, device, shoot) {
  await until(page, 'until scene IntroScene 0', 'the intro');
  if (shoot) await capture(page, device, 'intro');
  await touch(page, 'ButtonPlay');
  await until(page, 'until scene LevelPicker 0', 'the level picker');
  await settledRect(page, 'BoutonNiveau2');
  if (shoot) await capture(page, device, 'level-picker');
  await touch(page, 'BoutonNiveau2');
  await until(page, 'until scene GridPicker 0', 'the grid picker');
  if (shoot) await capture(page, device, 'grid-picker');
  await touch(page, 'BoutonGrille1');
  await until(page, 'until playing 0', 'the grid playing');
}

async function launch(userDataDir, viewport) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return chromium.launchPersistentContext(userDataDir, {
    executablePath: findChromium(), args, viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 1,
  });
}

for (const [device, viewport] of [['phone', { width: 1080, height: 2340 }], ['tablet', { width: 1536, height: 2048 }]]) {
  test(`on a ${device} (${viewport.width}x${viewport.height}) a grid played by touch survives hiding and reloading`,
    { timeout: 180000 }, async () => {
      assert.ok(site && fs.existsSync(path.join(site, 'index.html')), `no page folder at ${site}`);
      const server = await serve(path.resolve(site));
      const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'wendrip-chromium-'));
      const context = await launch(userDataDir, viewport);
      try {
        const page = context.pages()[0] || (await context.newPage());
        const errors = [];
        page.on('pageerror', (e) => errors.push(e.message));
        const url = `http://127.0.0.1:${server.address().port}/index.html`;
        await page.goto(url);
        await page.evaluate(() => window.wendrip.ready);
        await openFirstGrid(page, device, true);

        const start = await board(page);
        const empty = start.cells.filter((c) => c.type === 2 && c.value === 0);
        assert.ok(empty.length >= 2, 'the grid has cells to fill');
        const [digitCell, markCell] = empty;
        await touch(page, `Case_${digitCell.x}_${digitCell.y}`);
        await touch(page, `Chiffre${digitCell.solution}`);
        await touch(page, `Case_${markCell.x}_${markCell.y}`);
        await touch(page, "Supposition2");
        await touch(page, "Supposition5");
        let played = await board(page);
        assert.equal(cellOf(played, digitCell.x, digitCell.y).value, digitCell.solution, 'the digit typed by touch');
        assert.equal(cellOf(played, markCell.x, markCell.y).suppositions, 0x12, 'marks 2 and 5 typed by touch');
        await page.waitForTimeout(1500);
        await capture(page, device, 'grid');

        // The page is hidden, as when the player switches away; the game saves and the
        // data folder is stored in the browser before the page goes.
        const syncs = await page.evaluate(() => Module.wendripSyncs || 0);
        await page.evaluate(() => {
          Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
          Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
          document.dispatchEvent(new Event('visibilitychange'));
        });
        await page.waitForFunction((n) => (Module.wendripSyncs || 0) > n, syncs, { timeout: 10000 });
        played = await board(page);
        const clock = played.timeElapsedSinceStartOfTheGrid;
        assert.ok(clock >= 1, `the clock ran before the page was hidden: ${clock}`);

        await page.reload();
        await page.evaluate(() => window.wendrip.ready);
        await openFirstGrid(page, device, false);
        const resumed = await board(page);
        assert.equal(cellOf(resumed, digitCell.x, digitCell.y).value, digitCell.solution, 'the digit after reload');
        assert.equal(cellOf(resumed, markCell.x, markCell.y).suppositions, 0x12, 'the marks after reload');
        assert.ok(resumed.timeElapsedSinceStartOfTheGrid >= clock,
          `the clock goes on from ${clock}: ${resumed.timeElapsedSinceStartOfTheGrid}`);
        await capture(page, device, 'grid-resumed');
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
        server.close();
        fs.rmSync(userDataDir, { recursive: true, force: true });
      }
    });
}
