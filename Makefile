# Two entry points do all set-up on a fresh Debian 12 machine:
#   make run   - install what is missing, build, start the window
#   make test  - install what is missing, build, run every test
# and, for installing: make package (the .deb in build/), make package-check.
SHELL := /bin/bash
JOBS  ?= $(shell nproc)
# WERROR=1 makes every compiler warning an error (CI builds this way).
WERROR ?= 0
CONFIGURE_FLAGS := -DCMAKE_COMPILE_WARNING_AS_ERROR=$(if $(filter 1,$(WERROR)),ON,OFF)

.PHONY: run test build deps bench asan fuzz-replay clean package package-check

run: build
	@scripts/run-window.sh

test: build
	cd build && ctest --output-on-failure -j$(JOBS)

build: deps
	cmake --preset release $(CONFIGURE_FLAGS) >/dev/null
	cmake --build --preset release -j$(JOBS)

package: build
	cmake --build --preset release --target package

package-check: package
	scripts/check-package.sh

asan: deps
	cmake --preset asan $(CONFIGURE_FLAGS) >/dev/null
	cmake --build --preset asan -j$(JOBS)
	cd build-asan && ctest --output-on-failure -j$(JOBS) -L core

bench: deps
	cmake --preset bench $(CONFIGURE_FLAGS) >/dev/null
	cmake --build --preset bench -j$(JOBS)
	bench/run.sh

deps:
	@scripts/install-deps.sh

clean:
	rm -rf build build-debug build-asan build-bench build-fuzz
