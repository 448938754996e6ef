#!/usr/bin/env bash
# Builds Sonvel and runs every check: the source format, the unit, widget, pixel and end-to-end
# tests, each benchmark once on a small input, clang-tidy, the address + undefined-behaviour
# sanitizer build of everything (offscreen and under Xvfb), the thread sanitizer build of the
# engine and the real-port path, and a bounded fuzzing run of each file reader. Installs what it
# needs first.
#
#   bash scripts/test.sh            every stage, in the order below
#   bash scripts/test.sh STAGE...   only these: format build tests bench tidy asan tsan fuzz
#
# Nothing is passed over: a stage whose inputs are missing fails, a test that skips itself
# fails, and a run of ctest that finds no tests fails.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
all_stages=(format build tests bench tidy asan tsan fuzz)

bash scripts/setup.sh

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# A display number of its own from a random start: two runs of -a from the same start can both
# take the first free number, and one program then finds no display. -noreset: the server would
# otherwise reset whenever its last client leaves, and a program started at that moment (the
# window benchmark starts and stops the program six times) cannot connect and aborts.
xvfb=(xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x800x24 -noreset")
sanitizers=$root/tests/sanitizers

# --- stage bookkeeping: each stage's time is printed at the end, also when one fails ----------
stage_names=()
stage_seconds=()
stage_start=
begin_stage() {
  end_stage
  stage_names+=("$1")
  stage_start=$SECONDS
  printf '\n=== %s ===\n' "$1"
}
end_stage() {
  if [ -n "$stage_start" ]; then
    stage_seconds+=($((SECONDS - stage_start)))
    stage_start=
  fi
}
report_times() {
  local status=$?
  end_stage
  printf '\n=== stage times ===\n'
  local i
  for i in "${!stage_seconds[@]}"; do
    printf '%-8s %4d s\n' "${stage_names[$i]}" "${stage_seconds[$i]}"
  done
  printf '%-8s %4d s\n' total "$SECONDS"
  if [ "$status" -ne 0 ]; then
    printf 'FAILED in stage %s\n' "${stage_names[-1]:-setup}"
  fi
  return "$status"
}
trap report_times EXIT

fail() {
  echo "error: $*" >&2
  exit 1
}

# ctest over one build tree, through the command in the array `launcher` when it is set; every
# test it selects must run and pass. A test that skipped itself or was disabled is listed and
# fails the stage.
launcher=()
run_ctest() {
  local dir=$1 name=$2
  shift 2
  local junit=$root/$dir/junit-$name.xml
  rm -f "$junit"
  local status=0
  "${launcher[@]}" ctest --test-dir "$dir" --no-tests=error --output-on-failure \
    --output-junit "$junit" "$@" || status=$?
  [ -f "$junit" ] || fail "ctest wrote no report for $dir ($name)"
  python3 scripts/no-skipped-tests.py "$junit" || status=1
  return "$status"
}

configure() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@" >/dev/null
}

build_ci() {
  configure build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONVEL_WERROR=ON -DSONVEL_BUILD_BENCH=ON
  cmake --build build/ci -j "$jobs"
}

# --- stages ------------------------------------------------------------------------------------

stage_format() {
  mapfile -t sources < <(find src tests bench fuzz -path fuzz/corpus-run -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)
  [ ${#sources[@]} -gt 0 ] || fail "no sources found to check"
  echo "${#sources[@]} files"
  clang-format-14 --dry-run --Werror "${sources[@]}"
}

stage_build() {
  build_ci
}

stage_tests() {
  build_ci
  run_ctest build/ci all -j "$jobs" --timeout 900
  missing_tool_fails_its_test
}

# The tests above ran with every tool they need. Without one (here the sound server, with an
# empty PATH) a test that needs it must fail, not skip, and say which test and which tool.
missing_tool_fails_its_test() {
  local out status=0
  out=$(PATH=/nonexistent "$(command -v ctest)" --test-dir build/ci --no-tests=error \
    --output-on-failure -R '^SoundEndToEnd\.' 2>&1) || status=$?
  if [ "$status" -eq 0 ] || ! grep -q 'FAILED.*SoundEndToEnd\.' <<<"$out" ||
    ! grep -q 'missing tools: pulseaudio' <<<"$out"; then
    echo "$out"
    fail "a test whose tool is missing did not fail naming the test and the tool"
  fi
  echo "without the sound server on PATH, SoundEndToEnd fails and names it"
}

# Each benchmark once on a small input (SONVEL_BENCH_QUICK): its own checks of its results
# run, its timings are not judged. A Google Benchmark that reports an error fails too, since
# such a program still exits 0.
stage_bench() {
  build_ci
  export SONVEL_BENCH_QUICK=1 BENCHMARK_MIN_TIME=0.001
  local found=0 program script log
  log=$(mktemp)
  for program in build/ci/bench/bench_*; do
    [ -f "$program" ] && [ -x "$program" ] || continue
    found=$((found + 1))
    echo "--- $(basename "$program")"
    if ! timeout 600 "$program" >"$log" 2>&1; then
      cat "$log"
      fail "benchmark $(basename "$program") failed"
    fi
    if grep -q 'ERROR OCCURRED' "$log"; then
      cat "$log"
      fail "benchmark $(basename "$program") reported an error"
    fi
    tail -n 3 "$log"
  done
  for script in bench/*.sh bench/*/*.sh; do
    [ -f "$script" ] || continue
    found=$((found + 1))
    echo "--- $script"
    timeout 600 "${xvfb[@]}" bash "$script" build/ci || fail "benchmark $script failed"
  done
  rm -f "$log"
  [ "$found" -gt 0 ] || fail "no benchmarks found in build/ci/bench or bench/"
  unset SONVEL_BENCH_QUICK BENCHMARK_MIN_TIME
}

# clang-tidy over the project's own sources with the checked-in .clang-tidy; any finding fails.
stage_tidy() {
  build_ci
  # Every source of ours that build/ci compiles (src, tests, bench); the fuzz targets are
  # compiled only in the fuzz tree, with libFuzzer's flags, so this database cannot check them.
  mapfile -t sources < <(python3 -c '
import json, os, sys
root = sys.argv[1]
for entry in json.load(open(os.path.join(root, "build/ci/compile_commands.json"))):
    path = os.path.relpath(os.path.join(entry["directory"], entry["file"]), root)
    if path.split("/")[0] in ("src", "tests", "bench"):
        print(path)' "$root" | sort -u)
  [ ${#sources[@]} -gt 0 ] || fail "no sources found to check"
  echo "${#sources[@]} files"
  # clang warns about brace elision in the std::array name tables; g++ does not, and the
  # elision is plain C++ (.clang-tidy says so too, but a compiler warning needs the flag).
  printf '%s\n' "${sources[@]}" |
    xargs -P "$jobs" -n 4 clang-tidy-14 -p build/ci --quiet --extra-arg=-Wno-missing-braces
}

# The address and undefined-behaviour sanitizers over everything: the core, the platform code
# and the window; the widget tests offscreen, then again on a real X display under Xvfb.
stage_asan() {
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export LSAN_OPTIONS=suppressions=$sanitizers/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  configure build/asan -DCMAKE_BUILD_TYPE=Debug -DSONVEL_SANITIZE=address,undefined
  cmake --build build/asan -j "$jobs"
  run_ctest build/asan offscreen -j "$jobs" --timeout 900
  launcher=(env QT_QPA_PLATFORM=xcb "${xvfb[@]}")
  run_ctest build/asan xvfb -L '^ui$' --timeout 900
  launcher=()
  unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
}

# The thread sanitizer over the engine's tests and the tests labelled tsan: the real-port path
# with its own JACK server, the player sending while the recorder echoes.
stage_tsan() {
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$sanitizers/tsan.supp"
  configure build/tsan -DCMAKE_BUILD_TYPE=Debug -DSONVEL_SANITIZE=thread
  cmake --build build/tsan -j "$jobs" --target test_midiio test_platform
  run_ctest build/tsan tsan -L '^(midiio|tsan)$' --timeout 900
  unset TSAN_OPTIONS
}

stage_fuzz() {
  [ -f fuzz/CMakeLists.txt ] || fail "fuzz/CMakeLists.txt is missing"
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSONVEL_BUILD_GUI=OFF \
    -DSONVEL_BUILD_TESTS=OFF -DSONVEL_BUILD_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
  cmake --build build/fuzz -j "$jobs"
  bash fuzz/run.sh build/fuzz "${SONVEL_FUZZ_SECONDS:-60}"
}

stages=("$@")
[ ${#stages[@]} -gt 0 ] || stages=("${all_stages[@]}")
for stage in "${stages[@]}"; do
  declare -F "stage_$stage" >/dev/null || fail "unknown stage '$stage' (stages: ${all_stages[*]})"
done
for stage in "${stages[@]}"; do
  begin_stage "$stage"
  "stage_$stage"
done
