# Thin wrapper: `make run` builds and starts the tool, `make test` builds and runs every test.
BUILD ?= build
JOBS ?= 2
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all configure build program run test sanitize fuzz bench quality install uninstall clean

all: build

configure:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

# Only the program: needs no GoogleTest.
program: configure
	cmake --build $(BUILD) -j $(JOBS) --target fragsort

# Everything, tests included.
build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DFRAGSORT_REQUIRE_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)

run: program
	./$(BUILD)/fragsort

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The whole test suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DFRAGSORT_SANITIZE=ON -DFRAGSORT_REQUIRE_TESTS=ON
	cmake --build build-sanitize -j $(JOBS)
	ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

# Bounded coverage-guided fuzz runs of the scanner, the whole file path and the record reader.
fuzz:
	bash fuzz/run

# Whole runs against the straightforward algorithm on large generated structures.
bench: build
	./$(BUILD)/fragsort_bench

# The order figures of every sample file, as listed and as sorted.
quality: program
	bash bench/quality $(BUILD)/fragsort

install: program
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	rm -f $(DESTDIR)$(PREFIX)/bin/fragsort $(DESTDIR)$(PREFIX)/share/man/man1/fragsort.1

clean:
	rm -rf $(BUILD) build-sanitize build-fuzz
