# Drives CMake. `make run` builds the program alone and runs the example job (`make
# run-restrained` and `make run-annealing` the other examples); `make test` builds and runs the
# whole test suite, then the unit tests once more under AddressSanitizer and UBSan (the
# benchmarks are built by `make bench`, not by `make test`).
JOBS ?= $(shell nproc)
BUILD ?= build
SANBUILD ?= build-asan
CLANGBUILD ?= build-clang
CLANGXX ?= clang++

.PHONY: all deps build program run run-restrained run-annealing test unit sanitize clang bench clean data

all: build

deps:
	@bash tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# The program alone, without the test suite and the benchmarks.
program: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target zephalix

run: program
	bash examples/run-example.sh $(BUILD)/zephalix

run-restrained: program
	bash examples/run-example.sh $(BUILD)/zephalix restrained

run-annealing: program
	bash examples/run-example.sh $(BUILD)/zephalix annealing

# The program and the test binary, then every test.
unit: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target zephalix zephalix_tests
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

sanitize: deps
	cmake -S . -B $(SANBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEPHALIX_SANITIZE=ON -DZEPHALIX_BENCH=OFF >/dev/null
	cmake --build $(SANBUILD) -j $(JOBS)
	cd $(SANBUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

test: unit sanitize

# The program built with Clang in $(CLANGBUILD) (a warning stops it, as with GCC).
clang: deps
	cmake -S . -B $(CLANGBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=$(CLANGXX) -DZEPHALIX_BENCH=OFF >/dev/null
	cmake --build $(CLANGBUILD) -j $(JOBS) --target zephalix

# Regenerates the model data files of dat/ from the Debian force-field packages.
data:
	@bash tools/install-data-deps.sh
	/usr/bin/python3 tools/gen_model_data.py
	/usr/bin/python3 tools/gen_ffparam.py
	/usr/bin/python3 tools/gen_water_box.py
	/usr/bin/python3 tools/gen_solvgs_data.py

bench: build
	@for b in $(BUILD)/bench_*; do [ -x "$$b" ] && "$$b"; done; true

clean:
	rm -rf $(BUILD) $(SANBUILD) $(CLANGBUILD)
