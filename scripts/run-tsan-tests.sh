#!/usr/bin/env bash
# Builds the tests that start threads under ThreadSanitizer and runs them.
# A test opts in by carrying "Threaded" in its suite name.
set -euo pipefail
jobs=${1:-$(nproc)}
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
TSAN_OPTIONS=halt_on_error=1 ctest --preset tsan -j "$jobs" -R 'Threaded' --no-tests=ignore
