# Pinfall: `make run` plays, `make test` runs the whole test suite.
# Both install what is missing first (scripts/setup) and build; `make package` builds the .deb.
JOBS ?= $(shell nproc)
PRESET ?= default
# Where each preset builds (CMakePresets.json): asan and debug have folders of their own.
BUILD_DIR := $(if $(filter asan,$(PRESET)),build-asan,$(if $(filter debug,$(PRESET)),build-debug,build))

.PHONY: setup build run test test-asan bench package clean format format-check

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

# The Debian package, in the build folder: build/pinfall_<version>-<revision>_<arch>.deb.
# It builds only what the package holds: the game, its manual page and change logs.
package: setup
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS) --target pinfall_package_contents
	cpack --preset $(PRESET)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build build-debug build-asan

# The repository's .clang-format over src/, tests/ and bench/; CI runs the check.
format: setup
	@bash scripts/format

format-check: setup
	@bash scripts/format --check
