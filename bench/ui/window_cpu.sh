#!/usr/bin/env bash
# The whole program on a real X display with a private PulseAudio server: the time from its
# start to its first window on screen, and its CPU use (user + system, all threads) while a
# two-minute song plays, against the same program idle for as long, measured in the same run.
#
#   xvfb-run -a -s "-screen 0 1280x800x24 -noreset" bench/ui/window_cpu.sh BUILD_DIR [SECONDS]
#
# SECONDS defaults to 10, or 1 in a quick run (SONVEL_BENCH_QUICK=1), which only shows that the
# program starts, opens the song and plays it.
set -euo pipefail
default_seconds=10
[ "${SONVEL_BENCH_QUICK:-0}" = 0 ] || default_seconds=1
build=$1 seconds=${2:-$default_seconds}
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/xdg HOME=$work JACK_NO_START_SERVER=1 QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
pulseaudio --daemonize=no --exit-idle-time=-1 --system=false -n \
  --load=module-native-protocol-unix --load="module-null-sink sink_name=test rate=48000" \
  >"$work/pulseaudio.log" 2>&1 &
pa=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/pulse/native" ] && break; sleep 0.1; done

# A two-minute piano song: a note every 125 ms over four octaves, 800 ticks per quarter and
# 800 ms per quarter (one tick per millisecond).
python3 - "$work/song.mid" <<'PY'
import struct, sys
def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F)); n >>= 7
    return bytes(out)
track = b"\x00\xff\x51\x03\x0c\x35\x00\x00\xc0\x00"
for i in range(960):
    key = 48 + (i * 5) % 36
    track += vlq(0 if i == 0 else 5) + bytes([0x90, key, 90])
    track += vlq(120) + bytes([0x80, key, 0])
track += b"\x00\xff\x2f\x00"
head = b"MThd" + struct.pack(">IHHH", 6, 0, 1, 800)
open(sys.argv[1], "wb").write(head + b"MTrk" + struct.pack(">I", len(track)) + track)
PY

window() {
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.02
  done
  return 1
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Start-up: from the start of the process to its first window on screen (the missing-input
# warning, shown while the main window is created, when no MIDI input port exists), five times.
# The servers are waited for before their folder goes: one still writing there makes rm fail.
trap 'kill ${app:-} $pa 2>/dev/null; wait; rm -rf "$work"' EXIT
times=()
for run in 1 2 3 4 5 6; do
  start=$(date +%s%N)
  "$build/sonvel" >"$work/sonvel.log" 2>&1 &
  app=$!
  first=$(window "Sonvel Warning" || window "Sonvel")
  shown=$(date +%s%N)
  [ "$run" -lt 6 ] || break  # the last one stays for the playing measurement
  times+=($(( (shown - start) / 1000000 )))
  kill "$app"; wait "$app" 2>/dev/null || true
done
echo "start-up to the first window on screen, ms (median of 5): $(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p) (all: ${times[*]})"
if xdotool search --onlyvisible --name "^Sonvel Warning\$" >/dev/null 2>&1; then
  xdotool windowfocus --sync "$first" key Return
fi
main=$(window "Sonvel")
sleep 0.5
xdotool windowfocus --sync "$main"
xdotool mousemove --window "$main" 20 8 click 1
sleep 0.3
xdotool key o
window "Open Midi File" >/dev/null
sleep 0.3
xdotool type --delay 5 "$work/song.mid"
xdotool key Return
sleep 1

hz=$(getconf CLK_TCK)
idle0=$(cpu_ticks "$app"); sleep "$seconds"; idle1=$(cpu_ticks "$app")
# The Play button, 200-231 across the toolbar, below the menu bar.
xdotool mousemove --window "$main" 215 35 click 1
sleep 0.5
play0=$(cpu_ticks "$app"); sleep "$seconds"; play1=$(cpu_ticks "$app")
awk -v i=$((idle1 - idle0)) -v p=$((play1 - play0)) -v s="$seconds" -v hz="$hz" 'BEGIN {
  printf "idle:    %.1f%% of one core\n", 100 * i / hz / s
  printf "playing: %.1f%% of one core\n", 100 * p / hz / s }'
