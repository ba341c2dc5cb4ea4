#!/bin/bash
# Measures what a game costs while it waits for the player: starts each game program of a built
# game folder in a real window under Xvfb, lets it reach its first page, then prints the share of
# one core its own process used (user + system time from /proc/PID/stat, so other programs on the
# machine do not count) over a span, and its resident memory (VmRSS).
#
#   bench/measure-idle.sh [--page] [GAME_DIR] [SECONDS] [SETTLE_SECONDS]
#
# Without --page each program is measured where it first waits: the demo's title menu. With
# --page the title's first entry is clicked (at 600, 285) once it settled, and the program is
# measured waiting at the story's first page after it settled again.
# GAME_DIR defaults to build/game. The folder is copied to a temporary one first, so the settings
# and saves the programs write do not land in the build.
set -euo pipefail

# Inside the X server the script runs itself once a program: --one PROGRAM SPAN SETTLE WHERE.
if [ "${1:-}" = "--one" ]; then
  one_program=$2 one_span=$3 one_settle=$4 one_where=$5
else
  one_program=""
fi
where=title
if [ "${1:-}" = "--page" ]; then
  where=page
  shift
fi

game_dir=${1:-build/game}
span=${2:-10}
settle=${3:-8}

if [ -z "$one_program" ] && ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is missing (Debian package xvfb)" >&2
  exit 2
fi
if [ -z "$one_program" ] && [ ! -d "$game_dir" ]; then
  echo "no game folder at $game_dir (build the demo first)" >&2
  exit 2
fi


# Runs inside the X server: one program, measured, then ended by its own process id.
measure_one() {
  local program=$1 span=$2 settle=$3 where=$4
  SDL_AUDIODRIVER=dummy "$program" >/dev/null 2>&1 &
  local pid=$!
  sleep "$settle"
  if [ "$where" = page ]; then
    local window
    window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
    xdotool mousemove --window "$window" 600 285 click 1
    sleep "$settle"
  fi
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$(basename "$program"): ended before it could be measured"
    return 1
  fi
  local hz before after rss
  hz=$(getconf CLK_TCK)
  # Fields 14 and 15 of /proc/PID/stat: user and system time in clock ticks. The command name
  # (field 2) has no blanks here, so plain splitting is safe.
  before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$span"
  after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v name="$(basename "$program")" -v ticks=$((after - before)) -v hz="$hz" -v span="$span" \
      -v rss="$rss" -v where="$where" 'BEGIN {
        printf "%-12s at the %-5s cpu %5.1f%% of a core over %d s   resident %6.1f MB\n",
               name, where, 100 * ticks / (hz * span), span, rss / 1024 }'
}
if [ -n "$one_program" ]; then
  measure_one "$one_program" "$one_span" "$one_settle" "$one_where"
  exit
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$game_dir"/. "$work/"

for program in halcyra-gdi halcyra; do
  if [ ! -x "$work/$program" ]; then
    echo "$program: not in $game_dir" >&2
    continue
  fi
  xvfb-run -a -s '-screen 0 1024x768x24' "$0" --one "$work/$program" "$span" "$settle" "$where"
done
