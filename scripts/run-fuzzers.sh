#!/usr/bin/env bash
# Runs every fuzz target for a bounded time each (FUZZ_SECONDS, default 15) from its committed
# seeds (fuzz/seeds/<target>) and its corpus of earlier runs (build/fuzz/corpus-<target>).
# FUZZ_FORK=N runs each target in N processes at once (libFuzzer's -fork). A finding stops the
# run with the target's log; findings are kept as build/fuzz/<target>-crash-... files.
set -euo pipefail
seconds=${FUZZ_SECONDS:-15}
fork=${FUZZ_FORK:-}
shopt -s nullglob
for f in build/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  corpus="build/fuzz/corpus-$name"
  mkdir -p "$corpus"
  seeds="fuzz/seeds/${name#fuzz_}"
  [ -d "$seeds" ] || seeds=
  options=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="build/fuzz/$name-")
  [ -n "$fork" ] && options+=(-fork="$fork" -ignore_crashes=0)
  echo "fuzz: $name for ${seconds}s${fork:+ on $fork processes}"
  "$f" "${options[@]}" "$corpus" $seeds >"build/fuzz/$name.log" 2>&1 \
    || { tail -n 40 "build/fuzz/$name.log"; exit 1; }
  # The figures of the run: inputs tried, coverage, corpus.
  grep -E '^stat::number_of_executed_units|^stat::exec/s|cov: ' "build/fuzz/$name.log" | tail -n 3 \
    | sed "s/^/fuzz:   /"
done
echo "fuzz: all targets ran without a finding"
