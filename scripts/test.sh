#!/usr/bin/env bash
# Builds Sonvel and runs every test: the unit, widget, pixel and end-to-end tests, the
# address + undefined-behaviour sanitizer build, the thread sanitizer build of the engine, and
# a bounded fuzzing run of each file reader. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)

bash scripts/setup.sh

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

step() { printf '\n=== %s ===\n' "$*"; }

step "build (warnings are errors)"
cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONVEL_WERROR=ON \
  -DSONVEL_BUILD_BENCH=ON >/dev/null
cmake --build build/ci -j "$jobs"

step "address + undefined-behaviour sanitizer build of the core"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSONVEL_BUILD_GUI=OFF \
  -DSONVEL_SANITIZE=address,undefined >/dev/null
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan -j "$jobs" --output-on-failure --timeout 600

step "thread sanitizer build of the engine"
if ls tests/midiio/*.cpp >/dev/null 2>&1; then
  cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSONVEL_BUILD_GUI=OFF \
    -DSONVEL_SANITIZE=thread >/dev/null
  cmake --build build/tsan -j "$jobs" --target test_midiio
  TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/tsan -L midiio --output-on-failure --timeout 600
fi

step "fuzzing the file readers"
if [ -f fuzz/CMakeLists.txt ]; then
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSONVEL_BUILD_GUI=OFF \
    -DSONVEL_BUILD_TESTS=OFF -DSONVEL_BUILD_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
  cmake --build build/fuzz -j "$jobs"
  bash fuzz/run.sh build/fuzz "${SONVEL_FUZZ_SECONDS:-60}"
fi

step "all tests of the main build"
ctest --test-dir build/ci -j "$jobs" --output-on-failure --timeout 900
