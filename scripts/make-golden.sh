#!/usr/bin/env bash
# Writes the golden images of tests/golden anew with the built binary (build/default/trolldyp,
# or the path given as the first argument). Each NAME.keys is a key script that takes a snapshot
# golden.png; NAME.args (optional) holds further options, one a line. The snapshot becomes
# NAME.png. Look at the changed images before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
binary=$(realpath "${1:-build/default/trolldyp}")
golden=$(realpath tests/golden)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for keys in "$golden"/*.keys; do
  name=$(basename "$keys" .keys)
  args=()
  if [ -f "$golden/$name.args" ]; then
    while IFS= read -r line; do
      [ -n "$line" ] && args+=("$line")
    done < "$golden/$name.args"
  fi
  rm -f "$work/golden.png"
  status=0
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY "$binary" --display none --keys-file "$keys" "${args[@]}" >/dev/null) || status=$?
  if [ "$status" -eq 2 ] || [ ! -f "$work/golden.png" ]; then
    echo "make-golden: $name: no snapshot (exit code $status)" >&2
    exit 1
  fi
  cp "$work/golden.png" "$golden/$name.png"
  echo "make-golden: $name.png"
done
