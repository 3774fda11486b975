// The web page's speed against the native build's on this machine (make bench-web): the default
// picture and the deep one (−0.3..0.1 × −0.2..0.2, limit 32767) computed by the program, in
// headless chromium on one thread (a page without cross-origin isolation) and on all (with it),
// and by the native binary with --threads 1 and with its default, every core.
//
// What is timed is the program's own rendering pass as the user waits for it: from the status
// screen's wait for a key to the zoom window's, told by the modification times of two {dump}
// files the key script writes at those waits ({dump a.json}V{dump b.json}), in both builds alike.
// Each run computes the picture twice: the first pass in a freshly opened page (which pays for the
// browser compiling the program's code as it first runs it, but for the kernels that the threaded
// page warms up as it starts: frontend/web/warm_up.h) and the same picture again in the same run.
// Each figure is the median of five runs.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {spawnSync} = require('node:child_process');
const support = require('./support.js');

const kRuns = 5;
const pictures = [
  {name: 'default', file: null, start: '{Esc}', again: '{Esc}RN'},
  {name: 'deep', file: support.emptyPicture(-0.3, 0.1, -0.2, 0.2, 32767), start: '{Esc}H{Enter}',
   again: '{Esc}HN{Enter}'},
];

function median(values) {
  const sorted = values.slice().sort(function (a, b) { return a - b; });
  return sorted[Math.floor(sorted.length / 2)];
}

// The key script of a run: the picture, and the same again.
function passes(picture) {
  return picture.start + '{dump a.json}V{dump b.json}' + picture.again + '{dump c.json}V{dump d.json}';
}

// Milliseconds of the two native rendering passes of a run.
function nativePass(picture, threads) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'trolldyp-bench-'));
  try {
    if (picture.file) fs.writeFileSync(path.join(folder, 'DEEP.TDP'), picture.file);
    const args = ['--display', 'none', '--keys', passes(picture)];
    if (threads) args.push('--threads', String(threads));
    spawnSync(support.nativeBinary, args, {cwd: folder, stdio: 'ignore'});
    const mtime = function (name) { return fs.statSync(path.join(folder, name)).mtimeMs; };
    return {first: mtime('b.json') - mtime('a.json'), again: mtime('d.json') - mtime('c.json')};
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

// Milliseconds of the two rendering passes of a run on the page, and the threads it computed on.
async function pagePass(browser, url, picture) {
  const context = await browser.newContext();
  const page = await support.openPage(context);
  try {
    if (picture.file) {
      await support.startProgram(page, url, '');
      await page.evaluate(function (bytes) { return window.trolldyp.bringIn('DEEP.TDP', Uint8Array.from(bytes)); },
                          Array.from(picture.file));
      await page.evaluate(function () { return window.trolldyp.keepFiles(); });
    }
    await support.startProgram(page, url, passes(picture));
    await support.waitForFile(page, 'd.json', 300000);
    return await page.evaluate(function () {
      const FS = window.trolldyp.fileSystem();
      const mtime = function (name) { return FS.stat('/trolldyp/' + name).mtime.getTime(); };
      return {first: mtime('b.json') - mtime('a.json'), again: mtime('d.json') - mtime('c.json'),
              threads: window.trolldyp.state.threads};
    });
  } finally {
    await context.close();
  }
}

async function main() {
  const browser = await support.launchBrowser();
  const isolated = await support.startServer(true);
  const plain = await support.startServer(false);
  try {
    console.log('ms, the median of ' + kRuns + ' runs; × the native one-thread figure of the same pass');
    console.log('picture   build      threads     first pass         again');
    for (const picture of pictures) {
      const rows = [];
      for (const threads of [1, 0]) {
        const runs = [];
        for (let i = 0; i < kRuns; ++i) runs.push(nativePass(picture, threads));
        rows.push(['native', threads ? '1' : 'all (' + os.cpus().length + ')', runs]);
      }
      for (const server of [plain, isolated]) {
        const runs = [];
        for (let i = 0; i < kRuns; ++i) runs.push(await pagePass(browser, server.url, picture));
        rows.push(['chromium', server === plain ? '1' : 'all (' + runs[0].threads + ')', runs]);
      }
      const pass = function (runs, which) { return median(runs.map(function (r) { return r[which]; })); };
      const base = {first: pass(rows[0][2], 'first'), again: pass(rows[0][2], 'again')};
      for (const [build, threads, runs] of rows) {
        const cell = function (which) {
          const ms = pass(runs, which);
          return (ms.toFixed(0).padStart(6) + ' (' + (ms / Math.max(1, base[which])).toFixed(1) + '×)').padEnd(19);
        };
        console.log(picture.name.padEnd(10) + build.padEnd(11) + threads.padEnd(10) + cell('first') + cell('again'));
      }
    }
  } finally {
    await browser.close();
    isolated.stop();
    plain.stop();
  }
}

main().catch(function (error) {
  console.error('bench-web:', error.message);
  process.exit(1);
});
