#!/usr/bin/env bash
# Starts the editor on a virtual X display (Xvfb), loads and locates a file through its buttons,
# and saves a picture of the window; fails when the window does not show up or does not show
# the file located. The command may start the program through Wine.
# Usage: window-smoke.sh PICTURE SETTINGS_FILE FILE_AS_THE_PROGRAM_SEES_IT COMMAND...
# SETTINGS_FILE is the editor's settings file beside its executable: it is written with the
# file's path, so that the path field starts with it. With "-" for it the command names the file
# itself, on the editor's command line, and the editor must have loaded it at start-up; only
# Locate is clicked. SCALE_PERCENT (100 when not set) is the scale the program draws at, for a
# run at a higher resolution. With GLYPH_TEXT set, that text (characters with blanks between) is
# then typed into "Start of the block", and the field must show each of its characters; the
# field's picture goes to GLYPH_PICTURE when that is set. With CLOSE_WINDOW=1 the window is then
# closed as its close button closes it, and the program must end with status 0, which it does
# only once it has written its settings; the caller may look at them.
set -euo pipefail
picture=$1 settings=$2 file=$3
shift 3
tools=$(dirname "$0")
scale=${SCALE_PERCENT:-100}
inside_width=$((1062 * scale / 100))
inside_height=$((728 * scale / 100))

display=
for number in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$number" ] && [ ! -e "/tmp/.X$number-lock" ]; then
    display=:$number
    break
  fi
done
[ -n "$display" ] || { echo "window-smoke: no free X display number" >&2; exit 1; }

Xvfb "$display" -screen 0 2400x1600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
program=
finish() {
  if [ -n "$program" ]; then kill "$program" 2>/dev/null || true; fi
  kill "$xvfb" 2>/dev/null || true
  # Until its display number is free again for the next run.
  wait "$xvfb" 2>/dev/null || true
}
trap finish EXIT
export DISPLAY=$display
for _ in $(seq 50); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.2
done

if [ "$settings" != - ]; then
  printf '[Options]\r\nFilePath=%s\r\n' "$file" >"$settings"
fi
"$@" >/dev/null 2>&1 &
program=$!

# The first start in a new Wine folder sets the folder up first.
window=
for _ in $(seq 180); do
  window=$(xdotool search --name '^Vyx file editor( - .*)?$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 "$program" 2>/dev/null || { echo "window-smoke: the program ended without a window" >&2; exit 1; }
  sleep 1
done
[ -n "$window" ] || { echo "window-smoke: no window after 3 minutes" >&2; exit 1; }
sleep 3

# The window's inside is 1062 x 728 at 100 %; whatever frame the X window has around it is as wide
# on the left, the right and the bottom, and higher at the top.
eval "$(xdotool getwindowgeometry --shell "$window")"
border=$(((WIDTH - inside_width) / 2))
left=$((X + border))
top=$((Y + HEIGHT - inside_height - border))
click() {
  xdotool mousemove "$((left + $1 * scale / 100))" "$((top + $2 * scale / 100))" click 1
  sleep 3
}
if [ "$settings" != - ]; then
  click 602 29   # "Load File"
fi
# Locate is clicked again where the picture is not there yet: on a busy machine the load (at
# start-up, with the file on the command line) or the repainting may take longer than the pause.
for attempt in 1 2 3 4 5; do
  click 331 231  # "Locate"
  if checked=$(python3 "$tools/screen-picture.py" "$display" "$left" "$top" "$inside_width" \
                 "$inside_height" "$picture" --located "$scale" 2>&1); then
    if [ "$attempt" -gt 1 ]; then checked="$checked, after $attempt clicks on Locate"; fi
    echo "$checked"
    break
  fi
  if [ "$attempt" = 5 ]; then
    echo "$checked" >&2
    exit 1
  fi
done

if [ -n "${GLYPH_TEXT:-}" ]; then
  click 130 89  # into "Start of the block"
  xdotool key ctrl+a
  xdotool type --delay 50 "$GLYPH_TEXT"
  xdotool key Tab  # on to the next field, so that no caret stands in the picture
  sleep 2
  characters=${GLYPH_TEXT// /}
  # The field's inside, without its frame.
  python3 "$tools/screen-picture.py" "$display" "$((left + 16 * scale / 100))" \
    "$((top + 81 * scale / 100))" "$((245 * scale / 100))" "$((17 * scale / 100))" \
    "${GLYPH_PICTURE:-$(mktemp -u --suffix=.png)}" --glyphs "${#characters}"
fi

if [ "${CLOSE_WINDOW:-0}" = 1 ]; then
  python3 "$tools/close-window.py" "$display" "$window"
  for _ in $(seq 30); do
    kill -0 "$program" 2>/dev/null || break
    sleep 1
  done
  if kill -0 "$program" 2>/dev/null; then
    echo "window-smoke: the program did not end when its window was closed" >&2
    exit 1
  fi
  status=0
  wait "$program" || status=$?
  program=
  if [ "$status" -ne 0 ]; then
    echo "window-smoke: the program ended with status $status when its window was closed" >&2
    exit 1
  fi
  echo "the window closed and the program ended"
fi
