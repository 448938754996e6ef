#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time, each from its seed corpus.
# usage: fuzz/run.sh BUILD_DIR SECONDS
# A crash stops the run with a non-zero exit and leaves the input as crash-* in the work folder.
set -euo pipefail
build=$(cd "${1:?usage: fuzz/run.sh BUILD_DIR SECONDS}" && pwd)
seconds=${2:?usage: fuzz/run.sh BUILD_DIR SECONDS}
here=$(cd "$(dirname "$0")" && pwd)
work="$here/corpus-run"

found=0
for target in "$build"/fuzz/*_fuzzer; do
  [ -x "$target" ] || continue
  found=1
  name=$(basename "$target" _fuzzer)
  corpus="$work/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "$here/seeds/$name" ] && seeds=("$here/seeds/$name")
  echo "fuzzing $name for ${seconds}s"
  (cd "$work" && "$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 "$corpus" "${seeds[@]}")
done
if [ "$found" -eq 0 ]; then
  echo "no fuzz targets in $build/fuzz" >&2
  exit 1
fi
