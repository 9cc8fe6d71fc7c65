#!/usr/bin/env bash
# A real window as a player uses it: the game under Xvfb on SDL's x11 driver, a real mouse
# click through the X server on the main menu's Play button, then a clean close.
# Usage: real_window.sh <tolvaran executable>. Exits 77 (skipped) without Xvfb or xdotool.
set -uo pipefail
game="$1"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "no Xvfb or xdotool"; exit 77; }

work=$(mktemp -d)
xvfb_pid="" game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- game output"; tail -n 40 "$work/game.log"; exit 1; }

# Xvfb picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"

# Waits up to $2 seconds for a line matching $1 in the game's output.
wait_for() {
  for _ in $(seq $(($2 * 10))); do
    grep -q -- "$1" "$work/game.log" && return 0
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

mkdir -p "$work/storage" "$work/doc"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy TOLVARAN_STORAGE_DIR="$work/storage" TOLVARAN_DOC_DIR="$work/doc" \
  "$game" --log >"$work/game.log" 2>&1 &
game_pid=$!

wait_for "Window : Create -> APPLICATION.WINDOW::CWndMenu" 60 || fail "the main menu did not open"
sleep 2  # the menu's set loads and the overlay hides
wid=$(xdotool search --sync --onlyvisible --name '^Tolvaran$' | head -n1)
[ -n "$wid" ] || fail "no game window on the X server"
# Play: the middle button of the first row, (278, 474) + (123, 26) in design units, 800x600.
xdotool mousemove --window "$wid" 401 500 mousedown 1
sleep 0.2
xdotool mouseup 1
wait_for "Window : Create -> APPLICATION.WINDOW::CWndLevels" 20 || fail "the click on Play did not arrive"

kill -TERM "$game_pid"
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not close"
wait "$game_pid"; rc=$?
game_pid=""
[ "$rc" = 0 ] || fail "the game ended with $rc"
grep -q "tolvaran: closed" "$work/game.log" || fail "no clean close"
echo "ok: menu, click on Play, level selection, clean close"
