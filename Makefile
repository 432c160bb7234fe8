# The two commands: `make play` and `make test`. Both install what is
# missing first (see scripts/setup.sh): `make play` only what building and
# playing need, `make test` the rest.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test build setup sanitize tidy deb clean

setup:
	@scripts/setup.sh test

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEL_TESTS=ON -DZEL_BENCH=ON -DZEL_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)

# The two programs and the console host only, no tests or benchmarks.
play:
	@scripts/setup.sh play
	cmake -S . -B $(BUILD) -DZEL_TESTS=OFF -DZEL_BENCH=OFF
	cmake --build $(BUILD) -j $(JOBS) --target zel_programs
	@scripts/play.sh $(BUILD)/bin

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The same tests under the address and undefined-behaviour sanitizers.
sanitize: setup
	cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug -DZEL_SANITIZE=ON -DZEL_BENCH=OFF -DZEL_WERROR=ON
	cmake --build $(BUILD)-asan -j $(JOBS)
	ctest --test-dir $(BUILD)-asan --output-on-failure -j $(JOBS)

# Static checks: clang-tidy 14 with the checks of .clang-tidy.
tidy: build
	scripts/tidy.sh $(BUILD)

# The Debian package, built by dpkg-buildpackage from debian/ in a copy of
# the tree under $(BUILD)/deb, and checked with lintian.
deb:
	@scripts/setup.sh deb
	JOBS=$(JOBS) scripts/deb.sh $(BUILD)/deb

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-fuzz
