# The two commands of the README: `make run` and `make test`.
BUILD_DIR := build
RUN_DIR   := run
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test build app deps configure bench fuzz clean format section-map

deps:
	@./tools/install-deps

# Warnings are errors here, for `make run` as for `make test` and CI, so that
# the build a newcomer makes is the one CI checks. The stamp sees to it that a
# build tree made before a change of these options takes them up.
$(BUILD_DIR)/.configured: Makefile | deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDA_WERROR=ON >/dev/null
	@touch $@

configure: deps $(BUILD_DIR)/.configured

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The program alone: starting it does not wait for the tests to build.
app: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target quenda

# The working folder of the program is ./run, seeded with the files that ship
# beside it; files the operator already has there are never overwritten.
run: app
	@mkdir -p $(RUN_DIR)
	@cp -rn data/seed/. $(RUN_DIR)/ 2>/dev/null || true
	@cd $(RUN_DIR) && ../$(BUILD_DIR)/quenda

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@./tools/install-deps bench
	@for b in $(BUILD_DIR)/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; done

# libFuzzer targets under clang with ASan and UBSan, built in build-fuzz/
# (not part of `make test`); run one with e.g.
# build-fuzz/fuzz_seqfile -max_total_time=60
FUZZ_DIR := build-fuzz
fuzz:
	@./tools/install-deps fuzz
	@cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_COMPILER=clang++ -DQUENDA_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_DIR)

# Draws the section map picture again from the map's fill seeds.
section-map: build
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/section_map_generator src/reports/section_map.png
