// The page's data folder in the browser's storage when that storage misbehaves: stored
// entries that cannot be read, and a storage that refuses every write.
// Usage: node --test storage_test.mjs, with WENDRIP_WEB_SITE naming the page's folder.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { board, cellOf, command, openFirstGrid, until, withGame } from './page_support.mjs';

const site = process.env.WENDRIP_WEB_SITE;
const phone = { width: 1080, height: 2340 };

// The page's database: its records by name, each with what its timestamp is.
const storedEntries = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const opening = indexedDB.open('/data');
  opening.onerror = () => reject(opening.error);
  opening.onsuccess = () => {
    const db = opening.result;
    const entries = {};
    const reading = db.transaction(['FILE_DATA'], 'readonly');
    reading.objectStore('FILE_DATA').openCursor().onsuccess = (e) => {
      const cursor = e.target.result;
      if (!cursor) return;
      const t = cursor.value.timestamp;
      entries[cursor.primaryKey] = { date: t instanceof Date, file: (cursor.value.mode & 0o170000) === 0o100000 };
      cursor.continue();
    };
    reading.oncomplete = () => { db.close(); resolve(entries); };
    reading.onabort = () => { db.close(); reject(reading.error); };
  };
}));

// Records written straight into the page's database, as another version of the page
// or a damaged profile might leave them: name → [timestamp, mode], a timestamp in the
// ISO form becoming a date; a file holds one byte.
const plant = (page, records) => page.evaluate((planted) => new Promise((resolve, reject) => {
  const opening = indexedDB.open('/data');
  opening.onerror = () => reject(opening.error);
  opening.onsuccess = () => {
    const db = opening.result;
    const writing = db.transaction(['FILE_DATA'], 'readwrite');
    for (const [name, [timestamp, mode]] of Object.entries(planted)) {
      const when = /^\d{4}-\d\d-\d\dT/.test(timestamp) ? new Date(timestamp) : timestamp;
      writing.objectStore('FILE_DATA').put({ timestamp: when, mode, contents: new Uint8Array([7]) }, name);
    }
    writing.oncomplete = () => { db.close(); resolve(); };
    writing.onabort = () => { db.close(); reject(writing.error); };
  };
}), records);

const stores = (page) => page.evaluate(() => Module.wendripSyncs || 0);

async function waitForStore(page, after, what, seconds) {
  await page.waitForFunction((n) => (Module.wendripSyncs || 0) > n, after, { timeout: seconds * 1000 })
    .catch(() => assert.fail(`${what}: nothing was stored within ${seconds} s`));
}

// The page reloaded, and the game running again within a time limit.
async function reopen(page) {
  await page.reload();
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error('the game did not start again within 30 s')), 30000);
  });
  try {
    await Promise.race([page.evaluate(() => window.wendrip.ready), late]);
  } finally {
    clearTimeout(timer);
  }
}

// A digit of the solution typed into the first empty cell, by the driver.
async function playOneDigit(page) {
  const empty = (await board(page)).cells.find((c) => c.type === 2 && c.value === 0);
  await command(page, `cell ${empty.x} ${empty.y}`);
  await command(page, `key ${empty.solution}`);
  assert.equal(cellOf(await board(page), empty.x, empty.y).value, empty.solution, 'the digit is on the board');
  return empty;
}

async function hide(page) {
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

// Stored records that cannot be read, each planted where it does harm: before a visit
// (the folder is read with it) or during one (the next store meets it); `game` plants
// over a file the game stored itself.
const badEntries = [
  ['a timestamp that is not a date, before a visit', 'before', '/data/yesterday', ['yesterday', 0o100644]],
  ['neither a file nor a folder, before a visit', 'before', '/data/shapeless', [new Date(0), 'file']],
  ['a timestamp that is a number, over a file of the game, during a visit', 'during', 'game', [12345, 0o100644]],
];
for (const [what, when, where, [timestamp, mode]] of badEntries) {
  test(`a stored entry with ${what} is dropped and said once, and the rest is stored and loaded`,
    { timeout: 180000 }, async () => {
      await withGame(site, phone, 1, '', async (page) => {
        const logs = [];
        page.on('console', (m) => logs.push(m.text()));
        await waitForStore(page, 0, 'the first visit', 20);
        const good = await storedEntries(page);
        const name = where === 'game' ? Object.keys(good).find((n) => good[n].file) : where;
        assert.ok(name, `the first visit stored a file: ${JSON.stringify(good)}`);
        // Dates travel to the page as text.
        const record = { [name]: [timestamp instanceof Date ? timestamp.toISOString() : timestamp, mode] };

        if (when === 'before') await plant(page, record);
        await reopen(page);
        await openFirstGrid(page);
        const digit = await playOneDigit(page);
        if (when === 'during') await plant(page, record);
        const before = await stores(page);
        await hide(page);
        await waitForStore(page, before, 'the page hidden', 15);

        await reopen(page);
        await openFirstGrid(page);
        assert.equal(cellOf(await board(page), digit.x, digit.y).value, digit.solution, 'the digit played was stored');
        const after = await storedEntries(page);
        for (const n of Object.keys(good)) assert.ok(after[n] && after[n].date, `${n} is still stored, dated`);
        if (where !== 'game') assert.ok(!(name in after), `${name} is gone: ${Object.keys(after)}`);
        const said = logs.filter((line) => line.includes('dropped') && line.includes(`"${name}"`));
        assert.equal(said.length, 1, `the console says once that ${name} was dropped: ${JSON.stringify(logs)}`);
      });
    });
}

// A storage that answers each write with an error, and one that abandons each write
// without a word, as a full disk does.
for (const mode of ['refuse', 'full']) {
  test(`a storage that ${mode === 'full' ? 'is full' : 'refuses writes'} is tried again a handful of times, and the next change after it recovers is stored`,
    { timeout: 180000 }, async () => {
      await withGame(site, phone, 1, `storage=${mode}`, async (page) => {
        const failures = [];
        page.on('console', (m) => { if (/could not be stored/.test(m.text())) failures.push(m.text()); });
        const refused = () => page.evaluate(() => Module.wendripStorageTest.refused);
        await openFirstGrid(page);
        const digit = await playOneDigit(page);

        // The tries space out: four come within the first seconds, then a quiet spell.
        await page.waitForFunction(() => Module.wendripStorageTest.refused >= 4, null, { timeout: 30000 })
          .catch(async () => assert.fail(`the store was not tried again: ${await refused()} tries`));
        const tries = await refused();
        await page.waitForTimeout(3000);
        assert.ok((await refused()) <= tries + 1, `tries back off: ${await refused()} after ${tries}`);
        assert.ok(failures.length <= tries + 1, `one console error a try: ${failures.length} for ${tries} tries`);
        assert.equal(await stores(page), 0, 'nothing was stored meanwhile');

        // The storage recovers; leaving the grid saves it, and that change is stored at
        // once, long before the next try was due.
        await page.evaluate(() => { Module.wendripStorageTest.mode = ''; });
        await command(page, 'key back');
        await until(page, 'until messagebox 0', 'the question on leaving the grid');
        await command(page, 'answer ^YES');
        await until(page, 'until scene GridPicker 0', 'back to the grid picker');
        await waitForStore(page, 0, 'the change after the storage recovered', 3);

        // Failing again, the tries start again from a second apart.
        const said = failures.length;
        await page.evaluate((m) => { Module.wendripStorageTest.mode = m; }, mode);
        await command(page, 'press BoutonGrille1');
        await until(page, 'until playing 0', 'the grid again');
        const end = Date.now() + 5000;
        while (failures.length === said && Date.now() < end) await page.waitForTimeout(100);
        assert.match(failures[said] || '', /next try in 1 s/, 'after a success the tries start afresh');

        await reopen(page);
        await openFirstGrid(page);
        assert.equal(cellOf(await board(page), digit.x, digit.y).value, digit.solution, 'the digit played was stored');
      });
    });
}
