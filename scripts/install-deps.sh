#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing TROLLDYP need, when missing.
# Run as root (or through sudo); as another user it prints the command to run and fails.
set -euo pipefail

# One package (or a small group) a line, with what needs it, so that additions merge easily. Each
# program and library that the build and the tests use outside the base system comes from a
# package named here or from one of their dependencies (checked with dpkg -S).
packages=(
  # building: the compiler, CMake (cmake, ctest, cpack), pkg-config for the libraries below
  build-essential
  cmake
  pkg-config
  # the program's libraries
  libsdl2-dev
  # the window's X error handler (headers only: libX11 is looked up at run time)
  libx11-dev
  libpng-dev
  zlib1g-dev
  nlohmann-json3-dev
  libcli11-dev
  libcairo2-dev
  # trolldyp movie: animated GIFs, and WebM (VP9) / MP4 (H.264) videos
  libgif-dev
  libavcodec-dev
  libavformat-dev
  libavutil-dev
  # the terminal frontend
  libchafa-dev
  libncurses-dev
  # running: the screen fonts (cp865-8x8/14/16.psf.gz); the pictures folder of --desktop
  console-data
  xdg-user-dirs
  # testing and benchmarking
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  # the house checks of make test: clang-format (14, Debian's) must change no tracked source
  clang-format
  # the fuzz targets (clang's libFuzzer)
  clang
  libclang-rt-14-dev
  # the window tests: a private X server (its keyboard maps come with it), key presses, libX11
  # loaded at run time; no X fonts: the window draws its own texts
  xvfb
  x11-xkb-utils
  xkb-data
  xdotool
  libx11-6
  # the fault tests: prlimit lowers a run's file size limit (a full disk)
  util-linux
  # the terminal frontend's tests: a terminal emulator library, a sixel decoder
  libvterm-dev
  libsixel-dev
  # the web page (make web): Debian's emscripten, whose optimiser needs node-acorn (found through
  # NODE_PATH=/usr/share/nodejs), and Node itself for the page's build and tests
  emscripten
  node-acorn
  nodejs
  # the web page's tests: Debian's chromium, driven by playwright-core from npm (tests/web,
  # installed below), and GoogleTest's source for the unit tests compiled to WebAssembly
  chromium
  chromium-driver
  googletest
  # packaging and its checks: dpkg-shlibdeps for Depends, file for CPack, the package's linter,
  # the desktop entry's and the man page's checkers
  dpkg-dev
  file
  lintian
  desktop-file-utils
  groff-base
)

# The cross builds (make test-cross; make test runs its strong subset when these are installed):
# the cross compilers, qemu-user to run what they build (GoogleTest's source, which they build for
# the target, is among the packages above). The target's own libraries are unpacked from that architecture's packages
# (scripts/cross-sysroot.sh), for which dpkg must know the architecture. They are installed when
# they can be; without them everything else still builds and tests.
cross=(
  g++-aarch64-linux-gnu
  g++-s390x-linux-gnu
  qemu-user
)
cross_archs=(arm64 s390x)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
# npm for the web page's tests: Debian's package, unless the nodejs installed already brings its
# own (NodeSource's does, and conflicts with Debian's npm).
command -v npm >/dev/null 2>&1 || installed npm || missing+=(npm)
cross_missing=()
for p in "${cross[@]}"; do installed "$p" || cross_missing+=("$p"); done
archs_missing=()
for a in "${cross_archs[@]}"; do
  dpkg --print-foreign-architectures | grep -qx "$a" || archs_missing+=("$a")
done

# playwright-core for the web page's tests, as tests/web/package-lock.json pins it, into
# tests/web/node_modules (never a browser of its own: the tests drive Debian's chromium). The tests
# never fetch it themselves. Run as the calling user, after the Debian packages.
web_test_modules() {
  local web=tests/web
  [ -d "$web/node_modules/playwright-core" ] &&
    ! [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ] && return 0
  echo "install-deps: playwright-core from npm into $web/node_modules (package-lock.json)"
  (cd "$web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
}
cd "$(dirname "$0")/.."

if ((${#missing[@]} + ${#cross_missing[@]} + ${#archs_missing[@]} == 0)); then
  web_test_modules
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    as_root=(sudo)
  elif ((${#missing[@]} > 0)); then
    echo "install-deps: not root; install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  else
    web_test_modules  # only the cross packages are missing: the cross builds are left out
    exit 0
  fi
fi
export DEBIAN_FRONTEND=noninteractive
for a in "${archs_missing[@]}"; do "${as_root[@]}" dpkg --add-architecture "$a"; done
((${#missing[@]} > 0)) && echo "install-deps: missing Debian packages: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
if ((${#missing[@]} > 0)); then
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if ((${#cross_missing[@]} > 0)); then
  echo "install-deps: the cross builds' packages: ${cross_missing[*]}"
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${cross_missing[@]}" ||
    echo "install-deps: the cross builds' packages did not install; make test leaves them out" >&2
fi
web_test_modules
