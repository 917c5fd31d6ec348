# `make run` sets up, builds and starts the online race service and the game.
# `make test` sets up, builds and runs every test through CTest.
BUILD      ?= build
ASAN_BUILD ?= build-asan
WEB_BUILD  ?= build-web
JOBS       ?= $(shell nproc)
PORT       ?= 8088
DATA_DIR   ?= $(HOME)/.local/share/durnholt

.PHONY: all setup configure build run test test-sanitize fuzz bench clean format web test-web run-web

all: build

setup:
	@scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-game $(BUILD) $(PORT) $(DATA_DIR)

test: build
	@scripts/run-tests $(BUILD) $(JOBS)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
# Leaks are not checked: fontconfig and SDL keep caches for the life of the process.
test-sanitize: setup
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DDURNHOLT_SANITIZE=ON -DDURNHOLT_BENCH=OFF >/dev/null
	@ASAN_OPTIONS=detect_leaks=0 cmake --build $(ASAN_BUILD) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 scripts/run-tests $(ASAN_BUILD) $(JOBS) nosan

fuzz: setup
	@scripts/run-fuzz

bench: build
	@scripts/setup scripts/packages.txt scripts/bench-packages.txt
	@scripts/run-bench $(BUILD)

# The browser build (emscripten): $(WEB_BUILD)/durnholt.html and the files it loads. The web
# libraries are built once from Debian's sources into ~/.cache/durnholt/web-<versions>.
web: configure
	@JOBS=$(JOBS) scripts/web/build $(BUILD) $(WEB_BUILD)

# The race service serving the browser build to phones on this network.
run-web: web
	@cmake --build $(BUILD) -j $(JOBS) --target durnholt-server >/dev/null
	@scripts/web/run $(BUILD) $(WEB_BUILD) $(PORT) $(DATA_DIR)

# The browser build's logic tests under node and the game in chromium (tests/web).
test-web: configure
	@JOBS=$(JOBS) scripts/web/build $(BUILD) $(WEB_BUILD) --test

format:
	@git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WEB_BUILD)
