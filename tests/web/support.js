// What the browser tests and the benchmark share: the page served from build/web/ (scripts/serve-
// web.py, with or without the cross-origin isolation headers), Debian's chromium driven by
// playwright-core, and runs of the native binary whose dumps, snapshots and files the page's must
// equal.
'use strict';

const {spawn, spawnSync, execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {chromium} = require('playwright-core');

const root = path.resolve(__dirname, '..', '..');
const nativeBinary = process.env.TROLLDYP_TEST_BINARY || path.join(root, 'build', 'default', 'trolldyp');

// The chromium to drive: $CHROMIUM, else the first of chromium or chromium-browser on PATH.
function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'});
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  throw new Error('chromium is not installed (scripts/install-deps.sh installs Debian\'s)');
}

// A browser without the sandbox only where chromium cannot have one: when running as root.
async function launchBrowser() {
  const asRoot = process.getuid && process.getuid() === 0;
  return chromium.launch({
    executablePath: chromiumPath(),
    chromiumSandbox: !asRoot,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

// Serves build/web/ on a free port; `isolated` sends the headers that allow the page's threads.
function startServer(isolated) {
  return new Promise(function (resolve, reject) {
    const args = [path.join(root, 'scripts', 'serve-web.py'), '--port', '0'];
    if (!isolated) args.push('--no-isolation');
    const server = spawn('python3', args, {stdio: ['ignore', 'pipe', 'inherit']});
    let text = '';
    server.stdout.on('data', function (chunk) {
      text += chunk;
      const found = /http:\/\/localhost:(\d+)\//.exec(text);
      if (found) resolve({url: found[0], stop: function () { server.kill(); }});
    });
    server.on('exit', function (code) { reject(new Error('serve-web.py ended with ' + code)); });
  });
}

// A page of `browser`'s context that records the console's errors and the page's exceptions.
async function openPage(context, viewport) {
  const page = await context.newPage({viewport: viewport || {width: 1024, height: 768}});
  page.problems = [];
  page.on('console', function (message) {
    if (message.type() === 'error') page.problems.push('console: ' + message.text());
  });
  page.on('pageerror', function (error) { page.problems.push('page: ' + error.message); });
  return page;
}

// Opens the page with a key script and waits until the program runs.
async function startProgram(page, url, keys, extra) {
  const query = new URLSearchParams(Object.assign(keys === undefined ? {} : {keys: keys}, extra || {}));
  await page.goto(url + (query.toString() ? '?' + query : ''));
  await page.waitForFunction(function () {
    return window.trolldyp && (window.trolldyp.state.started || window.trolldyp.state.error);
  }, null, {timeout: 20000});
  const error = await page.evaluate(function () { return window.trolldyp.state.error; });
  if (error) throw new Error('the page did not start: ' + error);
}

// Waits until the program has written `name` into its folder and returns its bytes.
async function waitForFile(page, name, timeout) {
  await page.waitForFunction(function (file) { return window.trolldyp.readFile(file) !== null; },
                             name, {timeout: timeout || 60000, polling: 20});
  return Buffer.from(await page.evaluate(function (file) {
    return Array.from(window.trolldyp.readFile(file));
  }, name));
}

// How many pixels of the canvas differ from the PNG's (the PNG decoded by the browser), polled
// until they are equal or `timeout` ms have passed (the canvas blinks); -1 for another size.
async function canvasDifference(page, png, timeout) {
  return page.evaluate(async function (args) {
    const bytes = Uint8Array.from(atob(args.png), function (c) { return c.charCodeAt(0); });
    const image = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
    const expected = new OffscreenCanvas(image.width, image.height).getContext('2d');
    expected.drawImage(image, 0, 0);
    const want = expected.getImageData(0, 0, image.width, image.height).data;
    const screen = document.getElementById('screen');
    const end = performance.now() + args.timeout;
    let differing = -1;
    for (;;) {
      if (screen.width === image.width && screen.height === image.height) {
        const got = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
        differing = 0;
        for (let i = 0; i < got.length; i += 4)
          if (got[i] !== want[i] || got[i + 1] !== want[i + 1] || got[i + 2] !== want[i + 2]) ++differing;
      }
      if (differing === 0 || performance.now() > end) return differing;
      await new Promise(function (resolve) { setTimeout(resolve, 25); });
    }
  }, {png: png.toString('base64'), timeout: timeout || 3000});
}

// Runs the native binary headless with a key script in a fresh folder holding `files` ({name:
// bytes}); returns the folder's files afterwards as {name: bytes}.
function runNative(keys, files, options) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'trolldyp-web-'));
  try {
    for (const [name, bytes] of Object.entries(files || {})) fs.writeFileSync(path.join(folder, name), bytes);
    spawnSync(nativeBinary, ['--display', 'none', '--keys', keys].concat(options || []),
              {cwd: folder, stdio: ['ignore', 'ignore', 'pipe'], env: Object.assign({}, process.env, {DISPLAY: ''})});
    const out = {};
    for (const name of fs.readdirSync(folder)) out[name] = fs.readFileSync(path.join(folder, name));
    return out;
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

// A picture file of the window and limit with no row computed yet (a version-1 header, whose
// body of row records is then empty), for the page to compute.
function emptyPicture(xMin, xMax, yMin, yMax, maxIter) {
  const bytes = Buffer.alloc(66);
  bytes.write('Datafil, TROLLDYP\r\n\x1a', 0, 'latin1');
  bytes.writeInt16LE(1, 22);
  bytes.writeDoubleLE(xMin, 30);
  bytes.writeDoubleLE(xMax, 38);
  bytes.writeDoubleLE(yMin, 46);
  bytes.writeDoubleLE(yMax, 54);
  bytes.writeInt16LE(maxIter, 62);
  bytes.writeInt16LE(0, 64);
  return bytes;
}

// Whether two picture files are the same but for the time the picture took (the header's timeUsed,
// four bytes at 26: ticks of the real clock, which no two runs need share).
function samePictureFile(a, b) {
  if (!a || !b || a.length !== b.length || a.length < 30) return false;
  return a.subarray(0, 26).equals(b.subarray(0, 26)) && a.subarray(30).equals(b.subarray(30));
}

module.exports = {
  root, samePictureFile, nativeBinary, launchBrowser, startServer, openPage, startProgram, waitForFile,
  canvasDifference, runNative, emptyPicture, execFileSync,
};
