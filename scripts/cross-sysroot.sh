#!/usr/bin/env bash
# The libraries of another processor for the cross build (scripts/test-cross.sh), unpacked into
# build/cross/<arch>/sysroot from Debian's packages of that architecture: apt-get download fetches
# them (install-deps.sh has added the architecture to dpkg and refreshed the lists), dpkg-deb
# unpacks them, nothing is installed into the system. So the host's own packages never have to be
# of the same versions as the target's (Debian's multiarch would ask that of every shared one).
# GoogleTest is built from Debian's googletest source (/usr/src/googletest) with the cross
# compiler. The sysroot is made once and kept until the package list below changes.
#
#   scripts/cross-sysroot.sh ARCH      ARCH: a Debian architecture (arm64, s390x)
set -euo pipefail
arch=$1
case $arch in
  arm64) triplet=aarch64-linux-gnu ;;
  s390x) triplet=s390x-linux-gnu ;;
  *) echo "cross-sysroot: no cross build for $arch" >&2; exit 2 ;;
esac

# What the program without the window links (PNG, the movie's GIF, the terminal frontend's chafa
# with glib, and tinfo), with the libraries those need, and Google Benchmark for make bench-cross;
# the header-only JSON and command-line libraries.
packages=(
  libpng16-16 libpng-dev zlib1g zlib1g-dev libgif7 libgif-dev
  libchafa0 libchafa-dev libglib2.0-0 libglib2.0-dev libpcre2-8-0 libpcre2-dev
  libtinfo6 libncurses6 libncursesw6 libncurses-dev
  libbenchmark1debian libbenchmark-dev
)
indep=(nlohmann-json3-dev libcli11-dev)

root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build/cross/$arch"
sysroot="$dir/sysroot"
stamp="$sysroot/.packages"
want="${packages[*]} ${indep[*]} $(stat -c %Y "$0")"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then exit 0; fi

rm -rf "$dir/debs" "$sysroot"
mkdir -p "$dir/debs" "$sysroot"
(
  cd "$dir/debs"
  apt-get download -qq -o APT::Sandbox::User=root "${packages[@]/%/:$arch}" "${indep[@]}"
)
for deb in "$dir"/debs/*.deb; do dpkg-deb -x "$deb" "$sysroot"; done

# Absolute symbolic links of the packages (lib*.so -> /lib/...) point into the sysroot instead.
find "$sysroot" -type l | while read -r link; do
  target=$(readlink "$link")
  case $target in /*) ln -sfn "$sysroot$target" "$link" ;; esac
done

# GoogleTest for the target, installed into the sysroot.
cmake -S /usr/src/googletest -B "$dir/googletest" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER="$triplet-gcc" -DCMAKE_CXX_COMPILER="$triplet-g++" \
  -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_INSTALL_PREFIX="$sysroot/usr" \
  -DCMAKE_INSTALL_LIBDIR="lib/$triplet" >/dev/null
cmake --build "$dir/googletest" -j "${JOBS:-2}" >/dev/null
cmake --install "$dir/googletest" >/dev/null

echo "$want" >"$stamp"
echo "cross-sysroot: $arch ready in $sysroot"
