#!/usr/bin/env bash
# make test-cross: the program without the window (headless and terminal frontends), the tools
# and the tests that need no window, built for arm64 and s390x (big-endian) with Debian's cross
# compilers, their tests run under qemu-user, and the pictures, dumps and saved files of a set of
# key scripts and tool runs (scripts/cross-outputs.sh) compared byte for byte with the x86-64
# build's (build/default, which the caller has built).
#
#   scripts/test-cross.sh [strong]
# With "strong" (as make test runs it): the tests of each target that reach the byte-order and
# arithmetic paths (the software extended type, the table of pictures every kernel must compute
# alike, the pixel steps, the picture file, LZW and bit stream, the EGA adapter, the printer
# stream and the tools' files), and the strong subset of the compared outputs.
#
# Not run under the emulator: the death tests (GoogleTest runs each in a fresh copy of the test
# binary, which qemu-user cannot start from inside the emulated process without binfmt_misc).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
subset=${1:-}
host=build/default/trolldyp
[ -x "$host" ] || { echo "test-cross: build the default preset first ($host)" >&2; exit 2; }

start=$(date +%s)
scripts/cross-outputs.sh "$host" build/cross/x86-64-outputs "$subset"
for arch in arm64 s390x; do
  case $arch in
    arm64) toolchain=aarch64-linux-gnu ;;
    s390x) toolchain=s390x-linux-gnu ;;
  esac
  echo "test-cross: $arch"
  JOBS=$jobs scripts/cross-sysroot.sh "$arch"
  build="build/cross/$arch/build"
  toolchain_option=()
  [ -f "$build/CMakeCache.txt" ] || toolchain_option=(-DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$toolchain.cmake")
  cmake -S . -B "$build" "${toolchain_option[@]}" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTROLLDYP_WERROR=ON -DTROLLDYP_WINDOW=OFF \
    -DTROLLDYP_PDF=OFF -DTROLLDYP_VIDEO=OFF -DTROLLDYP_TERMINAL_TESTS=OFF -DTROLLDYP_BENCH=OFF >/dev/null
  if [ "$subset" = strong ]; then
    targets=(trolldyp test_numeric test_picture test_files test_ega test_tools)
    cmake --build "$build" -j "$jobs" --target "${targets[@]}" >"$build/build.log" 2>&1 ||
      { tail -n 40 "$build/build.log"; exit 1; }
    ctest --test-dir "$build" -j "$jobs" -E 'DeathTest' --output-on-failure \
      -R '^(SoftExt|ProcessorTable|RowKernel\.|Escape|PixelSteps|ScreenCoordinate|PrinterDump|BitStreamTest|Lzw|PictureFileTest|Ega|InfoConvert|Printout)' \
      >"$build/test.log" 2>&1 || { grep -E 'Failed|FAILED|Failure' "$build/test.log" | head -40; exit 1; }
  else
    cmake --build "$build" -j "$jobs" >"$build/build.log" 2>&1 ||
      { tail -n 40 "$build/build.log"; exit 1; }
    ctest --test-dir "$build" -j "$jobs" -E 'DeathTest' --output-on-failure \
      >"$build/test.log" 2>&1 || { grep -E 'Failed|FAILED|Failure' "$build/test.log" | head -40; exit 1; }
  fi
  grep -E 'tests passed' "$build/test.log" | sed "s/^/test-cross: $arch: /"
  scripts/cross-outputs.sh "$build/trolldyp-emulated" "build/cross/$arch-outputs" "$subset"
  if ! diff -r -x '.std*' build/cross/x86-64-outputs "build/cross/$arch-outputs" >"$build/outputs.diff"; then
    echo "test-cross: $arch gives other outputs than x86-64:" >&2
    head -n 20 "$build/outputs.diff" >&2
    exit 1
  fi
  echo "test-cross: $arch: $(find "build/cross/$arch-outputs" -type f -not -name '.std*' | wc -l) outputs the same as on x86-64"
done
echo "test-cross: done in $(($(date +%s) - start)) s"
