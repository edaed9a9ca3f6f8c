// The game's themes in a real Chromium: the system's theme follows the page's
// prefers-color-scheme, at once and at each change while the game runs, and the dark
// theme draws dark whatever the page prefers. The colours are read off the canvas.
// Usage: node --test theme_test.mjs, with WENDRIP_WEB_SITE naming the page's folder
// and WENDRIP_CAPTURES the folder for the screen captures.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { command, openFirstGrid, until, withGame } from './page_support.mjs';

const site = process.env.WENDRIP_WEB_SITE;
const captures = process.env.WENDRIP_CAPTURES || path.join(os.tmpdir(), 'wendrip-captures');

// The title's blue header at the page's top-left corner, in the shipped colours and in the dark theme.
const lightHeader = [0x3b, 0x6f, 0xe0];
const darkHeader = [0x2f, 0x5c, 0xc8];

const pixel = (page, x, y) => page.evaluate(([px, py]) => {
  const data = document.getElementById('canvas').getContext('2d').getImageData(px, py, 1, 1).data;
  return [data[0], data[1], data[2]];
}, [x, y]);

// Waits through the browser's frames until the pixel shows `rgb`.
async function shows(page, rgb, what) {
  const end = Date.now() + 10000;
  let got;
  while (Date.now() < end) {
    got = await pixel(page, 10, 10);
    if (got.every((v, i) => Math.abs(v - rgb[i]) <= 1)) return;
    await page.waitForTimeout(50);
  }
  assert.fail(`${what}: the page shows ${JSON.stringify(got)}, not ${JSON.stringify(rgb)}`);
}

async function capture(page, name) {
  fs.mkdirSync(captures, { recursive: true });
  await page.screenshot({ path: path.join(captures, `theme-${name}.png`) });
}

test('the system theme follows the page\'s prefers-color-scheme while the game runs; dark is dark whatever it says',
  { timeout: 180000 }, async () => {
    await withGame(site, { width: 1080, height: 2340 }, 1, '', async (page) => {
      await page.emulateMedia({ colorScheme: 'dark' });
      await until(page, 'until scene IntroScene 0', 'the intro');
      await page.waitForTimeout(300);
      await shows(page, lightHeader, 'the shipped colours by default, whatever the page prefers');

      assert.equal((await command(page, 'option Theme 2')).option, 'Theme');
      await shows(page, darkHeader, 'the system theme on a page that prefers dark');
      await capture(page, 'intro-dark');
      await page.emulateMedia({ colorScheme: 'light' });
      await shows(page, lightHeader, 'the page turned light while the game runs');
      await page.emulateMedia({ colorScheme: 'dark' });
      await shows(page, darkHeader, 'and dark again');

      await command(page, 'option Theme 0');
      await shows(page, lightHeader, 'the light theme on a page that prefers dark');
      await page.emulateMedia({ colorScheme: 'light' });
      await command(page, 'option Theme 1');
      await shows(page, darkHeader, 'the dark theme on a page that prefers light');

      // The play screen in the dark theme, for the captures.
      await openFirstGrid(page);
      await page.waitForTimeout(800);
      await capture(page, 'grid-dark');

      // A page that prefers dark from its start: the game hears it without a change to come.
      const syncs = await page.evaluate(() => Module.wendripSyncs || 0);
      await command(page, 'option Theme 0');
      await page.waitForFunction((n) => (Module.wendripSyncs || 0) > n, syncs, { timeout: 10000 });
      await page.emulateMedia({ colorScheme: 'dark' });
      await page.reload();
      await page.evaluate(() => window.wendrip.ready);
      await until(page, 'until scene IntroScene 0', 'the intro, loaded again');
      await page.waitForTimeout(300);
      await shows(page, lightHeader, 'the light theme kept from the last visit');
      await command(page, 'option Theme 2');
      await shows(page, darkHeader, 'the system theme on a page that preferred dark from its start');
    });
  });
