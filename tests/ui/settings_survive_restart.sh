#!/usr/bin/env bash
# Runs the real program twice on the X display of xvfb-run, with a private PulseAudio server
# (null sink) and a config folder of its own. Each run dismisses the boxes shown at start-up
# (and counts them), toggles Midi > Metronome, and quits through File > Exit; the config file
# is copied after each run. Prints "run N boxes B" per run.
# Usage: xvfb-run -a -s "-screen 0 1280x800x24" settings_survive_restart.sh SONVEL WORKDIR
set -u
sonvel=$1 work=$2
export XDG_RUNTIME_DIR=$work/xdg
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export XDG_CONFIG_HOME=$work/config
export HOME=$work
export JACK_NO_START_SERVER=1
export QT_QPA_PLATFORM=xcb  # the widget tests around us run offscreen

pulseaudio --daemonize=no --exit-idle-time=-1 --system=false -n \
  --load=module-native-protocol-unix --load="module-null-sink sink_name=test rate=48000" \
  >"$work/pulseaudio.log" 2>&1 &
pa=$!
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
  kill "$pa" 2>/dev/null; wait "$pa" 2>/dev/null
}
trap cleanup EXIT
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/pulse/native" ] && break; sleep 0.1; done

# The id of the first visible window with that exact title, waiting up to TRIES tenths of a
# second (100 unless given).
window() {
  for _ in $(seq "${2:-100}"); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Opens a menu of the main window by its Alt key and chooses an item by its key; the menu of a
# loaded machine may open late, so the check of the result is the caller's.
menu() {
  xdotool windowfocus --sync "$main"
  sleep 0.3
  xdotool key "alt+$1"
  sleep 0.5
  xdotool key "$2"
  sleep 0.5
}

for run in 1 2; do
  "$sonvel" >"$work/sonvel$run.log" 2>&1 &
  app=$!
  boxes=0
  # The device messages come before the main window shows.
  while box=$(window "Sonvel Warning" 30); do
    xdotool windowfocus --sync "$box" key Return
    boxes=$((boxes + 1))
    sleep 0.3
  done
  main=$(window "Sonvel") || { echo "no main window" >&2; exit 1; }
  sleep 0.5
  before=$(grep -s metronome "$XDG_CONFIG_HOME/sonvel/sonvel.conf")
  for _ in 1 2 3; do
    menu m m
    after=$(grep -s metronome "$XDG_CONFIG_HOME/sonvel/sonvel.conf")
    [ "$after" != "$before" ] && break
    xdotool key Escape
  done
  menu f x
  for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app" 2>/dev/null; then echo "run $run did not quit" >&2; exit 1; fi
  wait "$app"
  app=
  cp "$XDG_CONFIG_HOME/sonvel/sonvel.conf" "$work/after-run$run.conf"
  echo "run $run boxes $boxes"
done
