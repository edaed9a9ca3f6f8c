# What a newcomer needs:
#   make run         build the game and open it in a window
#   make test        build everything with the address and undefined-behaviour sanitizers and run every test,
#                    then the pure-logic tests again as WebAssembly under Node.js (make web-test)
# and, now and then:
#   make fuzz        fuzz the grid reader for FUZZ_SECONDS (default 300)
#   make bench       build the benchmarks optimised and run them
#   make bench-idle  the window's CPU time on a still screen, on a virtual display
#   make format      rewrite every C++ file in the house style (.clang-format)
# Each installs missing Debian packages first (as root) or says which to install.

MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=
FUZZ_SECONDS ?= 300
CLANG_FORMAT ?= $(shell command -v clang-format-14 2>/dev/null || echo clang-format)

# Debian's emscripten finds its JavaScript tools through NODE_PATH.
export NODE_PATH := $(if $(NODE_PATH),$(NODE_PATH):,)/usr/share/nodejs
WEB_BUILD := build/web

.PHONY: run test web-test fuzz bench bench-idle format

run:
	@tools/ensure-deps.sh build
	@cmake --preset release -DWENDRIP_BUILD_TESTS=OFF -DWENDRIP_BUILD_BENCH=OFF >/dev/null
	@cmake --build --preset release -j $(JOBS) --target wendrip
	@build/release/src/app/wendrip $(ARGS)

test:
	@tools/ensure-deps.sh test
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)
	@ctest --preset dev -j $(JOBS)
	@$(MAKE) web-test

# The WebAssembly build (32-bit size_t) of the board, rules and generator, its tests under Node.js.
# Optimised, with assertions kept.
web-test:
	@tools/ensure-deps.sh web
	@emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 \
	  -DCMAKE_C_FLAGS_RELEASE=-O2 -DWENDRIP_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(WEB_BUILD) -j $(JOBS)
	@ctest --test-dir $(WEB_BUILD) -j $(JOBS) --output-on-failure

fuzz:
	@tools/ensure-deps.sh test
	@cmake --preset dev -DWENDRIP_FUZZ_SECONDS=$(FUZZ_SECONDS) >/dev/null
	@cmake --build --preset dev --target fuzz

bench:
	@tools/ensure-deps.sh bench
	@cmake --preset release -DWENDRIP_BUILD_TESTS=OFF -DWENDRIP_BUILD_BENCH=ON >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@for b in build/release/bench/bench_*; do $$b || exit 1; done

bench-idle:
	@tools/ensure-deps.sh bench
	@cmake --preset release -DWENDRIP_BUILD_TESTS=OFF >/dev/null
	@cmake --build --preset release -j $(JOBS) --target wendrip
	@bench/window_idle.sh build/release/src/app/wendrip

format:
	@tools/ensure-deps.sh format
	@git ls-files -z '*.cpp' '*.h' | xargs -0 $(CLANG_FORMAT) -i --style=file
