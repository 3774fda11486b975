// The web page in a real browser (Debian's chromium, driven by playwright-core), against the
// native build: the screens on the canvas equal the native {snap}, the {dump} files and the saved
// files equal the native ones byte for byte, the files stay in the browser across a reload, come in
// by upload (and a file that is no picture is refused), and the canvas keeps to 4:3 at any size.
// Run by scripts/test-web.sh (make test-web) after make web and the native build.
'use strict';

const assert = require('node:assert/strict');
const {after, before, describe, test} = require('node:test');
const support = require('./support.js');

let browser = null;
let isolated = null;   // the page with threads, as make serve-web serves it
let plain = null;      // the page from a server without the isolation headers: one thread
const pages = [];
// make test's share (scripts/test-web.sh --strong) builds the one-thread program only: every
// page is then the one-thread page, and the case that compares threads is left to make test-web.
const oneThreadOnly = process.env.TROLLDYP_WEB_ONE_THREAD === '1';

before(async function () {
  browser = await support.launchBrowser();
  plain = await support.startServer(false);
  isolated = oneThreadOnly ? plain : await support.startServer(true);
});

after(async function () {
  if (browser) await browser.close();
  if (isolated && isolated !== plain) isolated.stop();
  if (plain) plain.stop();
  // No page logged an error on the console or threw.
  const problems = pages.flatMap(function (page) { return page.problems; });
  assert.deepEqual(problems, []);
});

async function freshPage(viewport) {
  const context = await browser.newContext();
  const page = await support.openPage(context, viewport);
  pages.push(page);
  return page;
}

// The page's run of the script and the native run of the same, with `files` in both folders:
// the file `name` the script writes, from each.
async function pageAndNative(url, keys, name, files) {
  const page = await freshPage();
  if (files) {
    await support.startProgram(page, url, '');
    for (const [file, bytes] of Object.entries(files))
      await page.evaluate(function (a) { return window.trolldyp.bringIn(a.file, Uint8Array.from(a.bytes)); },
                          {file: file, bytes: Array.from(bytes)});
    await page.evaluate(function () { return window.trolldyp.keepFiles(); });
  }
  await support.startProgram(page, url, keys);
  const got = await support.waitForFile(page, name);
  const want = support.runNative(keys, files)[name];
  return {page: page, got: got, want: want};
}

describe('the page', function () {
  test('starts with the about box, with no error, and its title is the window\'s', async function () {
    const page = await freshPage();
    await support.startProgram(page, isolated.url);
    await page.waitForFunction(function () { return window.trolldyp.state.keyWaits > 0; });
    const state = await page.evaluate(function () { return window.trolldyp.state; });
    assert.equal(state.threaded, !oneThreadOnly);
    assert.ok(state.firstFrameMs !== null);
    assert.equal(await page.title(), 'TROLLDYP');
    const about = support.runNative('{snap a.png}')['a.png'];
    assert.equal(await support.canvasDifference(page, about), 0);
  });

  test('shows the status screen and the default picture as the native snapshots', async function () {
    for (const keys of ['{Esc}', '{Esc}V']) {
      const page = await freshPage();
      await support.startProgram(page, isolated.url, keys + '{dump ready.json}');
      await support.waitForFile(page, 'ready.json');
      const snap = support.runNative(keys + '{snap s.png}')['s.png'];
      assert.equal(await support.canvasDifference(page, snap), 0, keys);
    }
  });
});

describe('dumps equal the native binary\'s', function () {
  const cases = [
    ['the default picture, one thread', () => plain.url, '{Esc}V{dump d.json}'],
    ['the default picture, threads', () => isolated.url, '{Esc}V{dump d.json}'],
    ['a deep picture', () => isolated.url,
     '{Esc}N{Ctrl-Y}9999{Ctrl-Y}-0.3{Enter}{Ctrl-Y}0.1{Enter}{Ctrl-Y}-0.2{Enter}{Ctrl-Y}0.2{Enter}V{dump d.json}'],
    ['a zoomed picture', () => isolated.url, '{Esc}V{Right}{Up}-{Enter}NV{dump d.json}'],
    ['the new-values form', () => isolated.url, '{Esc}N{dump d.json}'],
  ];
  for (const [name, url, keys] of cases) {
    test(name, {skip: oneThreadOnly && name.endsWith(', threads')}, async function () {
      const run = await pageAndNative(url(), keys, 'd.json');
      assert.ok(run.want, 'the native run wrote no dump');
      assert.ok(run.got.equals(run.want));
    });
  }
});

describe('files', function () {
  const save = '{Esc}V{poll 1}{Esc}{Esc}Ltest{Enter}{dump m.json}';
  const load = '{Esc}H{Enter}{dump l.json}VH{dump g.json}';

  test('a save writes the native bytes, and the picture survives a reload and loads', async function () {
    const page = await freshPage();
    await support.startProgram(page, isolated.url, save);
    const saved = await support.waitForFile(page, 'TEST.TDP');
    const native = support.runNative(save);
    assert.ok(support.samePictureFile(saved, native['TEST.TDP']));
    assert.ok((await support.waitForFile(page, 'm.json')).equals(native['m.json']));
    // The program asked for the folder to be stored after the save; wait for the store.
    await page.evaluate(function () { return window.trolldyp.keepFiles(); });
    await support.startProgram(page, isolated.url, load);
    const nativeLoad = support.runNative(load, {'TEST.TDP': native['TEST.TDP']});
    for (const name of ['l.json', 'g.json'])
      assert.ok((await support.waitForFile(page, name)).equals(nativeLoad[name]), name);
  });

  test('an uploaded picture loads; a file that is no picture is refused and changes nothing',
       async function () {
    const page = await freshPage();
    await support.startProgram(page, isolated.url, '');
    const picture = support.emptyPicture(-0.3, 0.1, -0.2, 0.2, 32767);
    await page.setInputFiles('#upload', {name: 'dyp.tdp', mimeType: 'application/octet-stream', buffer: picture});
    await page.waitForFunction(function () { return window.trolldyp.files().includes('DYP.TDP'); });
    await page.waitForSelector('#notice:not([hidden])');
    assert.match(await page.textContent('#notice'), /dyp\.tdp er lagret som DYP\.TDP/);

    await page.setInputFiles('#upload', {name: 'DYP.TDP', mimeType: 'text/plain', buffer: Buffer.from('no picture')});
    await page.waitForFunction(function () {
      return /Ulovlig filformat/.test(document.getElementById('notice').textContent);
    });
    assert.deepEqual(await page.evaluate(function () { return window.trolldyp.files(); }), ['DYP.TDP']);
    const kept = Buffer.from(await page.evaluate(function () { return Array.from(window.trolldyp.readFile('DYP.TDP')); }));
    assert.ok(kept.equals(picture));

    await page.evaluate(function () { return window.trolldyp.keepFiles(); });
    const keys = '{Esc}H{Enter}{dump l.json}';
    await support.startProgram(page, isolated.url, keys);
    const native = support.runNative(keys, {'DYP.TDP': picture});
    assert.ok((await support.waitForFile(page, 'l.json')).equals(native['l.json']));
  });
});

describe('input and layout', function () {
  test('the browser\'s keys reach the program as the PC\'s', async function () {
    const picture = support.runNative('{Esc}V{poll 1}{Esc}{Esc}Lone{Enter}A')['ONE.TDP'];
    const page = await freshPage();
    await support.startProgram(page, isolated.url, '');
    await page.evaluate(function (bytes) { return window.trolldyp.bringIn('ONE.TDP', Uint8Array.from(bytes)); },
                        Array.from(picture));
    await page.evaluate(function () { return window.trolldyp.keepFiles(); });
    await support.startProgram(page, isolated.url);
    await page.waitForFunction(function () { return window.trolldyp.state.keyWaits > 0; });
    for (const key of ['Escape', 'h', 'Enter', 'l', 'Control+y', 'b', 'l']) await page.keyboard.press(key);
    // å as a Norwegian layout sends it: its own key event, on the key right of P.
    await page.evaluate(function () {
      document.getElementById('screen').dispatchEvent(
          new KeyboardEvent('keydown', {key: 'å', code: 'BracketLeft', bubbles: true}));
    });
    const snap = support.runNative('{Esc}H{Enter}L{Ctrl-Y}blå{snap s.png}', {'ONE.TDP': picture})['s.png'];
    assert.equal(await support.canvasDifference(page, snap), 0);
  });

  test('a click and a tap choose a menu item; the on-screen keys type', async function () {
    const context = await browser.newContext({hasTouch: true});
    const page = await support.openPage(context);
    pages.push(page);
    // The menu's item "Nye verdier" where the native dump of the menu has it, as a point of the
    // page (the middle of its third cell; cells of 8 × 14 pixels).
    const text = JSON.parse(support.runNative('{Esc}{dump m.json}')['m.json']).text;
    const row = text.findIndex(function (line) { return line.includes('Nye verdier'); });
    const column = Array.from(text[row]).join('').indexOf('Nye verdier') + 2;
    const item = async function () {
      return page.evaluate(function (cell) {
        const r = document.getElementById('screen').getBoundingClientRect();
        return {x: r.left + (cell.column * 8 + 4) * r.width / 640, y: r.top + (cell.row * 14 + 7) * r.height / 350};
      }, {row: row, column: column});
    };
    const form = support.runNative('{Esc}N{snap s.png}')['s.png'];
    const menu = support.runNative('{Esc}{snap s.png}')['s.png'];
    const menuAgain = support.runNative('{Esc}N{Esc}{snap s.png}')['s.png'];
    await support.startProgram(page, isolated.url, '{Esc}');
    // The menu waits for its key (a press before that would find no menu).
    assert.equal(await support.canvasDifference(page, menu), 0, 'the menu');
    let at = await item();
    await page.mouse.click(at.x, at.y);
    assert.equal(await support.canvasDifference(page, form), 0, 'the click');
    // The row of keys shows by itself on a touch screen, and with the toolbar's button elsewhere.
    if (await page.isHidden('#keys')) await page.click('#keys-button');
    await page.click('#keys button[data-key="Escape"]');
    assert.equal(await support.canvasDifference(page, menuAgain), 0, 'the on-screen Esc');
    await page.waitForTimeout(100);
    at = await item();
    await page.touchscreen.tap(at.x, at.y);
    assert.equal(await support.canvasDifference(page, form), 0, 'the tap');
  });

  test('the title shows Scroll Lock and the point under the pointer; F12 offers a 4:3 PNG',
       async function () {
    const page = await freshPage();
    await support.startProgram(page, isolated.url, '{Esc}V{dump z.json}');
    await support.waitForFile(page, 'z.json');
    const box = await page.locator('#screen').boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.waitForFunction(function () { return / - x -?[0-9.]+ +y -?[0-9.]+$/.test(document.title); });
    if (await page.isHidden('#keys')) await page.click('#keys-button');
    await page.click('#scroll-lock-button');
    await page.waitForFunction(function () { return document.title.startsWith('TROLLDYP [Scroll Lock]'); });
    const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('F12')]);
    assert.equal(download.suggestedFilename(), 'TROLLDYP-000.PNG');
    const png = require('node:fs').readFileSync(await download.path());
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [640, 480]);
  });

  test('Esc stops a picture; leaving with unsaved rows asks', async function () {
    const page = await freshPage();
    // A slow picture on one thread: the boundary near the seahorse valley, limit 9999.
    await support.startProgram(page, plain.url,
        '{Esc}N{Ctrl-Y}9999{Ctrl-Y}-0.8{Enter}{Ctrl-Y}-0.7{Enter}{Ctrl-Y}0.05{Enter}{Ctrl-Y}0.15{Enter}' +
        '{dump s.json}V');
    await support.waitForFile(page, 's.json');
    await page.waitForTimeout(300);
    for (const key of ['Escape', 'Escape', 'l', 'Control+y', 's', 't', 'o', 'p', 'Enter'])
      await page.keyboard.press(key);
    const saved = await support.waitForFile(page, 'STOP.TDP');
    const lines = saved.readInt16LE(64);
    assert.ok(lines > 0 && lines < 350, 'rows saved: ' + lines);
    // Unsaved rows again: the picture goes on from where it stopped.
    await page.keyboard.press('v');
    await page.waitForTimeout(200);
    let asked = null;
    page.on('dialog', function (dialog) {
      asked = dialog.type();
      dialog.dismiss();
    });
    await page.close({runBeforeUnload: true});
    await new Promise(function (resolve) { setTimeout(resolve, 500); });
    assert.equal(asked, 'beforeunload');
  });

  test('the printer\'s file is the native one and shows as sheets', async function () {
    const keys = '{Esc}V{poll 1}{Esc}D{dump p.json}';
    const page = await freshPage();
    await support.startProgram(page, isolated.url, keys);
    await support.waitForFile(page, 'p.json');
    const printed = await support.waitForFile(page, 'LPT1.PRN');
    assert.ok(printed.equals(support.runNative(keys)['LPT1.PRN']));
    await page.click('#printer-button');
    await page.waitForSelector('#sheets canvas');
    const inked = await page.evaluate(function () {
      const sheet = document.querySelector('#sheets canvas');
      const data = sheet.getContext('2d').getImageData(0, 0, sheet.width, sheet.height).data;
      let dark = 0;
      for (let i = 0; i < data.length; i += 4) if (data[i] < 128) ++dark;
      return {dark: dark, width: sheet.width, height: sheet.height};
    });
    assert.deepEqual([inked.width, inked.height], [827, 1169]);  // A4 at 100 dots per inch
    assert.ok(inked.dark > 1000, JSON.stringify(inked));
  });

  test('the canvas keeps to 4:3 and fills the space it has', async function () {
    const page = await freshPage({width: 1000, height: 600});
    await support.startProgram(page, isolated.url);
    for (const [width, height] of [[1000, 600], [500, 900], [1600, 700]]) {
      await page.setViewportSize({width: width, height: height});
      // Whole pixels: the box may be up to two pixels short of the stage's exact 4:3.
      await page.waitForFunction(function () {
        const stage = document.getElementById('stage').getBoundingClientRect();
        const box = document.getElementById('screen').getBoundingClientRect();
        return Math.abs(box.width - Math.min(stage.width, stage.height * 4 / 3)) <= 2;
      });
      const box = await page.evaluate(function () {
        const stage = document.getElementById('stage').getBoundingClientRect();
        const r = document.getElementById('screen').getBoundingClientRect();
        return {w: r.width, h: r.height, sw: stage.width, sh: stage.height};
      });
      assert.ok(Math.abs(box.w / box.h - 4 / 3) < 0.01, JSON.stringify(box));
      assert.ok(box.w <= box.sw + 0.5 && box.h <= box.sh + 0.5, JSON.stringify(box));
      assert.ok(Math.abs(box.w - box.sw) <= 2 || Math.abs(box.h - box.sh) <= 2, JSON.stringify(box));
    }
  });
});
