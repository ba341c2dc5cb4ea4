#!/bin/bash
# Measures halcyra's software program beside the peer engine that Debian packages as
# `onscripter`, used here only as a yardstick of speed, in one run under one Xvfb: each plays an
# equivalent tiny game in a real window. The game: an 800 x 600 opaque background, one page of
# Japanese text (79 characters in lines of 20) typed at one character a frame, a wait for the
# player, then after a click cross-fades between two opaque full-screen pictures, one after
# another. Printed, for each engine and as the ratio halcyra / peer:
#
#   start to first page   from starting the program to the first glyph of the page in the window
#   typing CPU            game and X server CPU over 1 s of typing, in % of one core
#   idle CPU, memory      game CPU over 3 s at the wait for the player; resident memory there
#   cross-fade CPU        game CPU over 3 s of cross-fades, in ms per 1/60 s
#
# CPU is the scheduler's count of the time the game's and the X server's threads ran
# (/proc/PID/task/*/schedstat), so other programs on the machine do not count (they still compete for the cores: run it on a
# quiet machine and compare figures of one run only).
#
#   bench/compare-peer.sh [PROGRAM]
#
# PROGRAM is halcyra's software program (default build/halcyra-gdi). The peer is installed with
# apt-get when it is missing; when it cannot be (no network, not root), the script says so and
# prints halcyra's column alone. Needs Xvfb, xwd, xdotool, python3, iconv, ImageMagick and a
# Japanese font (the peer is given the one fontconfig picks).
set -euo pipefail

program=${1:-build/halcyra-gdi}
peer_package=onscripter
text_rows=5
text_columns=20
# 79 full-width characters, one page of lines of 20, typed one a frame.
page_text="春の朝、港町の坂道を一人の旅人がゆっくりと上っていく。潮風が頬をなでて、遠くで鐘の音が静かに響いた。丘の上の宿では、主人が朝食の支度をしながら客を待っている。"

for tool in Xvfb xwd xdotool python3 iconv convert fc-match; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing (Debian packages xvfb, x11-apps, xdotool, python3, libc-bin, imagemagick, fontconfig)" >&2
    exit 2
  fi
done
if [ ! -x "$program" ]; then
  echo "no program at $program (build halcyra first)" >&2
  exit 2
fi

peer=$(command -v "$peer_package" || command -v "/usr/games/$peer_package" || true)
peer_note=""
if [ -z "$peer" ]; then
  echo "installing the peer engine (Debian package $peer_package)..." >&2
  if { apt-get install -y "$peer_package" || { apt-get update && apt-get install -y "$peer_package"; }; } \
      >/dev/null 2>&1; then
    peer=$(command -v "$peer_package" || command -v "/usr/games/$peer_package" || true)
  fi
  if [ -z "$peer" ]; then
    peer_note="the peer engine (Debian package $peer_package) is not installed and could not be installed here (no network or not root): only halcyra's column is measured"
  fi
fi

font=$(fc-match -f '%{file}' ':lang=ja' 2>/dev/null || true)

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Two opaque 24-bit pictures: a gradient of dark blues and one of dark reds, with no channel as
# bright as the text, so that the first glyph can be told from them. The peer's are 800 x 600;
# halcyra shows a background 100 pixels left of the screen's edge, so its pictures are 900 wide
# with the same 800 columns on the screen.
python3 - "$work" <<'EOF'
import struct, sys
def bmp(path, width, shift, colour):
    height = 600
    rows = bytearray()
    for y in range(height):
        for x in range(width):
            r, g, b = colour(max(x - shift, 0), height - 1 - y)
            rows += bytes((b, g, r))
    header = struct.pack('<2sIHHI', b'BM', 54 + len(rows), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, 'wb') as out:
        out.write(header + info + rows)
blue = lambda x, y: (32, 48 + y // 8, 96 + x // 10)
red = lambda x, y: (96 + x // 10, 40 + y // 8, 32)
for name, colour in (('a', blue), ('b', red)):
    bmp(f'{sys.argv[1]}/{name}.bmp', 800, 0, colour)
    bmp(f'{sys.argv[1]}/{name}-wide.bmp', 900, 100, colour)
EOF

# halcyra's game: the program beside scr/ and cg/, text speed 8 (one character a frame).
make_halcyra_game() {
  local dir=$work/halcyra
  rm -rf "$dir"
  mkdir -p "$dir/scr" "$dir/cg" "$dir/wav"
  cp "$program" "$dir/halcyra-gdi"
  cp "$work/a-wide.bmp" "$dir/cg/a.bmp"
  cp "$work/b-wide.bmp" "$dir/cg/b.bmp"
  # The window's pictures: a translucent dark board and an empty frame.
  convert -size 760x184 'xc:rgba(16,24,32,0.75)' -depth 8 "$dir/cg/_Window.psd"
  convert -size 760x184 xc:none -depth 8 "$dir/cg/_Window_F.psd"
  convert -size 200x40 'xc:rgba(16,24,32,0.75)' -depth 8 "$dir/cg/_Name.psd"
  convert -size 200x40 xc:none -depth 8 "$dir/cg/_Name_F.psd"
  # The icon bar's icons, and a key-wait icon of two frames that blinks as the demo's does.
  local icon
  for icon in Auto Exit Load Log NextSel Option PrevSel Save Skip; do
    convert -size 32x32 xc:gray60 -depth 8 "$dir/cg/_i$icon.psd"
  done
  for icon in _Ret _RetPage; do
    convert \( -size 16x16 xc:white -alpha set \) \( -size 16x16 xc:white -alpha set \) \
      \( -size 16x16 'xc:rgba(255,255,255,0.25)' \) -depth 8 "$dir/cg/$icon.psd"
  done
  printf '[Game]\nTitle=Yardstick\n' > "$dir/game.ini"
  printf '[Message]\nSpeed=8\n' > "$dir/halcyra-gdi.ini"
  {
    printf 'N\n'
    printf 'window 0 0 400 800 200 64 40 %d %d _Window 20 8\n' "$text_columns" "$text_rows"
    printf 'window 2 40 356 200 40 0 8 8 1 _Name 0 0\n'
    printf 'auto_ret_off\n'
    printf 'bg1 a\n'
    printf '%s\n' "$page_text"
    printf 'ret\n'
    printf 'cls\n'
    printf '@fades\n'
    printf 'bg1_cf b\n'
    printf 'bg1_cf a\n'
    printf 'goto fades\n'
  } | iconv -f UTF-8 -t CP932 > "$dir/scr/open.scr"
}

# The peer's game: its script 0.txt in an 800 x 600 mode, the same page in the peer's own default
# window (top left, its own line length), at 17 ms a character, and one-second cross-fades.
make_peer_game() {
  local dir=$work/peer
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$work/a.bmp" "$work/b.bmp" "$dir/"
  {
    printf ';mode800\n'
    printf '*define\n'
    printf 'caption "Yardstick"\n'
    printf 'defaultspeed 17,17,17\n'
    printf 'effect 2,10,1000\n'
    printf 'game\n'
    printf '*start\n'
    printf 'bg "a.bmp",1\n'
    printf '%s\\\n' "$page_text"
    printf '*fades\n'
    printf 'bg "b.bmp",2\n'
    printf 'bg "a.bmp",2\n'
    printf 'goto *fades\n'
  } | iconv -f UTF-8 -t CP932 > "$dir/0.txt"
}

# CPU time of every thread of a process so far, in microseconds (the scheduler's own count).
cpu_us() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{sum += $1} END {printf "%d", sum / 1000}'; }
# Share of one core used between two readings span seconds apart, in %.
share() { awk -v a="$1" -v b="$2" -v span="$3" 'BEGIN {printf "%.1f", (b - a) / (span * 10000)}'; }

# Milliseconds from now until the screen shows a glyph: a pixel whose three colour channels are
# all at least 0xE0 (the pictures have none), found in xwd dumps of the root window.
wait_for_page() {
  python3 - "$DISPLAY" <<'EOF'
import re, subprocess, sys, time
start = time.monotonic()
bright = re.compile(rb'[\xe0-\xff]{3}\x00')
while time.monotonic() - start < 30:
    dump = subprocess.run(['xwd', '-root', '-silent', '-display', sys.argv[1]],
                          capture_output=True).stdout
    if len(dump) > 100:
        header = int.from_bytes(dump[0:4], 'big')
        colours = int.from_bytes(dump[19 * 4:20 * 4], 'big')
        pixels = dump[header + 12 * colours:]
        if any(found.start() % 4 == 0 for found in bright.finditer(pixels)):
            print(int((time.monotonic() - start) * 1000))
            sys.exit(0)
    time.sleep(0.005)
print(-1)
EOF
}

# Plays one game: COMMAND... ; prints "start typing_game typing_x idle_cpu rss fade_ms".
measure() {
  local started page typing_game typing_x idle rss fade before after xbefore xafter
  started=$(date +%s%N)
  SDL_AUDIODRIVER=dummy "$@" >/dev/null 2>&1 &
  game_pid=$!
  page=$(wait_for_page)
  if [ "$page" -lt 0 ] || ! kill -0 "$game_pid" 2>/dev/null; then
    echo "-1 - - - - -"
    kill "$game_pid" 2>/dev/null || true
    game_pid=""
    return
  fi
  page=$(( ($(date +%s%N) - started) / 1000000 ))
  # Typing: 1 s from the first glyph on (the page takes about 80 frames).
  before=$(cpu_us "$game_pid"); xbefore=$(cpu_us "$xvfb_pid")
  sleep 1
  after=$(cpu_us "$game_pid"); xafter=$(cpu_us "$xvfb_pid")
  typing_game=$(share "$before" "$after" 1)
  typing_x=$(share "$xbefore" "$xafter" 1)
  # Idle: the page is typed; 3 s at the wait.
  sleep 2
  before=$(cpu_us "$game_pid")
  sleep 3
  after=$(cpu_us "$game_pid")
  idle=$(share "$before" "$after" 3)
  rss=$(awk '/^VmRSS:/ {printf "%.1f", $2 / 1024}' "/proc/$game_pid/status")
  # Cross-fades: a click ends the wait; 3 s of fades from half a second on, per 1/60 s.
  xdotool mousemove 400 100 click 1
  sleep 0.5
  before=$(cpu_us "$game_pid")
  sleep 3
  after=$(cpu_us "$game_pid")
  fade=$(awk -v a="$before" -v b="$after" 'BEGIN {printf "%.2f", (b - a) / 1000 / 180}')
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  echo "$page $typing_game $typing_x $idle $rss $fade"
}

display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 800x600x24 -br -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 100); do
  if xdotool getmouselocation >/dev/null 2>&1; then break; fi
  sleep 0.05
done

# Plays a game up to three times, until one run shows its page (the peer at times ends while it
# starts under Xvfb): MAKE_GAME COMMAND... Each try gets its game written afresh, since a game
# played once shows its page as read text, in a colour the page detector does not look for.
measure_tries() {
  local make_game=$1 figures try
  shift
  for try in 1 2 3; do
    "$make_game"
    figures=$(measure "$@")
    if [ "${figures%% *}" != "-1" ]; then break; fi
    echo "$(basename "$1"): no page shown (try $try of 3)" >&2
  done
  echo "$figures"
}

read -r h_start h_type h_typex h_idle h_rss h_fade < <(measure_tries make_halcyra_game "$work/halcyra/halcyra-gdi")
p_start=- p_type=- p_typex=- p_idle=- p_rss=- p_fade=-
if [ -n "$peer" ]; then
  read -r p_start p_type p_typex p_idle p_rss p_fade < <(measure_tries make_peer_game "$peer" --root "$work/peer" --font "$font")
fi

ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN {
    if (a == "-" || b == "-" || a + 0 < 0 || b + 0 <= 0) print "–"; else printf "%.2f", a / b }'
}
sum() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-") print "-"; else printf "%.1f", a + b }'; }

h_typing=$(sum "$h_type" "$h_typex")
p_typing=$(sum "$p_type" "$p_typex")
printf '| Measure | halcyra-gdi | peer | ratio |\n'
printf '|---|---|---|---|\n'
printf '| Start to first page shown | %s ms | %s ms | %s |\n' "$h_start" "$p_start" "$(ratio "$h_start" "$p_start")"
printf '| Typing: game + X server CPU | %s %% (%s + %s) | %s %% (%s + %s) | %s |\n' \
  "$h_typing" "$h_type" "$h_typex" "$p_typing" "$p_type" "$p_typex" "$(ratio "$h_typing" "$p_typing")"
printf '| Typing: X server CPU alone | %s %% | %s %% | %s |\n' "$h_typex" "$p_typex" "$(ratio "$h_typex" "$p_typex")"
printf '| Idle at the page, game CPU | %s %% | %s %% | %s |\n' "$h_idle" "$p_idle" "$(ratio "$h_idle" "$p_idle")"
printf '| Idle resident memory | %s MB | %s MB | %s |\n' "$h_rss" "$p_rss" "$(ratio "$h_rss" "$p_rss")"
printf '| Cross-fade CPU per 1/60 s | %s ms | %s ms | %s |\n' "$h_fade" "$p_fade" "$(ratio "$h_fade" "$p_fade")"
if [ -n "$peer_note" ]; then echo "$peer_note"; fi
if [ "$h_start" = "-1" ]; then echo "halcyra showed no page within 30 s"; fi
if [ "$p_start" = "-1" ]; then echo "the peer showed no page within 30 s"; fi
