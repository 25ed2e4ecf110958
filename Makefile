# Wraps CMake. `make` builds, `make test` builds and runs the whole suite,
# `make run` starts the installation program on scratch copies of the samples.
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
# CI builds with warnings as errors.
WERROR := $(if $(CI),ON,OFF)
CMAKE_FLAGS ?=

.PHONY: all deps configure build test run bench clean

all: build

deps:
	@tools/bootstrap.sh

configure: deps
	@cmake -S . -B $(BUILD) -DQV_WERROR=$(WERROR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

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
