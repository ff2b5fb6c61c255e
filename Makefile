# Everything starts here: `make run` opens the editor on the bundled data, `make test` runs
# every test. Each target installs missing packages first, then configures and builds.
BUILD      ?= build
ASAN_BUILD ?= build-asan
CLANG_BUILD ?= build-clang
FUZZ_BUILD ?= build-fuzz
WINDOWS_BUILD ?= build-windows
FUZZ_SECONDS ?= 60
FUZZ_JOBS  ?= 1
CMAKE_FLAGS ?= -DKIT_WERROR=ON
JOBS       ?= $(shell nproc)
# The longest a test may run before it counts as hung (a test that sets its own limit keeps it).
TEST_TIMEOUT ?= 900
PREFIX     ?= /usr/local

.PHONY: all deps build run test bench asan clang fuzz format clean install \
        windows-deps windows windows-package windows-test

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD) && ./bin/plateshop

# The programs into PREFIX/bin and their data into PREFIX/share/matchgrid-kit; they find it from
# any folder they are started in.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

test: build
	ctest --test-dir $(BUILD) --output-on-failure --timeout $(TEST_TIMEOUT) -j $(JOBS)

bench: build
	scripts/run-benchmarks $(BUILD)

$(ASAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKIT_SANITIZE=ON -DKIT_BENCH=OFF $(CMAKE_FLAGS)

asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure --timeout $(TEST_TIMEOUT) -j $(JOBS)

# The same build and tests with clang, whose warnings differ from g++'s.
$(CLANG_BUILD)/build.ninja: | deps
	cmake -S . -B $(CLANG_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ $(CMAKE_FLAGS)

clang: deps $(CLANG_BUILD)/build.ninja
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	ctest --test-dir $(CLANG_BUILD) --output-on-failure --timeout $(TEST_TIMEOUT) -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS, FUZZ_JOBS at a time, in a clang build of its own.
$(FUZZ_BUILD)/build.ninja: | deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DKIT_FUZZ=ON -DKIT_TESTS=OFF -DKIT_BENCH=OFF $(CMAKE_FLAGS)

fuzz: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	scripts/run-fuzz $(FUZZ_BUILD) --seconds $(FUZZ_SECONDS) --jobs $(FUZZ_JOBS)

# The four programs as Windows programs, cross-built with mingw-w64 into WINDOWS_BUILD/bin, with
# the data that the host build makes; tested under Wine.
windows-deps:
	@WITH_WINDOWS=1 scripts/install-deps
	@scripts/windows-sources $(WINDOWS_BUILD)/sources

$(WINDOWS_BUILD)/build.ninja: | windows-deps
	cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
	  -DKIT_HOST_BUILD=$(CURDIR)/$(BUILD) -DKIT_BENCH=OFF $(CMAKE_FLAGS)

windows: build windows-deps $(WINDOWS_BUILD)/build.ninja
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

windows-package: windows
	cmake --build $(WINDOWS_BUILD) --target windows_package
	@echo "Package: $(WINDOWS_BUILD)/matchgrid-kit-windows.zip"

windows-test: windows
	scripts/run-windows-tests $(WINDOWS_BUILD) $(BUILD)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD) $(FUZZ_BUILD) $(WINDOWS_BUILD)
