# Entry points: `make run` builds and starts Vellumpad under Wine; `make test` builds everything
# and runs every test. Both install what is missing (Debian packages) first.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
# Warnings in our own code fail the builds this Makefile configures (WERROR=OFF to look past them).
WERROR ?= ON
PACKAGES := cmake make g++ libgtest-dev libgmock-dev googletest g++-mingw-w64-x86-64 \
            g++-mingw-w64-i686 mingw-w64-tools wine wine64 xvfb xauth x11-apps imagemagick \
            clang libclang-rt-14-dev ccache \
            libz-mingw-w64-dev zlib1g-dev libboost1.81-dev nsis p7zip-full zip unzip netcat-openbsd \
            libwine-dev python3

# ccache keys on paths relative to the tree, so every work tree of the repo shares one cache.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: all deps native x64 x86 dist test run check-native check-wine bench fuzz clean

all: native x64 x86

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	    echo "Installing: $$missing"; \
	    SUDO=$$([ "$$(id -u)" = 0 ] || echo sudo); \
	    $$SUDO apt-get update -qq && \
	    DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq --no-install-recommends $$missing; \
	fi

build/native/CMakeCache.txt:
	cmake -S . -B build/native -DCMAKE_BUILD_TYPE=Debug -DVP_WERROR=$(WERROR)
build/x64/CMakeCache.txt:
	cmake -S . -B build/x64 -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DVP_WERROR=$(WERROR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake
build/x86/CMakeCache.txt:
	cmake -S . -B build/x86 -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DVP_WERROR=$(WERROR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake

native: deps build/native/CMakeCache.txt
	cmake --build build/native -j $(JOBS)
x64: deps build/x64/CMakeCache.txt
	cmake --build build/x64 -j $(JOBS)
x86: deps build/x86/CMakeCache.txt
	cmake --build build/x86 -j $(JOBS)

check-native: native
	cd build/native && ctest --output-on-failure -j $(JOBS)
check-wine: x64
	scripts/wine-session bash -c 'cd build/x64 && ctest --output-on-failure --repeat after-timeout:2 -j $(JOBS)'

# Everything: native tests (ASan+UBSan), then the x64 build's tests under Wine; the 32-bit
# build is compiled to prove it builds (this kernel cannot run 32-bit code). A Wine test that
# times out is run once more: under load a Wine process can hang before its first line, which
# is Wine's, not the test's; a test that really hangs times out twice and still fails.
# scripts/check-wiring-floor first: names and mechanisms cleaned out of the tree stay out.
test: all dist
	@scripts/check-wiring-floor
	@scripts/home-unchanged snapshot build/home-before.txt
	@cd build/native && ctest --output-on-failure -j $(JOBS)
	@scripts/wine-session bash -c 'cd build/x64 && ctest --output-on-failure --repeat after-timeout:2 -j $(JOBS)'
	@scripts/wine-session scripts/test-dist
	@scripts/home-unchanged check build/home-before.txt

# Installers (NSIS) and portable zips of both architectures in build/dist/.
dist: x64 x86
	@scripts/make-dist

run: x64
	@scripts/run-vellumpad

bench: x64
	scripts/wine-session scripts/run-benchmarks

clean:
	rm -rf build

# libFuzzer builds of tests/fuzz/*_fuzz.cpp with clang; each runs FUZZ_SECONDS from its corpus.
FUZZ_SECONDS ?= 60
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build/fuzz -DVP_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build/fuzz -j $(JOBS)
	@for f in build/fuzz/bin/*_fuzz; do [ -x "$$f" ] || continue; n=$$(basename $$f); \
	    mkdir -p build/fuzz/corpus/$$n; \
	    echo "== $$n"; $$f -max_total_time=$(FUZZ_SECONDS) build/fuzz/corpus/$$n $$([ -d tests/fuzz/corpus/$$n ] && echo tests/fuzz/corpus/$$n) || exit 1; done
