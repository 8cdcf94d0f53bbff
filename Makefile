# The front door: `make` builds build/zumora, `make test` runs every test,
# `make run` starts the game, `make bench` measures it.
BUILD    ?= build
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps configure test run bench clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@scripts/install-deps

configure: deps
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

run: all
	$(BUILD)/zumora

clean:
	rm -rf $(BUILD)

# `make install` puts the game, its menu entry and icons under ~/.local;
# PREFIX=/usr/local (as root) installs it for everyone.
PREFIX ?= $(HOME)/.local

.PHONY: install

install: all
	cmake --install $(BUILD) --prefix $(PREFIX)
