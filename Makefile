# Thin wrapper: `make run` builds fragsort and sorts the worked example, `make test` builds and
# runs every test, `make dialogue` starts the interactive dialogue. Each first installs the
# Debian packages it needs when it may (scripts/packages).
BUILD ?= build
JOBS ?= 2
# ON makes every compiler warning an error (CI: make test WERROR=ON).
WERROR ?= OFF
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all configure build program run dialogue test sanitize fuzz bench quality install uninstall clean \
	program-packages test-packages

all: build

program-packages:
	@bash scripts/packages program

test-packages:
	@bash scripts/packages test

configure: program-packages
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DFRAGSORT_WERROR=$(WERROR)

# Only the program: needs no GoogleTest.
program: configure
	cmake --build $(BUILD) -j $(JOBS) --target fragsort

# Everything, tests included.
build: test-packages
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DFRAGSORT_REQUIRE_TESTS=ON -DFRAGSORT_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

# The worked example sorted in the default format, with its picture, beside the build.
run: program
	@echo
	./$(BUILD)/fragsort -o $(BUILD)/example-sorted.res --svg $(BUILD)/example-sorted.svg doc/example.res

dialogue: program
	./$(BUILD)/fragsort

# Only what the tests run: the program and the test executable (not the benchmark).
test: test-packages
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DFRAGSORT_REQUIRE_TESTS=ON -DFRAGSORT_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS) --target fragsort fragsort_tests
	bash scripts/test $(BUILD) $(JOBS)

# The whole test suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: test-packages
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DFRAGSORT_SANITIZE=ON -DFRAGSORT_REQUIRE_TESTS=ON -DFRAGSORT_WERROR=$(WERROR)
	cmake --build build-sanitize -j $(JOBS) --target fragsort fragsort_tests
	bash scripts/test build-sanitize $(JOBS)

# Bounded coverage-guided fuzz runs of the scanner, the whole file path and the record reader.
fuzz:
	WERROR=$(WERROR) bash fuzz/run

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
