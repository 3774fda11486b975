# TROLLDYP: the two everyday commands are `make run` and `make test`.
# Both install the missing Debian packages first (scripts/install-deps.sh), then configure and build.

JOBS ?= $(shell nproc)
ARGS ?=
PREFIX ?= /usr/local

.PHONY: all deps build docs run test test-default test-asan test-tsan fuzz fuzz-run fuzz-long soak bench golden \
  clean release install package test-packager test-package web serve-web test-web test-web-strong bench-web

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)

# The README's sections made from the manual's rows (src/manual/), which --help and the manual
# page are made from too; the tests check that the committed README holds them.
docs: build
	build/default/trolldyp_make_manual readme README.md

run: build
	build/default/trolldyp $(ARGS)

# The whole suite twice (a normal build and one under AddressSanitizer + UndefinedBehaviorSanitizer),
# the row engine's tests under ThreadSanitizer, a bounded run of each fuzz target, and the web
# page's share of its tests (test-web-strong; the whole is make test-web).
test: deps test-default test-asan test-tsan fuzz-run test-packager test-package test-cross-strong test-web-strong

test-default: deps
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)
	ctest --preset default -j $(JOBS)

test-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --preset asan -j $(JOBS)

test-tsan: deps
	@scripts/run-tsan-tests.sh $(JOBS)

# The program without the window built for arm64 and s390x (big-endian) with Debian's cross
# compilers, every test that needs no window run under qemu-user, and the pictures, dumps and
# files of a set of key scripts and tool runs compared byte for byte with the x86-64 build's.
test-cross: test-default
	@JOBS=$(JOBS) scripts/test-cross.sh

# Its strong subset, as make test runs it: only where the cross packages are installed.
test-cross-strong: test-default
	@if command -v aarch64-linux-gnu-g++ >/dev/null && command -v s390x-linux-gnu-g++ >/dev/null \
	  && command -v qemu-aarch64 >/dev/null && command -v qemu-s390x >/dev/null; then \
	  JOBS=$(JOBS) scripts/test-cross.sh strong; \
	else echo "test-cross: the cross compilers or qemu-user are not installed; left out"; fi

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

fuzz-run: fuzz
	@scripts/run-fuzzers.sh

# Each fuzz target for 10 minutes (FUZZ_SECONDS) on every core (libFuzzer's -fork); the figures
# of each run (inputs, coverage) are printed, its log is build/fuzz/fuzz_<target>.log.
fuzz-long: fuzz
	@FUZZ_SECONDS=$${FUZZ_SECONDS:-600} FUZZ_FORK=$${FUZZ_FORK:-$(JOBS)} scripts/run-fuzzers.sh

# Bad input in the window (under Xvfb) and the terminal (a pty with libvterm): random keys, the
# pointer, resizes and closes for a minute each (SOAK_SECONDS) from a seed (SOAK_SEED), which
# `make test` tries for a few seconds. A failure names the seed; the same seed types the same keys.
soak: build
	TROLLDYP_SOAK_SECONDS=$${SOAK_SECONDS:-60} TROLLDYP_SOAK_SEED=$${SOAK_SEED:-1992} \
	  build/default/test_terminal --gtest_filter='TerminalSoak.*' --gtest_brief=1
	TROLLDYP_SOAK_SECONDS=$${SOAK_SECONDS:-60} TROLLDYP_SOAK_SEED=$${SOAK_SEED:-1992} \
	  build/default/test_sdl --gtest_filter='WindowSoak.*' --gtest_brief=1

bench: build
	@for b in build/default/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

# The arithmetic benchmark built for arm64 and run under qemu-user (the NEON kernel's certified
# share of the steps).
bench-cross:
	@JOBS=$(JOBS) scripts/bench-cross.sh

golden: build
	scripts/make-golden.sh

clean:
	rm -rf build

# A packager's build: plain cmake without a preset (warnings are not errors there), Release, in
# build/release; what is installed only (the binary, the icons drawn by the program's code, the
# manual page made from the manual's rows, the compressed changelog).
release: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build build/release -j $(JOBS) --target trolldyp trolldyp_icons trolldyp_docs trolldyp_man

# make install PREFIX=P: P/bin/trolldyp, the man page, the desktop entry, the icons.
install: release
	cmake --install build/release --prefix $(PREFIX)

# The Debian package trolldyp_<version>_<arch>.deb, here: sudo apt install ./trolldyp_*.deb
package: release
	rm -f build/release/package/trolldyp_*.deb
	cd build/release && TROLLDYP_DEBIAN_LAYOUT=1 cpack --config CPackConfig.cmake >/dev/null
	cp build/release/package/trolldyp_*.deb .
	@ls trolldyp_*.deb

# The end-to-end tests of the default build run against the packager's binary.
test-packager: test-default release
	TROLLDYP_TEST_BINARY=$(CURDIR)/build/release/trolldyp build/default/test_e2e --gtest_brief=1

# The package unpacked into a temporary root, its files checked and its binary run.
test-package: package
	scripts/check-package.sh build/release/package/trolldyp_*.deb


# The web page in build/web/ (the program compiled to WebAssembly by Debian's emscripten), and a
# local server for it that prints its address (PORT=8080 by default). Any static web server serves
# the folder; one that sends the cross-origin isolation headers gets the page's threads.
web: deps
	@scripts/build-web.sh

serve-web: web
	@scripts/serve-web.py

# The page in Debian's chromium (driven by playwright-core from npm), and the end-to-end tests'
# key scripts run by the WebAssembly build under Node, both against the native build.
test-web: deps build web
	@scripts/test-web.sh

# Its share in make test: the one-thread program only (one WebAssembly build), the page's tests on
# one thread, a subset of the unit tests under Node and the key scripts but the longest few.
test-web-strong: deps build
	@scripts/build-web.sh --one-thread
	@scripts/test-web.sh --strong

# The default and the deep picture in headless chromium, one thread and all, against the native
# build on this machine.
bench-web: deps build web
	@scripts/test-web.sh --bench
