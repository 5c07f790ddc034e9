# Pinfall: `make run` plays, `make test` runs the whole test suite.
# Both install what is missing first (scripts/setup) and build; `make package` builds the .deb.
JOBS ?= $(shell nproc)
PRESET ?= default
# Where each preset builds (CMakePresets.json): default and ci share build/, every other
# preset (debug, asan, tsan) has a folder of its own, build-<preset>/.
BUILD_DIR := $(if $(filter default ci,$(PRESET)),build,build-$(PRESET))

.PHONY: setup build run test test-asan test-tsan tidy bench package clean format format-check

setup:
	@bash scripts/setup

build: setup
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

# The game alone: the test suite and the benchmarks are built by `make test` and `make bench`.
run: setup
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS) --target pinfall
	./$(BUILD_DIR)/pinfall $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

test-asan:
	@$(MAKE) --no-print-directory test PRESET=asan

# The tests that run the worker pool, the audio thread, the ad threads, the start's table check and
# the settings' log copy, under ThreadSanitizer.
test-tsan:
	@$(MAKE) --no-print-directory test PRESET=tsan

# The Debian package, in the build folder: build/pinfall_<version>-<revision>_<arch>.deb.
# It builds only what the package holds: the game, its manual page and change logs.
package: setup
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS) --target pinfall_package_contents
	cpack --preset $(PRESET)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build build-debug build-asan build-tsan

# The repository's .clang-format over src/, tests/ and bench/; CI runs the check.
format: setup
	@bash scripts/format

format-check: setup
	@bash scripts/format --check
