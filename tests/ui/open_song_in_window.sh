#!/usr/bin/env bash
# Starts the real program on the X display of xvfb-run with a private PulseAudio server (null
# sink), dismisses the missing-input warning, opens SONG through File > Open by typing its path
# into the dialog (or, with HOW "argument", names SONG on the command line), and takes a
# screenshot of the screen. The program's console output goes to WORKDIR/sonvel.log.
# Usage: xvfb-run -a -s "-screen 0 1280x800x24" open_song_in_window.sh SONVEL SONG OUT.png WORKDIR [HOW]
set -u
sonvel=$1 song=$2 out=$3 work=$4 how=${5:-dialog}
export XDG_RUNTIME_DIR=$work/xdg
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export JACK_NO_START_SERVER=1
export HOME=$work
export QT_QPA_PLATFORM=xcb  # the widget tests around us run offscreen

pulseaudio --daemonize=no --exit-idle-time=-1 --system=false -n \
  --load=module-native-protocol-unix --load="module-null-sink sink_name=test rate=48000" \
  >"$work/pulseaudio.log" 2>&1 &
pa=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/pulse/native" ] && break; sleep 0.1; done

if [ "$how" = argument ]; then
  "$sonvel" "$song" >"$work/sonvel.log" 2>&1 &
else
  "$sonvel" >"$work/sonvel.log" 2>&1 &
fi
app=$!
cleanup() { kill "$app" 2>/dev/null; wait "$app" 2>/dev/null; kill "$pa" 2>/dev/null; wait "$pa" 2>/dev/null; }
trap cleanup EXIT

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

# No MIDI input port exists here: the program says so before its window shows.
if warning=$(window "Sonvel Warning"); then
  xdotool windowfocus --sync "$warning" key Return
fi
# The title names the song once one is open: the one of the command line opens at start.
title=Sonvel
[ "$how" = argument ] && title="$(basename "$song") - Sonvel"
main=$(window "$title") || { echo "no main window titled '$title'" >&2; exit 1; }
sleep 0.5
if [ "$how" = argument ]; then
  sleep 1
  import -window root "$out"
  exit 0
fi
# File > Open through the menu bar; a loaded machine may open the menu late: try again.
dialog=
for _ in 1 2 3; do
  xdotool windowfocus --sync "$main"
  xdotool mousemove --window "$main" 20 8 click 1
  sleep 0.5
  xdotool key o
  dialog=$(window "Open Midi File" 30) && break
  xdotool key Escape
done
[ -n "$dialog" ] || { echo "no open dialog" >&2; exit 1; }
sleep 0.5
xdotool type --delay 10 "$song"
xdotool key Return
for _ in $(seq 100); do
  xdotool search --onlyvisible --name "^Open Midi File\$" >/dev/null 2>&1 || break
  sleep 0.1
done
sleep 1
import -window root "$out"
