# TROLLDYP: the two everyday commands are `make run` and `make test`.
# Both install the missing Debian packages first (scripts/install-deps.sh), then configure and build.

JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: all deps build run test test-default test-asan test-tsan fuzz fuzz-run bench golden clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)

run: build
	build/default/trolldyp $(ARGS)

# The whole suite twice (a normal build and one under AddressSanitizer + UndefinedBehaviorSanitizer),
# the row engine's tests under ThreadSanitizer, and a bounded run of each fuzz target.
test: deps test-default test-asan test-tsan fuzz-run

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

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

fuzz-run: fuzz
	@scripts/run-fuzzers.sh

bench: build
	@for b in build/default/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

golden: build
	scripts/make-golden.sh

clean:
	rm -rf build
