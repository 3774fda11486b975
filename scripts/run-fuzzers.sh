#!/usr/bin/env bash
# Runs every fuzz target for a bounded time (FUZZ_SECONDS each, default 20).
set -euo pipefail
seconds=${FUZZ_SECONDS:-20}
shopt -s nullglob
for f in build/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  corpus="build/fuzz/corpus-$name"
  mkdir -p "$corpus"
  seeds="fuzz/seeds/${name#fuzz_}"
  [ -d "$seeds" ] || seeds=
  echo "fuzz: $name for ${seconds}s"
  "$f" -max_total_time="$seconds" -print_final_stats=0 "$corpus" $seeds >"build/fuzz/$name.log" 2>&1 \
    || { tail -n 40 "build/fuzz/$name.log"; exit 1; }
done
echo "fuzz: all targets ran without a finding"
