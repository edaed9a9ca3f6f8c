# What a newcomer needs:
#   make run         build the game and open it in a window
#   make web         build the game's web page (build/web/site) and serve it on 127.0.0.1:8000
#   make test        build everything with the address and undefined-behaviour sanitizers and run every test,
#                    then the web build's: the pure-logic tests as WebAssembly under Node.js and the
#                    page played in Chromium (make web-test)
# and, now and then:
#   make fuzz        fuzz the grid reader for FUZZ_SECONDS (default 300)
#   make bench       build the benchmarks optimised and run them
#   make bench-idle  the window's CPU time on a still screen, on a virtual display
#   make bench-web   the web page's size, load time and frame time in Chromium
#   make format      rewrite every C++ file in the house style (.clang-format)
#   make package     build the Debian package (build/release/package/wendrip_*.deb)
#   make install     install into PREFIX (default /usr/local)
# Each installs missing Debian packages first (as root) or says which to install.

MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=
FUZZ_SECONDS ?= 300
CLANG_FORMAT ?= $(shell command -v clang-format-14 2>/dev/null || echo clang-format)

PREFIX ?= /usr/local
# Debian's emscripten finds its JavaScript tools through NODE_PATH.
export NODE_PATH := $(if $(NODE_PATH),$(NODE_PATH):,)/usr/share/nodejs
WEB_BUILD := build/web

.PHONY: run test web web-build web-test fuzz bench bench-idle bench-web format package install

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

# The browser build in build/web, optimised with assertions kept: the page's folder (build/web/site)
# with its grid files, written by the machine's own wendrip-gridgen (from the dev build), and the
# tests: the board, rules and generator as WebAssembly (32-bit size_t) under Node.js, and the page
# played by touch in Chromium.
HOST_GRIDGEN := $(CURDIR)/build/dev/tools/gridgen/wendrip-gridgen

web-build:
	@tools/ensure-deps.sh web
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS) --target wendrip-gridgen
	@emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 \
	  -DCMAKE_C_FLAGS_RELEASE=-O2 -DWENDRIP_BUILD_BENCH=OFF -DWENDRIP_HOST_GRIDGEN=$(HOST_GRIDGEN) >/dev/null
	@cmake --build $(WEB_BUILD) -j $(JOBS)

web-test: web-build
	@ctest --test-dir $(WEB_BUILD) -j $(JOBS) --output-on-failure

# The page's size, load time and frame time in Chromium (bench/web_page.mjs).
bench-web: web-build
	@cp bench/web_page.mjs $(WEB_BUILD)/browser-tests/
	@cd $(WEB_BUILD)/browser-tests && node web_page.mjs ../site

# Builds the page's folder and serves it on 127.0.0.1 (WEB_PORT, default 8000) for a try in a browser.
WEB_PORT ?= 8000
web: web-build
	@echo "The game is at http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops the server)"
	@cd $(WEB_BUILD)/site && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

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

package:
	@tools/ensure-deps.sh package
	@cmake --preset release -DWENDRIP_BUILD_TESTS=OFF -DWENDRIP_BUILD_BENCH=OFF >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@cd build/release && cpack -G DEB >/dev/null
	@ls build/release/package/*.deb

install:
	@tools/ensure-deps.sh build
	@cmake --preset release -DWENDRIP_BUILD_TESTS=OFF -DWENDRIP_BUILD_BENCH=OFF >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@cmake --install build/release --prefix $(PREFIX)
