#!/usr/bin/env bash
# A held computer key in the real program: records while Z is held for two seconds (long
# enough for the X server to repeat it many times), keeps the recording and saves the song as
# OUT.
# Usage: xvfb-run -a -s "-screen 0 1280x800x24 -noreset" hold_key_while_recording.sh SONVEL OUT WORKDIR
set -u
SONVEL=$1 out=$2 WORK=$3
. "$(dirname "$0")/window_session.sh"
export XDG_STATE_HOME=$WORK/state

start_sonvel
main=$(window "Sonvel") || { echo "no main window" >&2; exit 1; }
sleep 0.5
# The toolbar's Record and Stop buttons: client rows 0-31 lie below the menu bar, so window
# row 40 is on them whatever the bar's height. The X events reach the program in order, so the
# click starts the recording before the key goes down however late the program reads them.
xdotool windowfocus --sync "$main"
xdotool mousemove --window "$main" 248 40 click 1
sleep 1
xdotool keydown z
sleep 2
xdotool keyup z
sleep 0.3
xdotool mousemove --window "$main" 280 40 click 1
question=$(window "Done Recording") || { echo "nothing was recorded" >&2; exit 1; }
xdotool windowfocus --sync "$question" key Return # Yes: keep it
main=$(window "Untitled\\* - Sonvel") || { echo "the recording was not kept" >&2; exit 1; }
menu_until "$main" f a "Save Midi File" && choose_file "Save Midi File" "$out" || exit 1
window "$(basename "$out") - Sonvel" >/dev/null || { echo "the song was not saved" >&2; exit 1; }
exit 0
