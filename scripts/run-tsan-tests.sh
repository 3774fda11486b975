#!/usr/bin/env bash
# Builds the tests that start threads under ThreadSanitizer and runs them.
# A test opts in by carrying "Threaded" in its suite name; only the test programs of the folders
# that hold such suites are built (with what they need), and only those suites run.
set -euo pipefail
jobs=${1:-$(nproc)}
cd "$(dirname "$0")/.."
targets=()
for dir in $(grep -rlE --include='*.cpp' 'TEST(_F|_P)?\(\s*[A-Za-z0-9_]*Threaded' tests | cut -d/ -f2 | sort -u); do
  targets+=("test_$dir")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "run-tsan-tests: no Threaded test suites"
  exit 0
fi
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target "${targets[@]}"
TSAN_OPTIONS=halt_on_error=1 ctest --preset tsan -j "$jobs" -R 'Threaded' --no-tests=error
