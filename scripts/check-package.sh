#!/usr/bin/env bash
# Checks a built Debian package of TROLLDYP: unpacks it into a temporary root (dpkg-deb -x), checks
# that its files are there and sound, and runs the unpacked binary: --version, and a short
# --display none script that computes the picture and saves it, in a temporary folder; the modules'
# loading: none for --version and the headless run, each frontend's and tool's own module from the
# package's library folder when it runs.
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
# The modules, in LIBDIR/trolldyp: the window's (SDL2), the terminal graphics' (libchafa), the PDF
# output's (cairo) and the movie's video (libavcodec).
modules=$(dirname "$(find "$root/lib" -path '*/trolldyp/trolldyp-video.so' -type f | head -n 1)")
for module in trolldyp-window.so trolldyp-terminal-graphics.so trolldyp-pdf.so trolldyp-video.so; do
  [ -f "$modules/$module" ] || fail "missing the module LIBDIR/trolldyp/$module"
done
for size in 48 128 256; do
  file "$root/share/icons/hicolor/${size}x${size}/apps/trolldyp.png" |
    grep -q "PNG image data, $size x $size" || fail "the ${size}x${size} icon is not a $size x $size PNG"
done

# The package's control fields: its name, the libraries found, the fonts.
control=$(dpkg-deb -f "$deb" Package Version Architecture Depends)
grep -q '^Package: trolldyp$' <<<"$control" || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in console-data libsdl2-2.0-0 libpng16-16 libc6 libgif7 libavcodec libavformat libchafa0 \
           libcairo2; do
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

# What each run loads, from the dynamic linker's account (LD_DEBUG=libs): --version and a headless
# run none of the modules' libraries; the window, the terminal and a PDF printout their module
# from the package's folder, and its library (the window and the terminal then find no display or
# terminal to use, and say so).
loads() { grep -E "calling init: .*($1)" "$work/run/libs.txt" >/dev/null; }
heavy='libSDL2|libchafa|libcairo|libglib|trolldyp-(window|terminal-graphics|pdf)\.so'
LD_DEBUG=libs "$root/bin/trolldyp" --version > /dev/null 2> "$work/run/libs.txt" ||
  fail "--version failed"
loads "$heavy" && fail "--version loads a module's library: $(grep -E "$heavy" "$work/run/libs.txt")"
(cd "$work/run" && LD_DEBUG=libs "$root/bin/trolldyp" --display none --keys '{Esc}V{Esc}AN' \
   > /dev/null 2> libs.txt) || fail "the headless run failed"
loads "$heavy" && fail "a headless run loads a module's library"
printf '\033K\002\000\377\377\r\n' > "$work/run/line.prn"
(cd "$work/run" && LD_DEBUG=libs "$root/bin/trolldyp" printout line.prn -o line.pdf \
   > /dev/null 2> libs.txt) || fail "the PDF printout failed: $(grep '^trolldyp' "$work/run/libs.txt")"
[ -s "$work/run/line.pdf" ] || fail "the PDF printout wrote no line.pdf"
loads "$modules/trolldyp-pdf.so" && loads libcairo || fail "the PDF printout did not load trolldyp-pdf.so"
for run in "sdl:trolldyp-window.so:libSDL2:cannot open a display" \
           "terminal:trolldyp-terminal-graphics.so:libchafa:to be a terminal"; do
  IFS=: read -r display module library says <<<"$run"
  set +e
  (cd "$work/run" && env -u DISPLAY -u WAYLAND_DISPLAY LD_DEBUG=libs "$root/bin/trolldyp" \
     --display "$display" < /dev/null > /dev/null 2> libs.txt)
  code=$?
  set -e
  [ "$code" = 2 ] || fail "--display $display without a display or terminal gave exit code $code"
  loads "$modules/$module" && loads "$library" ||
    fail "--display $display did not load $module: $(grep '^trolldyp' "$work/run/libs.txt")"
  grep -q "^trolldyp: .*$says" "$work/run/libs.txt" ||
    fail "--display $display says: $(grep '^trolldyp' "$work/run/libs.txt")"
done

command -v lintian >/dev/null || fail "lintian is not installed (scripts/install-deps.sh)"
errors=$(lintian --no-tag-display-limit "$deb" 2>/dev/null | grep '^E:' || true)
[ -z "$errors" ] || fail "lintian: $errors"
echo "check-package: $(basename "$deb") is sound"
