#!/usr/bin/env bash
# Starts the real program on the X display of xvfb-run, opens SONG through File > Open by typing
# its path into the dialog (or, with HOW "argument", names SONG on the command line), and takes
# a screenshot of the screen. The program's console output goes to WORKDIR/sonvel-1.log.
# Usage: xvfb-run -a -s "-screen 0 1280x800x24 -noreset" open_song_in_window.sh SONVEL SONG OUT.png WORKDIR [HOW]
set -u
SONVEL=$1 song=$2 out=$3 WORK=$4 how=${5:-dialog}
. "$(dirname "$0")/window_session.sh"

if [ "$how" = argument ]; then
  # The title names the song once one is open: the one of the command line opens at start.
  start_sonvel "$song"
  window "$(basename "$song") - Sonvel" >/dev/null || { echo "no main window for $song" >&2; exit 1; }
  sleep 1.5
else
  start_sonvel
  main=$(window "Sonvel") || { echo "no main window" >&2; exit 1; }
  sleep 0.5
  menu_until "$main" f o "Open Midi File" && choose_file "Open Midi File" "$song" || exit 1
  sleep 1
fi
import -window root "$out"
