# Pinfall: `make run` plays, `make test` runs the whole test suite.
# Both install what is missing first (scripts/setup) and build; `make package` builds the .deb.
JOBS ?= $(shell nproc)
PRESET ?= default

.PHONY: setup build run test test-asan bench package clean

setup:
	@bash scripts/setup

build: setup
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	./build/pinfall $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

test-asan:
	@$(MAKE) --no-print-directory test PRESET=asan

# The Debian package, in the build folder: build/pinfall_<version>_<arch>.deb.
package: build
	cpack --preset $(PRESET)

bench: build
	@for b in build/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build build-debug build-asan
