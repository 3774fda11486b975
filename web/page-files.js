// TROLLDYP's page: the virtual DOS's folder, kept in the browser, and the files that go in and out.
//
// The folder is /trolldyp in emscripten's file system, an IDBFS mount: it is read from IndexedDB
// before the program starts and written through (its changes only) whenever the program side asks
// (after every wait for a key that follows a use of the DOS's files or the printer), so that a
// reload or a closed tab keeps every picture that was saved. Pictures come in by the file chooser
// or by dropping them on the page; a file that is not a picture is refused with the program's own
// message and nothing stored changes. Files go out as downloads; the printer's LPT1.PRN also as
// sheets drawn by the tools' printer model, to look at, print, or save as PNG.
'use strict';

var TrolldypFiles = (function () {
  const kFolder = '/trolldyp';
  const kPrinterFile = 'LPT1.PRN';
  const kSheetDpi = 100;

  let module = null;
  let writing = null;    // the write to IndexedDB under way
  let nextWrite = null;  // the one asked for during it
  let notify = function () {};

  // Reads the folder from IndexedDB and makes it the program's current directory.
  function mount(m) {
    module = m;
    const FS = m.FS;
    FS.mkdir(kFolder);
    FS.mount(FS.filesystems.IDBFS, {}, kFolder);
    FS.chdir(kFolder);
    return new Promise(function (resolve) {
      FS.syncfs(true, function (error) {
        if (error) console.warn('trolldyp: the stored files could not be read:', error);
        resolve();
      });
    });
  }

  // Writes the folder's changes to IndexedDB. A request during a write is carried out after it
  // (one more write for all such requests); the promise ends when a write begun after the request
  // has ended, so that what the folder held at the request is stored.
  function write() {
    return new Promise(function (resolve) {
      module.FS.syncfs(false, function (error) {
        if (error) console.warn('trolldyp: the files could not be stored:', error);
        resolve();
      });
    });
  }

  function keep() {
    if (!module) return Promise.resolve();
    if (!writing) {
      writing = write().then(function () { writing = null; });
      return writing;
    }
    if (!nextWrite) nextWrite = writing.then(function () {
      nextWrite = null;
      return keep();
    });
    return nextWrite;
  }

  function names() {
    return module.FS.readdir(kFolder).filter(function (name) {
      if (name === '.' || name === '..' || name.startsWith('.')) return false;
      return module.FS.isFile(module.FS.stat(kFolder + '/' + name).mode);
    }).sort();
  }

  function read(name) {
    try {
      return module.FS.readFile(kFolder + '/' + name);
    } catch (e) {
      return null;
    }
  }

  function download(bytes, name, type) {
    const url = URL.createObjectURL(new Blob([bytes], {type: type || 'application/octet-stream'}));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  }

  // The program's message for bytes that are no picture, or null.
  function pictureProblem(bytes) {
    const p = module._malloc(Math.max(1, bytes.length));
    module.HEAPU8.set(bytes, p);
    const answer = module._trolldyp_check_picture(p, bytes.length);
    module._free(p);
    return answer ? module.UTF8ToString(answer) : null;
  }

  function storedName(name) {
    const p = module.allocateUTF8(name);
    const answer = module.UTF8ToString(module._trolldyp_upload_name(p));
    module._free(p);
    return answer;
  }

  // Brings one file in: its name and bytes. Returns what happened, for the page to show.
  function bringIn(fileName, bytes, replace) {
    const problem = pictureProblem(bytes);
    if (problem) return {ok: false, message: fileName + ': ' + problem};
    const name = storedName(fileName);
    const old = read(name);
    if (old && !(old.length === bytes.length && old.every(function (b, i) { return b === bytes[i]; }))) {
      if (!replace(name)) return {ok: false, message: name + ' er ikke erstattet'};
    }
    module.FS.writeFile(kFolder + '/' + name, bytes);
    keep();
    notify();
    return {ok: true, message: fileName + ' er lagret som ' + name, name: name};
  }

  function bringInFiles(files, show) {
    let chain = Promise.resolve();
    for (const file of files) {
      chain = chain.then(function () { return file.arrayBuffer(); }).then(function (buffer) {
        const result = bringIn(file.name, new Uint8Array(buffer), function (name) {
          return confirm(name + ' finnes fra før. Erstatte den?');
        });
        show(result.message, result.ok);
      });
    }
    return chain;
  }

  function remove(name) {
    module.FS.unlink(kFolder + '/' + name);
    keep();
    notify();
  }

  // --- the printer's sheets --------------------------------------------------------------------

  // The sheets of the printer file, drawn on canvases at kSheetDpi.
  function drawSheets(letter) {
    const bytes = read(kPrinterFile);
    if (!bytes) return [];
    const p = module._malloc(Math.max(1, bytes.length));
    module.HEAPU8.set(bytes, p);
    const out = module._trolldyp_printout(p, bytes.length, letter ? 1 : 0) >> 2;
    module._free(p);
    const words = module.HEAP32;
    const unitsPerInch = 4320;
    const scale = kSheetDpi / unitsPerInch;
    const paperWidth = words[out], paperHeight = words[out + 1], diameter = words[out + 2];
    const sheetCount = words[out + 3];
    const canvases = [];
    let at = out + 4;
    for (let s = 0; s < sheetCount; ++s) {
      const dots = words[at++];
      const sheet = document.createElement('canvas');
      sheet.width = Math.round(paperWidth * scale);
      sheet.height = Math.round(paperHeight * scale);
      const g = sheet.getContext('2d');
      g.fillStyle = '#fff';
      g.fillRect(0, 0, sheet.width, sheet.height);
      g.fillStyle = '#000';
      const radius = diameter * scale / 2;
      for (let d = 0; d < dots; ++d, at += 2) {
        g.beginPath();
        g.arc(words[at] * scale, words[at + 1] * scale, radius, 0, 2 * Math.PI);
        g.fill();
      }
      canvases.push(sheet);
    }
    return canvases;
  }

  return {
    folder: kFolder,
    printerFile: kPrinterFile,
    mount: mount,
    keep: keep,
    names: names,
    read: read,
    download: download,
    bringIn: bringIn,
    bringInFiles: bringInFiles,
    remove: remove,
    drawSheets: drawSheets,
    onChange: function (f) { notify = f; },
  };
})();
