#!/usr/bin/env bash
# What the desktop window costs while the player looks at it: the CPU time
# (user + system, every thread) of the game's process over a stretch of
# seconds, on a virtual X display. Measured: the play screen on a fresh grid,
# still but for its timer, with the renderer SDL offers (on Xvfb, Mesa's
# software OpenGL, whose presents wait for a 60 Hz tick) and with vsync turned
# off (SDL_RENDER_VSYNC=0, a display without vsync); and the title screen.
# The X server's own time is shown beside each figure.
#
# Usage: bench/window_idle.sh [GAME_BINARY]   (default build/release/src/app/wendrip)
# Environment: SECONDS_MEASURED (10), SECONDS_SETTLING (4), IDLE_TARGET_PERCENT (5).
# Prints one line per case and exits 1 when the play screen costs more than
# the target share of one core in either case.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$here/build/release/src/app/wendrip}
measured=${SECONDS_MEASURED:-10}
settling=${SECONDS_SETTLING:-4}
target=${IDLE_TARGET_PERCENT:-5}

if [ ! -x "$game" ]; then
  echo "window_idle: no game at $game (build it first: cmake --preset release && cmake --build --preset release)" >&2
  exit 2
fi
if ! command -v Xvfb >/dev/null; then
  echo "window_idle: Xvfb is missing (Debian package xvfb; tools/ensure-deps.sh bench installs it)" >&2
  exit 2
fi

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it on the descriptor it is given.
Xvfb -displayfd 3 -screen 0 1280x1400x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "window_idle: Xvfb did not start: $(cat "$work/xvfb.log")" >&2
  exit 2
fi
export DISPLAY=":$(head -n1 "$work/display")"

clock_ticks=$(getconf CLK_TCK)

# User plus system time of a process, in clock ticks (fields 14 and 15 of its stat line).
cpu_ticks() {
  local stat
  stat=$(cat "/proc/$1/stat")
  stat=${stat##*) }  # the name may hold spaces; the fields after it do not
  read -r -a fields <<<"$stat"
  echo $((fields[11] + fields[12]))
}

percent() {
  awk -v t="$1" -v hz="$clock_ticks" -v s="$measured" 'BEGIN { printf "%.1f", 100 * t / hz / s }'
}

# Runs the game with the given vsync setting (empty: SDL's choice) and
# arguments, lets it settle, and prints the share of one core it used over the
# measured seconds, then the X server's share, in percent.
measure() {
  local vsync=$1 data="$work/data-$2"
  shift 2
  mkdir -p "$data"
  if [ -n "$vsync" ]; then
    SDL_RENDER_VSYNC=$vsync "$game" --data-dir "$data" --lang EN "$@" >"$work/game.log" 2>&1 &
  else
    "$game" --data-dir "$data" --lang EN "$@" >"$work/game.log" 2>&1 &
  fi
  game_pid=$!
  sleep "$settling"
  if ! kill -0 "$game_pid" 2>/dev/null; then
    echo "window_idle: the game stopped early: $(cat "$work/game.log")" >&2
    exit 2
  fi
  local before after xBefore xAfter
  before=$(cpu_ticks "$game_pid")
  xBefore=$(cpu_ticks "$xvfb_pid")
  sleep "$measured"
  after=$(cpu_ticks "$game_pid")
  xAfter=$(cpu_ticks "$xvfb_pid")
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=
  echo "$(percent $((after - before))) $(percent $((xAfter - xBefore)))"
}

report() {
  read -r game_share x_share <<<"$2"
  printf '%-34s %5s %% of one core over %s s (X server %s %%)\n' "$1:" "$game_share" "$measured" "$x_share"
}

play=$(measure "" play --grid 000-00-00000.grid)
report "play screen, timer running" "$play"
unsynced=$(measure 0 unsynced --grid 000-00-00000.grid)
report "play screen, vsync off" "$unsynced"
title=$(measure "" title)
report "title screen" "$title"
echo "target: the play screen under ${target} % of one core"
awk -v p="${play%% *}" -v q="${unsynced%% *}" -v t="$target" 'BEGIN { exit !(p < t && q < t) }'
