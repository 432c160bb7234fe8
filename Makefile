# The two commands: `make play` and `make test`. Both install what is
# missing first (see scripts/setup.sh): `make play` only what building and
# playing need, `make test` the rest.
#
# Each kind of build is a preset of CMakePresets.json with a folder of its
# own: play (build-play), test (build), sanitize (build-sanitize), release
# (build-release), web (build-web), fuzz (build-fuzz); `cmake --preset NAME`
# and `cmake --build --preset NAME` are the same builds by hand.
BUILD = build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# BUILD_NICE="nice -n 10" compiles below the normal priority, the tests
# still running at it (CI, with other stages beside).
BUILD_NICE ?=

# The build says what it compiles and links, no more; V=1 shows every
# command and the folders the build's own makes go through.
ifeq ($(V),1)
CMAKE_BUILD_FLAGS = --verbose
else
MAKEFLAGS += --no-print-directory
CMAKE_BUILD_FLAGS =
endif

.PHONY: play test build setup sanitize release tidy format deb autopkgtest web clean

setup:
	@scripts/setup.sh test

# WEB_SITE=build-web/site: the browser test takes the page make web built
# in place of building one of its own (without it, the build makes its own).
build: setup
	$(BUILD_NICE) cmake --preset test -DZEL_WEB_SITE=$(if $(WEB_SITE),$(abspath $(WEB_SITE)))
	$(BUILD_NICE) cmake --build --preset test -j $(JOBS) $(CMAKE_BUILD_FLAGS)

# The two programs and the console host only, no tests or benchmarks.
play:
	@scripts/play.sh check
	@scripts/setup.sh play
	$(BUILD_NICE) cmake --preset play
	$(BUILD_NICE) cmake --build --preset play -j $(JOBS) $(CMAKE_BUILD_FLAGS)
	@scripts/play.sh build-play/bin

test: build
	ctest --preset test -j $(JOBS)

# The same tests under the address and undefined-behaviour sanitizers.
# TEST_JOBS: how many tests at once (JOBS unless set).
sanitize: setup
	$(BUILD_NICE) cmake --preset sanitize
	$(BUILD_NICE) cmake --build --preset sanitize -j $(JOBS) $(CMAKE_BUILD_FLAGS)
	ctest --preset sanitize -j $(or $(TEST_JOBS),$(JOBS))

# The Release build (-O3), warnings as errors, and its unit tests.
release: setup
	$(BUILD_NICE) cmake --preset release
	$(BUILD_NICE) cmake --build --preset release -j $(JOBS) $(CMAKE_BUILD_FLAGS)
	ctest --preset release -j $(JOBS)

# The C++ sources in their one style (.clang-format), in place.
format: setup
	scripts/format.sh

# Static checks: clang-tidy 14 with the checks of .clang-tidy.
tidy: build
	scripts/tidy.sh $(BUILD)

# The Debian package, built by dpkg-buildpackage from debian/ in a copy of
# the tree under $(BUILD)/deb, and checked with lintian.
deb:
	@scripts/setup.sh deb
	JOBS=$(JOBS) scripts/deb.sh $(BUILD)/deb

# The package's own tests (debian/tests) on the package make deb built,
# installed on this machine for them (autopkgtest's null runner, as root)
# and removed again unless it was installed before; it says so first, and
# waits for another package manager's lock.
autopkgtest:
	@scripts/setup.sh deb
	@scripts/autopkgtest.sh $(BUILD)/deb

# The game as a web page: static files (HTML, JavaScript, WebAssembly) in
# build-web/site, built with emscripten; the glyph table comes from a tool of
# the play build. Serve with: python3 -m http.server --bind 127.0.0.1 -d build-web/site
WEB_ENV = NODE_PATH=/usr/share/nodejs
web:
	@scripts/setup.sh web
	$(BUILD_NICE) cmake --preset play
	$(BUILD_NICE) cmake --build --preset play --target zel_glyph_table -j $(JOBS)
	$(WEB_ENV) emcmake cmake --preset web
	$(WEB_ENV) cmake --build --preset web -j $(JOBS) $(CMAKE_BUILD_FLAGS)

clean:
	rm -rf build build-play build-sanitize build-release build-web build-fuzz
