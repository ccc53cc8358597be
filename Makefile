# make run   builds qoxfmt and starts it in run/ (created with a copy of data/DRIVES.DBF)
# make test  builds everything and runs every test through CTest, then the unit
#            tests once more under AddressSanitizer and UBSan (preset asan)
# make bench builds the release and prints the benchmarks with their ratios
# make fuzz  builds the libFuzzer targets (preset fuzz) and runs each for FUZZ_SECONDS
# make install  builds the release and installs it under PREFIX (/usr/local)
# make package  builds the release and packs it as a Debian package
.PHONY: deps build run test clean release install package bench fuzz

JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 60
FUZZERS := fuzz_drive_table fuzz_disk_image

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)

run: build
	@mkdir -p run
	@[ -f run/DRIVES.DBF ] || cp data/DRIVES.DBF run/DRIVES.DBF
	cd run && ../build/dev/src/qoxfmt

test: build
	ctest --preset dev -j $(JOBS)
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

install: release
	cmake --install build/release --prefix $(PREFIX)

package: release
	cd build/release && cpack -G DEB >cpack.log || { cat cpack.log; exit 1; }
	@sed -n 's/^CPack: - package: \(.*\) generated\.$$/\1/p' build/release/cpack.log

bench: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target qoxfmt_bench
	build/release/bench/qoxfmt_bench --benchmark_out=build/release/bench.json \
	    --benchmark_out_format=json
	/usr/bin/python3 bench/ratio_table.py build/release/bench.json

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target $(FUZZERS)
	@set -e; for f in $(FUZZERS); do \
	  mkdir -p build/fuzz/corpus/$$f build/fuzz/crashes/$$f; \
	  echo "== $$f ($(FUZZ_SECONDS) s)"; \
	  build/fuzz/fuzz/$$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=build/fuzz/crashes/$$f/ build/fuzz/corpus/$$f fuzz/seeds/$$f \
	    tests/faults/fuzz_inputs/$$f \
	    2>build/fuzz/$$f.log || { tail -40 build/fuzz/$$f.log; exit 1; }; \
	  grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|Done)' build/fuzz/$$f.log || true; \
	done

clean:
	rm -rf build
