// What the page's browser tests and benchmarks share: the page's folder served on
// 127.0.0.1, Chromium from PATH with a fresh profile, a game opened in it, the
// driver's commands on the page, and a finger on a widget.

import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

// Debian's chromium on PATH, unless CHROMIUM names another.
export function findChromium() {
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
export function serve(root) {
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

export const command = (page, line) => page.evaluate((l) => window.wendrip.command(l), line);

// Waits, through the browser's own frames, until a driver command succeeds.
export async function until(page, line, what, seconds = 20) {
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
export async function settledRect(page, name) {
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

// The canvas: its drawing size, its box in CSS pixels, and the device pixel ratio.
export const canvasSize = (page) => page.evaluate(() => {
  const canvas = document.getElementById('canvas');
  const box = canvas.getBoundingClientRect();
  return { width: canvas.width, height: canvas.height, cssWidth: box.width, cssHeight: box.height,
    ratio: window.devicePixelRatio };
});

// A finger on the widget's centre, through the browser's touch input; the screen's
// pixels are the canvas's drawing pixels, whatever ratio the page was given.
export async function touch(page, name) {
  const [x, y, w, h] = await settledRect(page, name);
  const canvas = await canvasSize(page);
  const ratio = canvas.width / canvas.cssWidth;
  const box = await page.locator('#canvas').boundingBox();
  await page.touchscreen.tap(box.x + (x + w / 2) / ratio, box.y + (y + h / 2) / ratio);
  await page.waitForTimeout(80);
}

// A new empty profile folder for one browser; its caller removes it.
export function freshProfile() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'wendrip-chromium-'));
}

// `scale`: screen pixels to a page pixel (the device pixel ratio).
export async function launch(userDataDir, viewport, scale = 1) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return chromium.launchPersistentContext(userDataDir, {
    executablePath: findChromium(), args, viewport, hasTouch: true, isMobile: true, deviceScaleFactor: scale,
  });
}

// The page's folder served and opened in a fresh Chromium on `viewport` at `scale`,
// with `query` (a URLSearchParams or text) in its address; once the game runs,
// `play(page, context)` plays it. The page must raise no script error; the browser,
// its profile and the server go afterwards whatever happens.
export async function withGame(site, viewport, scale, query, play) {
  assert.ok(site && fs.existsSync(path.join(site, 'index.html')), `no page folder at ${site}`);
  const server = await serve(path.resolve(site));
  const userDataDir = freshProfile();
  const context = await launch(userDataDir, viewport, scale);
  try {
    const page = context.pages()[0] || (await context.newPage());
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    const search = String(query || '');
    await page.goto(`http://127.0.0.1:${server.address().port}/index.html${search ? '?' + search : ''}`);
    await page.evaluate(() => window.wendrip.ready);
    await play(page, context);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    server.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  }
}

export const board = async (page) => (await command(page, 'dump board')).board;
export const cellOf = (b, x, y) => b.cells.find((c) => c.x === x && c.y === y);

// From the title to the first grid of level 2, by touch; `shoot(screen)`, when
// given, captures each screen on the way.
export async function openFirstGrid(page, shoot = null) {
  await until(page, 'until scene IntroScene 0', 'the intro');
  if (shoot) await shoot('intro');
  await touch(page, 'ButtonPlay');
  await until(page, 'until scene LevelPicker 0', 'the level picker');
  await settledRect(page, 'BoutonNiveau2');
  if (shoot) await shoot('level-picker');
  await touch(page, 'BoutonNiveau2');
  await until(page, 'until scene GridPicker 0', 'the grid picker');
  if (shoot) await shoot('grid-picker');
  await touch(page, 'BoutonGrille1');
  await until(page, 'until playing 0', 'the grid playing');
}
