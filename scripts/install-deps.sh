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
  # the web page's tests: Debian's chromium, driven by playwright-core from npm (tests/web)
  chromium
  chromium-driver
  # packaging and its checks: dpkg-shlibdeps for Depends, file for CPack, the package's linter,
  # the desktop entry's and the man page's checkers
  dpkg-dev
  file
  lintian
  desktop-file-utils
  groff-base
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
((${#missing[@]} == 0)) && exit 0

echo "install-deps: missing Debian packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo DEBIAN_FRONTEND=noninteractive apt-get update -qq
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "install-deps: not root; install them with:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
