# The two commands: `make play` and `make test`. Both install what is
# missing first (see scripts/setup.sh): `make play` only what building and
# playing need, `make test` the rest.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# The build says what it compiles and links, no more; V=1 shows every
# command and the folders the build's own makes go through.
ifeq ($(V),1)
CMAKE_BUILD_FLAGS = --verbose
else
MAKEFLAGS += --no-print-directory
CMAKE_BUILD_FLAGS =
endif

.PHONY: play test build setup sanitize tidy format deb autopkgtest web clean

setup:
	@scripts/setup.sh test

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEL_TESTS=ON -DZEL_BENCH=ON -DZEL_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS) $(CMAKE_BUILD_FLAGS)

# The two programs and the console host only, no tests or benchmarks.
play:
	@scripts/play.sh check
	@scripts/setup.sh play
	cmake -S . -B $(BUILD) -DZEL_TESTS=OFF -DZEL_BENCH=OFF
	cmake --build $(BUILD) -j $(JOBS) $(CMAKE_BUILD_FLAGS) --target zel_programs
	@scripts/play.sh $(BUILD)/bin

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The same tests under the address and undefined-behaviour sanitizers.
sanitize: setup
	cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug -DZEL_SANITIZE=ON -DZEL_BENCH=OFF -DZEL_WERROR=ON
	cmake --build $(BUILD)-asan -j $(JOBS) $(CMAKE_BUILD_FLAGS)
	ctest --test-dir $(BUILD)-asan --output-on-failure -j $(JOBS)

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
# and removed again unless it was installed before.
autopkgtest:
	@scripts/setup.sh deb
	@before=$$(dpkg-query -W -f='$${Status}' zelplay 2>/dev/null || true); \
	  autopkgtest $(BUILD)/deb/zelplay_*.changes -- null; status=$$?; \
	  case "$$before" in *"ok installed"*) ;; *) apt-get remove -y zelplay >/dev/null 2>&1 || true ;; esac; \
	  exit $$status

# The game as a web page: static files (HTML, JavaScript, WebAssembly) in
# build-web/site, built with emscripten; the glyph table comes from a tool of
# the native build. Serve with: python3 -m http.server --bind 127.0.0.1 -d build-web/site
WEB_ENV = NODE_PATH=/usr/share/nodejs
web:
	@scripts/setup.sh web
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) --target zel_glyph_table -j $(JOBS)
	$(WEB_ENV) emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
	  -DZEL_GLYPH_TOOL=$(abspath $(BUILD))/tools/zel_glyph_table
	$(WEB_ENV) cmake --build build-web -j $(JOBS) $(CMAKE_BUILD_FLAGS)

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-fuzz build-web
