# Two entry points do all set-up on a fresh Debian 12 machine:
#   make run   - install what is missing, build, start the window
#   make test  - install what is missing, build, run every test
# and, for installing: make package (the .deb in build/), make package-check.
# gcftool and the window for Windows (cross-built, tested under Wine): make
# windows, make windows-test, make windows-zip, make windows-installer (the
# setup program) and make windows-installer-check (it, under Wine).
SHELL := /bin/bash
JOBS  ?= $(shell nproc)
# WERROR=1 makes every compiler warning an error (CI builds this way).
WERROR ?= 0
CONFIGURE_FLAGS := -DCMAKE_COMPILE_WARNING_AS_ERROR=$(if $(filter 1,$(WERROR)),ON,OFF)

.PHONY: run test build deps bench asan fuzz-replay clean package package-check windows windows-test windows-zip \
        windows-installer windows-installer-check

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
	cd build-asan && ctest --output-on-failure -j$(JOBS) -LE '^app$$'

bench: deps
	cmake --preset bench $(CONFIGURE_FLAGS) >/dev/null
	cmake --build --preset bench -j$(JOBS)
	bench/run.sh

deps:
	@scripts/install-deps.sh

# build-windows/bin/gcftool.exe and zorm-skin-manager.exe, static, with the
# Windows tests.
windows:
	@scripts/install-windows-deps.sh
	cmake --preset windows $(CONFIGURE_FLAGS) >/dev/null
	cmake --build --preset windows -j$(JOBS)

# Every test of the Windows build under Wine, on a virtual X display (the
# window's tests show windows), then the Windows gcftool against the Linux
# one on the sample skin and a damaged one.
# Every Wine process of the run shares one display: a Wine session started
# without one (a lingering wineserver) would leave the windows no driver.
# The Wine prefix is made once, before tests start Wine in parallel, and the
# session has ended before the display goes.
windows-test: windows build
	xvfb-run -a bash -c 'scripts/wine-run.sh build-windows/bin/gcftool.exe --version >/dev/null \
	  && (cd build-windows && ctest --output-on-failure -j$(JOBS)); status=$$?; \
	  WINEPREFIX=$$PWD/build-windows/wine /usr/lib/wine/wineserver -w; exit $$status'
	scripts/compare-windows.sh

windows-zip: windows
	cmake --build --preset windows --target windows-zip

# build-windows/zorm-skin-manager-<version>-windows-x64-setup.exe (NSIS).
windows-installer: windows
	cmake --build --preset windows --target windows-installer

# The setup program under Wine in a fresh prefix: install, a skin opened
# through its file type, upgrade, uninstall (docs/windows.md).
windows-installer-check: windows-installer
	scripts/check-windows-installer.sh

clean:
	rm -rf build build-debug build-asan build-bench build-fuzz build-windows
