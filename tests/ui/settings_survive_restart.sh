#!/usr/bin/env bash
# Runs the real program twice on the X display of xvfb-run with a config folder of its own.
# Each run dismisses the boxes shown at start-up (and counts them), toggles Midi > Metronome,
# and quits through File > Exit; the config file is copied after each run. Prints
# "run N boxes B" per run.
# Usage: xvfb-run -a -s "-screen 0 1280x800x24 -noreset" settings_survive_restart.sh SONVEL WORKDIR
set -u
SONVEL=$1 WORK=$2
. "$(dirname "$0")/window_session.sh"
export XDG_CONFIG_HOME=$WORK/config
config=$XDG_CONFIG_HOME/sonvel/sonvel.conf

for run in 1 2; do
  start_sonvel
  main=$(window "Sonvel") || { echo "no main window" >&2; exit 1; }
  sleep 0.5
  # Nothing shows whether the menu took the key but the saved setting: try again until it
  # changes.
  before=$(grep -s metronome "$config")
  for _ in 1 2 3; do
    choose_menu "$main" m m
    sleep 0.5
    after=$(grep -s metronome "$config")
    [ "$after" != "$before" ] && break
    xdotool key Escape
  done
  choose_menu "$main" f x
  for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app" 2>/dev/null; then echo "run $run did not quit" >&2; exit 1; fi
  wait "$app"
  app=
  cp "$config" "$WORK/after-run$run.conf"
  echo "run $run boxes $boxes"
done
