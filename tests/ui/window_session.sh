# Shared steps of the scripts that drive the real program on the X display of xvfb-run: a
# private PulseAudio server (null sink), the program started with its device messages dismissed, windows
# found by their exact title, and menu items chosen by their mnemonics. Source it after setting
# WORK (a private folder) and SONVEL (the program).
export XDG_RUNTIME_DIR=$WORK/xdg
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export JACK_NO_START_SERVER=1
export HOME=$WORK
export QT_QPA_PLATFORM=xcb  # the widget tests around us run offscreen

pulseaudio --daemonize=no --exit-idle-time=-1 --system=false -n \
  --load=module-native-protocol-unix --load="module-null-sink sink_name=test rate=48000" \
  >"$WORK/pulseaudio.log" 2>&1 &
pa=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/pulse/native" ] && break; sleep 0.1; done

app=
stop_all() {
  [ -n "$app" ] && { kill "$app" 2>/dev/null; wait "$app" 2>/dev/null; }
  kill "$pa" 2>/dev/null
  wait "$pa" 2>/dev/null
}
trap stop_all EXIT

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

# Starts the program with ARGS (log in $WORK/sonvel-N.log) and dismisses the device messages
# that come before everything else, counting them in `boxes`; returns once the main window or
# the offer of a recovery copy shows, after 20 seconds at the latest. A program that ended
# meanwhile is reported with its log.
start_sonvel() {
  starts=$((${starts:-0} + 1))
  "$SONVEL" "$@" >"$WORK/sonvel-$starts.log" 2>&1 &
  app=$!
  boxes=0
  local deadline=$((SECONDS + 20))
  while [ "$SECONDS" -lt "$deadline" ]; do
    if ! kill -0 "$app" 2>/dev/null; then
      echo "the program ended at its start:" >&2
      cat "$WORK/sonvel-$starts.log" >&2
      return 1
    fi
    if warning=$(window "Sonvel Warning" 1); then
      xdotool windowfocus --sync "$warning" key Return
      boxes=$((boxes + 1))
      sleep 0.3
    elif window "((.* - )?Sonvel|Restore Unsaved Song)" 1 >/dev/null; then
      return 0
    fi
  done
}

# Chooses a menu item of the main window MAIN by the menu's and the item's mnemonics.
choose_menu() {
  xdotool windowfocus --sync "$1"
  xdotool key "alt+$2"
  sleep 0.5
  xdotool key "$3"
}

# Chooses a menu item as choose_menu does and waits for the window of title EXPECTED; a loaded
# machine may open the menu late: try again.
menu_until() {
  local main=$1 menu=$2 item=$3 expected=$4
  for _ in 1 2 3; do
    choose_menu "$main" "$menu" "$item"
    window "$expected" 30 >/dev/null && return 0
    xdotool key Escape Escape
  done
  echo "no window '$expected' after menu $menu $item" >&2
  return 1
}

# Types PATH into the file dialog of TITLE and waits until the dialog is gone.
choose_file() {
  local title=$1 path=$2
  sleep 0.5
  xdotool type --delay 10 "$path"
  xdotool key Return
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  echo "the dialog '$title' stayed open" >&2
  return 1
}
