# make run   builds qoxfmt and starts it in run/ (created with a copy of data/DRIVES.DBF)
# make test  builds everything and runs every test through CTest
# make install  builds the release and installs it under PREFIX (/usr/local)
# make package  builds the release and packs it as a Debian package
.PHONY: deps build run test clean release install package

JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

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

release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

install: release
	cmake --install build/release --prefix $(PREFIX)

package: release
	cd build/release && cpack -G DEB >cpack.log || { cat cpack.log; exit 1; }
	@sed -n 's/^CPack: - package: \(.*\) generated\.$$/\1/p' build/release/cpack.log

clean:
	rm -rf build
