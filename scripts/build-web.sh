#!/usr/bin/env bash
# Builds the web page into build/web/: the page (web/), the program compiled to WebAssembly by
# Debian's emscripten for one thread (trolldyp.js, .wasm) and for cross-origin isolated pages with
# threads (trolldyp-threads.js, .wasm, .worker.js), with the screen fonts embedded, and the icons
# drawn by the native build. Also builds the Node program (build/web-build/trolldyp-node.js) that
# the tests run key scripts with. Fails when the folder is larger than its budget.
# With --one-thread (make test's share): the one-thread program only, the page then computing on
# one thread wherever it is served.
set -euo pipefail
cd "$(dirname "$0")/.."
one_thread=false
[ "${1:-}" = "--one-thread" ] && one_thread=true
jobs=${JOBS:-$(nproc)}
budget=$((3 * 1024 * 1024))

# emscripten's JavaScript optimiser needs acorn, which Debian keeps among its shared Node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
if ! $one_thread; then
  cmake --preset web-threads >/dev/null
  cmake --build --preset web-threads -j "$jobs"
fi
# The icons come from the native build, drawn by the program's own code.
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs" --target trolldyp_icons

out=build/web
rm -rf "$out"
mkdir -p "$out"
cp web/index.html web/page.js web/page-input.js web/page-files.js web/page.css \
  web/manifest.webmanifest "$out/"
cp build/web-build/trolldyp.js build/web-build/trolldyp.wasm "$out/"
if ! $one_thread; then
  cp build/web-threads-build/trolldyp-threads.js build/web-threads-build/trolldyp-threads.wasm \
    build/web-threads-build/trolldyp-threads.worker.js "$out/"
fi
for size in 128 256; do
  cp "build/default/icons/${size}x${size}/apps/trolldyp.png" "$out/icon-$size.png"
done

total=$(du -cb "$out"/* | tail -1 | cut -f1)
printf 'build-web: %s holds %d files, %d bytes (budget %d)\n' "$out" "$(ls "$out" | wc -l)" "$total" "$budget"
if ((total > budget)); then
  echo "build-web: $out is larger than its budget of $budget bytes" >&2
  exit 1
fi
