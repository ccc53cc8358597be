# make run   builds qoxfmt and starts it in run/ (created with a copy of data/DRIVES.DBF)
# make test  builds everything and runs every test through CTest
.PHONY: deps build run test clean

JOBS ?= $(shell nproc)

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

clean:
	rm -rf build
