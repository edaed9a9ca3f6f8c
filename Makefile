# The two commands a newcomer needs:
#   make run    build the game and open it in a window
#   make test   build everything and run every test
# Both install missing Debian packages first (as root) or say which to install.
#   make bench       the benchmarks
#   make bench-idle  the window's CPU time on a still screen, on a virtual display

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

.PHONY: run test build-release build-dev bench bench-idle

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

bench:
	@tools/ensure-deps.sh bench
	@cmake --preset release -DWENDRIP_BUILD_TESTS=OFF -DWENDRIP_BUILD_BENCH=ON >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@for b in build/release/bench/bench_*; do $$b; done

bench-idle:
	@tools/ensure-deps.sh bench
	@cmake --preset release -DWENDRIP_BUILD_TESTS=OFF >/dev/null
	@cmake --build --preset release -j $(JOBS) --target wendrip
	@bench/window_idle.sh build/release/src/app/wendrip
