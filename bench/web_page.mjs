// The web page's costs: the size of its folder without the grid files, gzipped
// (target under 2 MB); the time from the page's load to the first frame of the
// intro screen in Chromium (under 1.5 s); the frame time of the play screen
// while a player taps it (under 4 ms a frame).
// Usage: node web_page.mjs SITE_FOLDER (make bench-web builds the page and runs it).

import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { board, command, freshProfile, launch, openFirstGrid, serve, touch } from './page_support.mjs';

const site = path.resolve(process.argv[2] || 'site');
const results = [];
function report(name, value, unit, target) {
  const ok = value < target;
  results.push(ok);
  console.log(`${name.padEnd(44)} ${value.toFixed(unit === 'MB' ? 3 : 2).padStart(10)} ${unit.padEnd(3)} ` +
    `(target under ${target} ${unit}) ${ok ? 'ok' : 'OVER'}`);
}

// Every file but the grids, each gzipped on its own as a server sends it.
function gzippedSize(folder) {
  let total = 0;
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const file = path.join(folder, entry.name);
    if (entry.isDirectory()) total += gzippedSize(file);
    else if (!entry.name.endsWith('.grid')) total += zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
  }
  return total;
}

report('page folder without grids, gzipped', gzippedSize(site) / (1024 * 1024), 'MB', 2);

const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const viewport = { width: 1080, height: 2340 };

// Page load to the intro's first frame: the first frame drawn with the intro on
// screen, timed from the navigation's start, over a few loads on fresh profiles
// (the first visit, with nothing cached); the median is reported.
const loads = [];
for (let run = 0; run < 5; ++run) {
  const profile = freshProfile();
  const context = await launch(profile, viewport);
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.goto(url);
    const at = await page.waitForFunction(() => {
      if (!window.wendrip || !window.Module || !Module.wendripFrameStats) return false;
      const answer = window.wendrip.command('scene');
      return answer.scene === 'IntroScene' && Module.wendripFrameStats.drawn > 0 ? performance.now() : false;
    }, null, { polling: 'raf', timeout: 30000 });
    loads.push(await at.jsonValue());
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}
loads.sort((a, b) => a - b);
report('page load to the intro\'s first frame (median)', loads[Math.floor(loads.length / 2)] / 1000, 's', 1.5);

// The play screen's frames while cells are tapped one after another, each tap a new
// picture; the mean cost of a drawn frame (step and drawing) and of any frame.
{
  const profile = freshProfile();
  const context = await launch(profile, viewport);
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.goto(url);
    await page.evaluate(() => window.wendrip.ready);
    await openFirstGrid(page);
    const cells = (await board(page)).cells.filter((c) => c.type === 2);
    await page.evaluate(() => Object.assign(Module.wendripFrameStats, { frames: 0, total: 0, drawn: 0, drawnTotal: 0, worst: 0 }));
    for (let i = 0; i < 40; ++i) {
      const c = cells[(i * 7) % cells.length];
      await touch(page, `Case_${c.x}_${c.y}`);
    }
    await page.waitForTimeout(1000);
    const stats = await page.evaluate(() => Module.wendripFrameStats);
    console.log(`play screen: ${stats.frames} frames, ${stats.drawn} drawn, worst drawn ${stats.worst.toFixed(2)} ms`);
    report('play screen, mean drawn frame', stats.drawnTotal / Math.max(1, stats.drawn), 'ms', 4);
    report('play screen, mean frame', stats.total / Math.max(1, stats.frames), 'ms', 4);
    if (!(await command(page, 'scene')).scene) throw new Error('the game stopped answering');
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}
server.close();
process.exit(results.every(Boolean) ? 0 : 1);
