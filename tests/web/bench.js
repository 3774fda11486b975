// The web page's speed against the native build's on this machine (make bench-web): the default
// picture and the deep one (−0.3..0.1 × −0.2..0.2, limit 32767) computed by the program, in
// headless chromium on one thread (a page without cross-origin isolation) and on all (with it),
// and by the native binary with --threads 1 and with its default, every core.
//
// What is timed is the program's own rendering pass as the user waits for it: from the status
// screen's wait for a key to the zoom window's, told by the modification times of two {dump}
// files the key script writes at those waits ({dump a.json}V{dump b.json}), in both builds alike.
// Each figure is the median of five runs.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {spawnSync} = require('node:child_process');
const support = require('./support.js');

const kRuns = 5;
const pictures = [
  {name: 'default', file: null, start: '{Esc}'},
  {name: 'deep', file: support.emptyPicture(-0.3, 0.1, -0.2, 0.2, 32767), start: '{Esc}H{Enter}'},
];

function median(values) {
  const sorted = values.slice().sort(function (a, b) { return a - b; });
  return sorted[Math.floor(sorted.length / 2)];
}

// Milliseconds of one native rendering pass.
function nativePass(picture, threads) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'trolldyp-bench-'));
  try {
    if (picture.file) fs.writeFileSync(path.join(folder, 'DEEP.TDP'), picture.file);
    const args = ['--display', 'none', '--keys', picture.start + '{dump a.json}V{dump b.json}'];
    if (threads) args.push('--threads', String(threads));
    spawnSync(support.nativeBinary, args, {cwd: folder, stdio: 'ignore'});
    const mtime = function (name) { return fs.statSync(path.join(folder, name)).mtimeMs; };
    return mtime('b.json') - mtime('a.json');
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

// Milliseconds of one rendering pass on the page, and the threads it computed on.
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
    await support.startProgram(page, url, picture.start + '{dump a.json}V{dump b.json}');
    await support.waitForFile(page, 'b.json', 300000);
    return await page.evaluate(function () {
      const FS = window.trolldyp.fileSystem();
      const mtime = function (name) { return FS.stat('/trolldyp/' + name).mtime.getTime(); };
      return {ms: mtime('b.json') - mtime('a.json'), threads: window.trolldyp.state.threads};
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
    console.log('picture   build                     threads   ms (median of ' + kRuns + ')   vs native, same threads');
    for (const picture of pictures) {
      const native = {};
      for (const threads of [1, 0]) {
        const times = [];
        for (let i = 0; i < kRuns; ++i) times.push(nativePass(picture, threads));
        native[threads] = median(times);
      }
      const rows = [
        ['native', '1', native[1], native[1]],
        ['native', 'all (' + os.cpus().length + ')', native[0], native[0]],
      ];
      for (const [label, server, ref] of [['chromium', plain, 1], ['chromium', isolated, 0]]) {
        const times = [];
        let threads = 1;
        for (let i = 0; i < kRuns; ++i) {
          const run = await pagePass(browser, server.url, picture);
          times.push(run.ms);
          threads = run.threads;
        }
        rows.push([label, ref === 1 ? '1' : 'all (' + threads + ')', median(times), native[ref]]);
      }
      for (const [build, threads, ms, ref] of rows)
        console.log(picture.name.padEnd(10) + build.padEnd(26) + threads.padEnd(10) +
                    ms.toFixed(0).padStart(6) + '            ' + (ms / Math.max(1, ref)).toFixed(1) + '×');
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
