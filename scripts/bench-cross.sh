#!/usr/bin/env bash
# make bench-cross: the arithmetic benchmark (bench/arithmetic.cpp) built for arm64 and run under
# qemu-user: the share of lane steps the NEON kernel decides on its certified path (its times are
# the emulator's, not a processor's), and the software extended type's per-point kernel.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
JOBS=$jobs scripts/cross-sysroot.sh arm64
build=build/cross/arm64/bench
toolchain_option=()
[ -f "$build/CMakeCache.txt" ] || toolchain_option=(-DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake)
cmake -S . -B "$build" "${toolchain_option[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTROLLDYP_WINDOW=OFF -DTROLLDYP_PDF=OFF -DTROLLDYP_VIDEO=OFF -DTROLLDYP_TESTS=OFF \
  -DTROLLDYP_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs" --target bench_arithmetic >"$build/build.log" 2>&1 ||
  { tail -n 40 "$build/build.log"; exit 1; }
qemu-aarch64 -L /usr/aarch64-linux-gnu "$build/bench_arithmetic" "$@"
