#!/usr/bin/env bash
# The outputs that must be the same on every processor: pictures, dumps, saved files, printer
# streams and the tools' files of a set of key scripts and tool runs, made by one trolldyp binary
# (or a script that runs one under an emulator) in OUTDIR, one folder a case. The computing time
# that saved pictures carry (bytes 26..29 of the header) is zeroed, since it is the clock's.
#
#   scripts/cross-outputs.sh BINARY OUTDIR [strong]
# With "strong", only the cases make test runs (the whole set is make test-cross's).
set -euo pipefail
binary=$(realpath "$1")
out=$2
subset=${3:-}
rm -rf "$out"
mkdir -p "$out"

# A run of the program with a key script in the case's folder (no screen, two threads).
program() {
  local case=$1 keys=$2
  mkdir -p "$out/$case"
  local code=0
  (cd "$out/$case" && "$binary" --display none --threads 2 --keys "$keys" >.stdout 2>.stderr) ||
    code=$?
  echo "$code" >>"$out/$case/exit-codes.txt"
}

# A tool run in the case's folder.
tool() {
  local case=$1
  shift
  mkdir -p "$out/$case"
  local code=0
  (cd "$out/$case" && "$binary" "$@" >>output.txt 2>>.stderr) || code=$?
  echo "$code" >>"$out/$case/exit-codes.txt"
}

# The header of a picture file: bytes written at an offset.
patch() {
  local file=$1 offset=$2 bytes=$3
  printf "$bytes" | dd of="$file" bs=1 seek="$offset" conv=notrunc status=none
}

# Enter a value in the new-values dialog's next field (a value that fills the field's width moves
# on by itself, without Enter).
field() { printf '{Ctrl-Y}%s{Enter}' "$1"; }

# The default picture: its screen, the printer dump, the saved file.
program default "{Esc}V{dump picture.json}{snap picture.png}D{Esc}LBILDE{Enter}A"
# A zoom at once, then the zoomed picture saved.
program zoom "{Esc}V{Enter}NV{dump zoom.json}{Esc}LZOOM{Enter}A"
# The window at the ends of the double range, and one of subnormal edges.
program edges "{Esc}N$(field 50)$(field -1.797693134862e308)$(field 1.797693134862e308)$(field -1e308)$(field 1.797693134862e308)V{dump huge.json}{Esc}LHUGE{Enter}N$(field 100)$(field -1e-320)$(field 1e-320)$(field -5e-321)$(field 1e-320)V{dump tiny.json}{Esc}LTINY{Enter}A"
# The limits 1 and 9999 (the dialog's widest), the deep picture inside the set.
program limits "{Esc}N$(field 1)$(field -2.11)$(field 1.12)$(field -1.25)$(field 1.25)V{dump one.json}{Esc}LONE{Enter}N{Ctrl-Y}9999$(field -0.3)$(field 0.1)$(field -0.2)$(field 0.2)V{dump deep.json}{Esc}LDEEP{Enter}A"
# One row computed, then stopped and saved.
program part "{Esc}V{poll 1}{Esc}{Esc}LPART{Enter}A"

# The tools: a picture file and PNG of a window, its header, a PNG of a saved file, the printout.
tool render render --window -0.7454,-0.7446,0.1126,0.1132 --max-iter 500 --threads 2 --quiet \
  -o SEA.TDP
tool render render --window -2,2,-2,2 --max-iter 200 --size 333x211 --threads 2 --quiet \
  -o dyadic.png
tool render render --window -0.7454,-0.7446,0.1126,0.1132 --max-iter 500 --threads 2 --quiet \
  -o sea.png
patch "$out/render/SEA.TDP" 26 '\0\0\0\0'
tool render info SEA.TDP --json
tool render convert SEA.TDP -o sea-convert.png
mkdir -p "$out/printout"
cp "$out/default/LPT1.PRN" "$out/printout/"
tool printout printout LPT1.PRN -o sheet.png --dpi 60

if [ "$subset" != strong ]; then
  # The limit 32767 (beyond the dialog's field), the deep picture.
  tool render render --window -0.3,0.1,-0.2,0.2 --max-iter 32767 --threads 2 --quiet -o DEEP.TDP
  # A header of NaN and infinity over the one row computed: its info, resuming it, loading it.
  mkdir -p "$out/header"
  cp "$out/part/PART.TDP" "$out/header/ODD.TDP"
  patch "$out/header/ODD.TDP" 30 '\0\0\0\0\0\0\370\177'  # xMin NaN
  patch "$out/header/ODD.TDP" 38 '\0\0\0\0\0\0\360\177'  # xMax +infinity
  tool header info ODD.TDP --json
  tool header render --resume ODD.TDP --threads 2 --quiet -o RESUMED.TDP
  mkdir -p "$out/load"
  cp "$out/header/ODD.TDP" "$out/load/"
  program load "{Esc}H{Enter}V{dump loaded.json}{Esc}AN"
  # A large picture in bands.
  tool wide render --window -1.8,-1.7,-0.05,0.05 --max-iter 2000 --size 1600x900 --threads 2 --quiet \
    -o wide.png
fi

# Saved pictures carry their computing time: zeroed before they are compared.
find "$out" -name '*.TDP' -print0 | while IFS= read -r -d '' f; do patch "$f" 26 '\0\0\0\0'; done
