# The front door: `make` builds build/zumora, `make test` runs every test,
# `make run` starts the game, `make bench` measures it.
BUILD    ?= build
# Every build's and package's times: the last commit's, so that the same
# sources give the same bytes at any time.
ifeq ($(origin SOURCE_DATE_EPOCH),undefined)
SOURCE_DATE_EPOCH := $(shell git log -1 --format=%ct 2>/dev/null)
endif
ifneq ($(SOURCE_DATE_EPOCH),)
export SOURCE_DATE_EPOCH
endif
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps configure test run bench clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

# scripts/install-deps brings what the goals asked for need: the Linux
# game's packages, or the Windows or browser game's, and for the tests and
# the benchmark everything.
DEPS_deb      = deb
DEPS_windows  = windows
DEPS_web      = web
DEPS_run-web  = web
DEPS_web-zip  = web
DEPS_test     = tests
DEPS_bench    = tests
DEPS_test-linux = tests
DEPS_test-sanitized = tests
DEPS_test-windows = tests
DEPS_test-web = tests
DEPS ?= $(sort $(foreach goal,$(or $(MAKECMDGOALS),all),$(or $(DEPS_$(goal)),game)))

deps:
	@scripts/install-deps $(DEPS)

# A build folder is configured when it has not been, and again for the tests
# when it was before GoogleTest was there (its tests are off then).
NO_TESTS = tests-need-googletest
unconfigured = [ ! -f $(1)/CMakeCache.txt ] $(if $(filter tests,$(DEPS)),|| [ -f $(1)/$(NO_TESTS) ])

# Configures again when CMAKE_FLAGS differ from the ones the build was made with.
configure: deps
	@if $(call unconfigured,$(BUILD)) || [ "$$(cat $(BUILD)/cmake-flags 2>/dev/null)" != '$(CMAKE_FLAGS)' ]; then \
	    cmake -S . -B $(BUILD) $(CMAKE_FLAGS) && printf '%s\n' '$(CMAKE_FLAGS)' >$(BUILD)/cmake-flags; fi

# Every suite runs even when one before it fails; the run then ends by naming
# each test that failed, or the suite that did not build.
TEST_SUITES = linux:$(BUILD) sanitized:$(SANITIZED) windows:$(WINDOWS_BUILD) web:$(WEB_BUILD)
FAILED_LOG = Testing/Temporary/LastTestsFailed.log

test: deps
	@failed=""; \
	for suite in $(TEST_SUITES); do \
	    rm -f "$${suite#*:}/$(FAILED_LOG)"; \
	    $(MAKE) --no-print-directory test-$${suite%%:*} || failed="$$failed $$suite"; \
	done; \
	[ -z "$$failed" ] && exit 0; \
	echo; echo "make test failed:"; \
	for suite in $$failed; do \
	    dir=$${suite#*:}; \
	    if [ -s "$$dir/$(FAILED_LOG)" ]; then sed "s|^[0-9]*:|    $$dir: |" "$$dir/$(FAILED_LOG)"; \
	    else echo "    $$dir: the $${suite%%:*} build or its test run stopped (see above)"; fi; \
	done; \
	exit 1

.PHONY: test-linux

test-linux: all
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

run: all
	$(BUILD)/zumora

clean:
	rm -rf $(BUILD)

# `make install` puts the game, its menu entry, icons and manual page under
# ~/.local; PREFIX=/usr/local (as root) installs it for everyone. `make
# uninstall` with the same PREFIX removes those files again.
PREFIX ?= $(HOME)/.local

.PHONY: install uninstall deb

install: all
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

uninstall: all
	scripts/uninstall $(BUILD) $(PREFIX)

# `make deb` builds the Debian package, $(BUILD)/zumora_<version>_<arch>.deb.
deb: all
	cd $(BUILD) && cpack -G DEB

# `make test` then builds the tests again with AddressSanitizer and UBSan in
# $(SANITIZED) and runs them there; any finding fails the run. The tests on a
# desktop of their own play whole rounds in real time, and the packaging tests
# build packages: those run in the normal pass only. The screen tests, quick
# on an X server of their own, run in both.
SANITIZED ?= build-asan
SANITIZERS = -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
SANITIZED_LABELS = ^(unit|window|round|screen)$$
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: test-sanitized clean-sanitized

test-sanitized: deps
	@if $(call unconfigured,$(SANITIZED)); then cmake -S . -B $(SANITIZED) -DCMAKE_BUILD_TYPE=Debug \
	    "-DCMAKE_CXX_FLAGS=$(SANITIZERS)" "-DCMAKE_EXE_LINKER_FLAGS=$(SANITIZERS)"; fi
	$(SANITIZER_ENV) cmake --build $(SANITIZED) -j $(JOBS)
	cd $(SANITIZED) && $(SANITIZER_ENV) ctest --output-on-failure --no-tests=error -j $(JOBS) -L '$(SANITIZED_LABELS)'

clean: clean-sanitized

clean-sanitized:
	rm -rf $(SANITIZED)

# `make windows` cross-builds the Windows program into $(WINDOWS_BUILD) with
# Debian's mingw-w64; `make test` runs its tests there under Wine. The phony
# target shares its name with the windows/ folder of the game's windows.
WINDOWS_BUILD ?= build-windows
WINDOWS_FLAGS ?= -DCMAKE_BUILD_TYPE=Release

.PHONY: windows test-windows clean-windows

windows: deps
	@if $(call unconfigured,$(WINDOWS_BUILD)); then cmake -S . -B $(WINDOWS_BUILD) \
	    --toolchain $(CURDIR)/cmake/mingw-w64-x86_64.cmake $(WINDOWS_FLAGS); fi
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

test-windows: windows
	cd $(WINDOWS_BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

clean: clean-windows

clean-windows:
	rm -rf $(WINDOWS_BUILD)

# `make web` builds the game for the browser into $(WEB_BUILD) with Debian's
# emscripten: the page, zumora.js and zumora.wasm, and the font cut to the
# game; `make run-web` serves the web zip's files on this machine only, `make web-zip`
# makes the zip of it for a static host, and `make test` runs its tests
# under Node and in headless Chromium.
WEB_BUILD ?= build-web
WEB_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
WEB_PORT  ?= 8000
# emscripten's tools need Debian's node-acorn, where a node from elsewhere
# does not look by itself.
WEB_ENV = NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}

.PHONY: web run-web web-zip test-web clean-web

web: deps
	@if $(call unconfigured,$(WEB_BUILD)); then $(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) $(WEB_FLAGS); fi
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# What the web zip holds, installed afresh, is all that is served.
run-web: web
	rm -rf $(WEB_BUILD)/site
	cmake --install $(WEB_BUILD) --prefix $(WEB_BUILD)/site >/dev/null
	@echo "The game is at http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server)"
	python3 -m http.server --bind 127.0.0.1 --directory $(WEB_BUILD)/site $(WEB_PORT)

web-zip: web
	cd $(WEB_BUILD) && cpack -G ZIP
	@echo "$(WEB_BUILD)/$$(cd $(WEB_BUILD) && ls -t zumora-*-web.zip | head -n 1)"

test-web: web
	cd $(WEB_BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

clean: clean-web

clean-web:
	rm -rf $(WEB_BUILD)

# `make bench` plays the real game on a virtual desktop of its own, beside
# tiny Qt programs run alongside, then the Windows build under Wine beside
# tiny Win32 programs, then the browser build in headless Chromium beside a
# bare loop and the same story box in the same browser, and prints the
# figures; it fails no build.
bench: all windows web
	MAKEFLAGS=--no-print-directory cmake --build $(BUILD) --target benchmark
	@echo
	scripts/with-desktop scripts/with-wine $(BUILD)/bench/bench_driver --wine $(WINDOWS_BUILD)/zumora.exe \
	    $(WINDOWS_BUILD)/bench/win32/bench_bare_loop.exe $(WINDOWS_BUILD)/bench/win32/bench_same_box.exe
	@echo
	scripts/with-puppeteer $(WEB_BUILD)/npm node bench/web/bench.cjs $(WEB_BUILD)
