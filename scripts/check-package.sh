#!/usr/bin/env bash
# Checks a built Debian package of TROLLDYP: unpacks it into a temporary root (dpkg-deb -x), checks
# that its files are there and sound, and runs the unpacked binary: --version, and a short
# --display none script that computes the picture and saves it, in a temporary folder.
# Usage: scripts/check-package.sh trolldyp_<version>_<arch>.deb
set -euo pipefail

deb=${1:?usage: scripts/check-package.sh PACKAGE.deb}
[ -f "$deb" ] || { echo "check-package: no package $deb" >&2; exit 1; }
work=$(mktemp -d /tmp/trolldyp-package-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

dpkg-deb -x "$deb" "$work/root"
root=$work/root/usr
for f in bin/trolldyp share/man/man1/trolldyp.1.gz share/applications/trolldyp.desktop \
         share/doc/trolldyp/copyright share/doc/trolldyp/changelog.gz \
         share/icons/hicolor/48x48/apps/trolldyp.png share/icons/hicolor/128x128/apps/trolldyp.png \
         share/icons/hicolor/256x256/apps/trolldyp.png; do
  [ -f "$root/$f" ] || fail "missing /usr/$f"
done
# The video module of trolldyp movie, in LIBDIR/trolldyp.
module=$(find "$root/lib" -path '*/trolldyp/trolldyp-video.so' -type f | head -n 1)
[ -n "$module" ] || fail "missing the video module LIBDIR/trolldyp/trolldyp-video.so"
for size in 48 128 256; do
  file "$root/share/icons/hicolor/${size}x${size}/apps/trolldyp.png" |
    grep -q "PNG image data, $size x $size" || fail "the ${size}x${size} icon is not a $size x $size PNG"
done

# The package's control fields: its name, the libraries found, the fonts.
control=$(dpkg-deb -f "$deb" Package Version Architecture Depends)
grep -q '^Package: trolldyp$' <<<"$control" || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in console-data libsdl2-2.0-0 libpng16-16 libc6 libgif7 libavcodec libavformat; do
  grep -q "$dep" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
case "$(basename "$deb")" in
  trolldyp_"$(dpkg-deb -f "$deb" Version)"_"$(dpkg-deb -f "$deb" Architecture)".deb) ;;
  *) fail "file name $(basename "$deb") is not trolldyp_<version>_<arch>.deb" ;;
esac

# The man page and the desktop entry as their checkers see them.
zcat "$root/share/man/man1/trolldyp.1.gz" > "$work/trolldyp.1"
warnings=$(groff -man -ww -z "$work/trolldyp.1" 2>&1) || fail "groff: $warnings"
[ -z "$warnings" ] || fail "groff: $warnings"
report=$(desktop-file-validate --no-hints "$root/share/applications/trolldyp.desktop" 2>&1) ||
  fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"

# The unpacked binary runs.
version=$("$root/bin/trolldyp" --version)
grep -q "^trolldyp $(dpkg-deb -f "$deb" Version)" <<<"$version" || fail "--version says: $version"
mkdir "$work/run"
(cd "$work/run" && "$root/bin/trolldyp" --display none --keys '{Esc}V{Esc}LBILDE{Enter}A' \
   > out.txt 2> err.txt) || fail "the saving run failed: $(cat "$work/run/err.txt")"
[ -s "$work/run/BILDE.TDP" ] || fail "the run saved no BILDE.TDP"
"$root/bin/trolldyp" info --json "$work/run/BILDE.TDP" | grep -q '"linesDone": *350' ||
  fail "BILDE.TDP does not hold the 350 rows"

# A movie from the unpacked binary: a GIF, and a video through the module beside it.
(cd "$work/run" && "$root/bin/trolldyp" movie --to -0.75,-0.74,0.1,0.11 --size 64x35 \
   --seconds 0.2 --quiet -o m.gif && "$root/bin/trolldyp" movie --to -0.75,-0.74,0.1,0.11 \
   --size 64x36 --seconds 0.2 --quiet -o m.webm) 2> "$work/run/err.txt" ||
  fail "the movie runs failed: $(cat "$work/run/err.txt")"
[ -s "$work/run/m.gif" ] && [ -s "$work/run/m.webm" ] || fail "the movie runs wrote no m.gif or m.webm"

command -v lintian >/dev/null || fail "lintian is not installed (scripts/install-deps.sh)"
errors=$(lintian --no-tag-display-limit "$deb" 2>/dev/null | grep '^E:' || true)
[ -z "$errors" ] || fail "lintian: $errors"
echo "check-package: $(basename "$deb") is sound"
