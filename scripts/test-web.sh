#!/usr/bin/env bash
# The web build's tests (make test-web), after make web and the native build:
#   1. the page in Debian's chromium, driven by playwright-core (tests/web/page.test.js): its
#      screens, dumps and files against the native binary's;
#   2. the unit tests of the arithmetic and the picture (its kernels, simd128 among them),
#      compiled to WebAssembly (build/web-build/trolldyp-node-tests.js) and run by Node;
#   3. the end-to-end tests' key scripts (build/default/test_e2e) run by the WebAssembly build
#      under Node (scripts/trolldyp-node), but the few that need what only the native build has:
#      the tools, the version line's kernel, FIFOs, signals, the gzip-compressed fonts, a program
#      started for the desktop folder, the modules the dynamic linker loads.
# With --strong (make test's share, after build-web.sh --one-thread): the page on one thread, and
# of 2. and 3. a subset: the simd128 kernel's and the row kernel's tests, and the key scripts but
# the longest few (ten thousand random keys, the save question's every command, the bad options).
# With --bench: the benchmark instead (tests/web/bench.js).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-}

# playwright-core, as tests/web/package-lock.json pins it, is installed by scripts/install-deps.sh
# (make deps); the tests never fetch it.
if [ ! -d tests/web/node_modules/playwright-core ] ||
  [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
  echo "test-web: playwright-core is missing or older than tests/web/package-lock.json;" \
    "run scripts/install-deps.sh (make deps)" >&2
  exit 1
fi

if [ "$mode" = "--bench" ]; then
  exec node tests/web/bench.js
fi

echo "test-web: the page in chromium"
if [ "$mode" = "--strong" ]; then
  TROLLDYP_WEB_ONE_THREAD=1 node --test --test-reporter=dot tests/web/page.test.js
else
  node --test --test-reporter=spec tests/web/page.test.js
fi

echo "test-web: the arithmetic's and the picture's unit tests, compiled to WebAssembly, under Node"
# Left to the native build: the threads (the Node build has none), the caller's rounding mode
# (WebAssembly has only rounding to nearest), the kernels of other processors and the portable one
# (the native tests check it, and it is the simd128 kernel's exact fallback, checked here).
wasm_only='-*Threaded*:*Rounding*:*FloatingPointState*:Kernels/Kernel.*/portable'
wasm_only+=':Kernels/Kernel.*/x87:Kernels/Kernel.*/avx2:Kernels/Kernel.*/avx512:Kernels/Kernel.*/neon'
if [ "$mode" = "--strong" ]; then
  wasm_only='Kernels/Kernel.AdversarialWindowsMatch/simd128:Kernels/Kernel.RandomPointsMatch/simd128'
  wasm_only+=':Kernels/Kernel.DeepZoomsMatch/simd128:Kernels/Kernel.EachFallbackMode*/simd128'
  wasm_only+=':RowKernel.*:EscapeColour.*:SoftExt.*:PixelSteps.*-*Threaded*:*Rounding*:*FloatingPointState*'
fi
node --no-experimental-fetch --stack-size=4000 build/web-build/trolldyp-node-tests.js \
  --gtest_brief=1 --gtest_filter="$wasm_only"

echo "test-web: the end-to-end key scripts, run by the WebAssembly build under Node"
native_only='Cli.VersionIsPrintedWithTheKernel:Cli.EachToolsHelpEndsWithTheToolsExitCodes'
native_only+=':Faults.APictureFileGoneBetweenTheListAndTheLoadIsAnOpenFailure'
native_only+=':Faults.MissingConsoleFontsEndTheRunBeforeItStarts'
native_only+=':Faults.SigtermAndSighupWhileComputingEndTheRunCleanly'
native_only+=':DesktopFolder.ThePicturesFolderThatXdgNamesHoldsTheFiles:StartupLibraries.*'
if [ "$mode" = "--strong" ]; then
  native_only+=':Faults.TenThousandRandomKeystrokesLeaveTheProgramAnsweringEscAndQuitting'
  native_only+=':SaveQuestion.ACommandGoesAheadOnlyAfterNOrACompletedSave'
  native_only+=':Cli.BadOptionsAndScriptsStopBeforeAnythingRuns'
fi
TROLLDYP_TEST_BINARY="$PWD/scripts/trolldyp-node" build/default/test_e2e --gtest_brief=1 \
  --gtest_filter="-$native_only"
