# Wraps CMake. `make` builds, `make test` builds and runs the whole suite twice (plain,
# then under the sanitizers), `make run` starts the installation program on scratch
# copies of the samples, `make fuzz` runs every fuzz target for FUZZ_SECONDS, and
# `make install PREFIX=/some/where` installs the programs and their manual pages, and
# `make deb` makes a Debian package of them.
BUILD ?= build
# The inner makes of CMake are quiet about the folders they enter.
MAKEFLAGS += --no-print-directory
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
# CI builds with warnings as errors.
WERROR := $(if $(CI),ON,OFF)
CMAKE_FLAGS ?=

.PHONY: all deps configure build test test-plain test-asan fuzz install uninstall deb run bench clean

all: build

deps:
	@tools/bootstrap.sh

configure: deps
	@cmake -S . -B $(BUILD) -DQV_WERROR=$(WERROR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: test-plain test-asan

test-plain: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS); status=$$?; tools/skipped.sh $(BUILD); exit $$status

# The same suite built with AddressSanitizer and UndefinedBehaviorSanitizer in a build
# folder of its own; any sanitizer report ends its test with a failure. It is built by
# clang++ (g++ when there is none), so that a run of make test compiles everything with
# both compilers and their warnings.
ASAN_BUILD ?= build-asan
ASAN_CXX ?= $(shell command -v clang++ >/dev/null 2>&1 && echo clang++ || echo g++)
test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_CXX_COMPILER=$(ASAN_CXX) -DQV_WERROR=$(WERROR) -DQV_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS); \
	  status=$$?; tools/skipped.sh $(ASAN_BUILD); exit $$status

# libFuzzer targets (clang++), each run for FUZZ_SECONDS; new inputs and findings stay
# in the fuzz build folder. Not part of `make test`.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DQV_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run.sh $(FUZZ_BUILD)

# The three programs into PREFIX/bin, their manual pages into PREFIX/share/man/man1,
# below DESTDIR when that is set.
PREFIX ?= /usr/local
install: build
	@tools/install.sh $(BUILD) $(PREFIX)

# Removes exactly what `make install` put there (its manifest, with DESTDIR).
uninstall:
	@tools/uninstall.sh $(BUILD)

# The Debian package of the programs, their manual pages and documentation, made by
# CPack: $(BUILD)/qvtools_<version>_<arch>.deb, to install with apt install ./$(BUILD)/qvtools_*.deb.
deb: build
	@cd $(BUILD) && cpack -G DEB

# The samples are copied into a scratch folder, so a session never changes them.
RUN_DIR := $(BUILD)/run
run: build
	@rm -rf $(RUN_DIR) && mkdir -p $(RUN_DIR)
	@cp examples/qv.cfg examples/qv.fon $(RUN_DIR)/
	@cd $(RUN_DIR) && env -u QVCFG ../bin/qvinstall; echo "qvinstall ended with status $$?; files in $(RUN_DIR)"

# Every bench/*.sh builds what it needs and prints its own figures; not part of `make test`.
bench: configure
	@for script in bench/*.sh; do BUILD=$(BUILD) bash "$$script" || exit 1; done

clean:
	rm -rf $(BUILD)
