#!/usr/bin/env bash
# Audio export speed and memory: renders a generated 3-minute General MIDI song (16 channels,
# drums included) with `sonvel-cli render` and with FluidSynth's own file renderer
# (`fluidsynth -F`, same sound font and rate), taking turns, and prints the median wall time of
# each and the median of the pairwise ratios. Then the peak memory of `sonvel-cli render` for a
# 1-minute and a 3-minute song, which should be about the same.
# Target: ours at most 1.1 times FluidSynth's time.
#
# usage: bench/render/compare.sh [BUILD_DIR] [RUNS]    (default build/dev, 5 runs)
# A quick run (SONVEL_BENCH_QUICK=1) renders 5- and 15-second songs once and only checks that
# both programs wrote their files.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../../build/dev"}
short=60 long=180 default_runs=5
if [ "${SONVEL_BENCH_QUICK:-0}" != 0 ]; then short=5 long=15 default_runs=1; fi
runs=${2:-$default_runs}
cli="$build/sonvel-cli"
rate=44100
font=$(for f in /usr/share/sounds/sf2/FluidR3_GM.sf2 /usr/share/sounds/sf2/TimGM6mb.sf2 \
  /usr/share/sounds/sf2/default-GM.sf2; do [ -f "$f" ] && echo "$f" && break; done)
[ -x "$cli" ] || { echo "no $cli: build sonvel-cli first" >&2; exit 1; }
[ -n "$font" ] || { echo "no General MIDI sound font installed" >&2; exit 1; }
command -v fluidsynth >/dev/null || { echo "fluidsynth is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_gm_song.py" "$short" "$work/song1.mid"
python3 "$here/make_gm_song.py" "$long" "$work/song3.mid"

# Prints "SECONDS KILOBYTES" of one run of the command.
measure() {
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>&1
  cat "$work/time"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

ours=(); theirs=(); ratios=(); memory1=(); memory3=()
# A warm-up of each first, so that both find the sound font in the page cache.
measure "$cli" render "$work/song3.mid" "$work/ours.wav" --sound-font "$font" --rate $rate >/dev/null
measure fluidsynth -n -i -q -F "$work/theirs.wav" -r $rate "$font" "$work/song3.mid" >/dev/null
for ((i = 0; i < runs; i++)); do
  read -r a mem3 < <(measure "$cli" render "$work/song3.mid" "$work/ours.wav" --sound-font "$font" --rate $rate)
  read -r b _ < <(measure fluidsynth -n -i -q -F "$work/theirs.wav" -r $rate "$font" "$work/song3.mid")
  read -r _ mem1 < <(measure "$cli" render "$work/song1.mid" "$work/ours1.wav" --sound-font "$font" --rate $rate)
  ours+=("$a"); theirs+=("$b"); memory1+=("$mem1"); memory3+=("$mem3")
  ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", a / b }')")
done

for wav in ours.wav ours1.wav theirs.wav; do
  [ -s "$work/$wav" ] || { echo "no audio was written to $wav" >&2; exit 1; }
done
echo "sound font $font, $rate Hz, $runs runs"
echo "render ${long} s, sonvel-cli:  median $(printf '%s\n' "${ours[@]}" | median) s"
echo "render ${long} s, fluidsynth: median $(printf '%s\n' "${theirs[@]}" | median) s"
echo "time ratio ours/fluidsynth: median $(printf '%s\n' "${ratios[@]}" | median) (target <= 1.1)"
echo "peak memory, sonvel-cli: ${short} s median $(printf '%s\n' "${memory1[@]}" | median) KB," \
  "${long} s median $(printf '%s\n' "${memory3[@]}" | median) KB"
