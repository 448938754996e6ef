#!/usr/bin/env bash
# Crash recovery in the real program: opens SONG, renames its track, waits for the recovery
# copy, kills the program (SIGKILL), starts it again, restores the copy and saves the restored
# song as OUT with Save as.
# Usage: xvfb-run -a -s "-screen 0 1280x800x24 -noreset" recover_after_kill.sh SONVEL SONG OUT WORKDIR
set -u
SONVEL=$1 song=$2 out=$3 WORK=$4
. "$(dirname "$0")/window_session.sh"
export XDG_STATE_HOME=$WORK/state
export SONVEL_AUTOSAVE_SECONDS=1
recovery=$XDG_STATE_HOME/sonvel/recovery

start_sonvel
main=$(window "Sonvel") || { echo "no main window" >&2; exit 1; }
sleep 0.5
menu_until "$main" f o "Open Midi File" && choose_file "Open Midi File" "$song" || exit 1
window "song.mid - Sonvel" >/dev/null || { echo "the song did not open" >&2; exit 1; }
menu_until "$main" e t "Edit Track Name" || exit 1
xdotool key ctrl+a
xdotool type --delay 10 "Recovered"
xdotool key Return
window "song.mid\\* - Sonvel" >/dev/null || { echo "the title shows no change" >&2; exit 1; }

for _ in $(seq 100); do
  ls "$recovery"/*.mid >/dev/null 2>&1 && break
  sleep 0.1
done
ls "$recovery"/*.mid >/dev/null 2>&1 || { echo "no recovery copy" >&2; exit 1; }
sleep 0.5  # the drum bank's copy follows the song's
kill -KILL "$app"
wait "$app" 2>/dev/null
app=

start_sonvel
question=$(window "Restore Unsaved Song") || { echo "no restore offer" >&2; exit 1; }
xdotool windowfocus --sync "$question" key Return
main=$(window "Untitled\\* - Sonvel") || { echo "no restored, unsaved song" >&2; exit 1; }
sleep 0.5
menu_until "$main" f a "Save Midi File" && choose_file "Save Midi File" "$out" || exit 1
window "$(basename "$out") - Sonvel" >/dev/null || { echo "the song was not saved" >&2; exit 1; }
xdotool windowfocus --sync "$main" key alt+f  # File > Exit: nothing is left to ask
sleep 0.5
xdotool key x
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && { echo "the program did not exit" >&2; exit 1; }
wait "$app"
app=
leftover=$(ls -A "$recovery")
[ -z "$leftover" ] || { echo "left in the recovery folder: $leftover" >&2; exit 1; }
exit 0
