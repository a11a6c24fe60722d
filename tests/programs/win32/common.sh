# common.sh - shared helpers of the Windows checks: tool tests with a clean skip, the Wine run
# environment, waiting for windows and processes, screenshots and pixel reads.
# Set by CMake: YK_SOURCE (source tree), YK_NATIVE (native build), YK_WIN (cross build), YK_STATE
# (this folder's build dir: the run's Wine state file and screenshots).
set -uo pipefail
SKIP=77

skip() {
  echo "SKIP: $*"
  exit "$SKIP"
}

need_tools() {
  local t
  for t in "$@"; do
    command -v "$t" >/dev/null 2>&1 || skip "'$t' is not installed (the Windows checks need mingw-w64, wine, wine64, xvfb, xdotool and imagemagick)"
  done
}
need_cross() { need_tools x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres x86_64-w64-mingw32-objdump; }
need_wine() { need_tools wine wineboot wineserver xvfb-run xdotool import convert compare localedef iconv; }

# The run's Wine state: prepared once per test run by prepare_prefix.sh.
STATE_FILE="$YK_STATE/wine-run.env"
wine_env() {
  [[ -f "$STATE_FILE" ]] || { echo "FAIL: no prepared Wine prefix ($STATE_FILE)"; exit 1; }
  # shellcheck disable=SC1090
  . "$STATE_FILE"
  export W HOME="$W/home" WINEPREFIX="$W/prefix" WINEARCH=win64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
}

# Checks of what the show draws need its pictures built in (a content build may have none yet).
pictures_built_in() {
  local n
  n=$(cat "$YK_STATE/picture-count" 2>/dev/null || echo 0)
  ((n > 0)) && return 0
  echo "note: yukiwari.scr carries no pictures (the content build lists none): $1 not checked"
  return 1
}

failures=0
ok() { echo "ok $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
expect() {   # expect "description" command...
  local what=$1; shift
  if "$@"; then ok "$what"; else fail "$what"; fi
}
finish() {
  if ((failures)); then echo "$failures check(s) failed"; exit 1; fi
  echo "all checks passed"; exit 0
}

# wine without its chatter about the missing 32-bit half; stderr of the program goes to $1.
wine_run() {   # wine_run LOG program args...
  local log=$1; shift
  wine "$@" 2>"$log"
}

# Waits until process $1 has ended (at most $2 seconds); its exit status is then in $EXITED.
EXITED=
wait_exit() {
  local pid=$1 limit=$2 i
  for ((i = 0; i < limit * 20; i++)); do
    if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; EXITED=$?; return 0; fi
    sleep 0.05
  done
  return 1
}
running() { kill -0 "$1" 2>/dev/null; }
stop() { kill "$1" 2>/dev/null; wait "$1" 2>/dev/null; }

# X window id of the first visible window whose name matches $1, waiting up to $2 seconds.
find_window() {
  local name=$1 limit=${2:-15} i id
  for ((i = 0; i < limit * 10; i++)); do
    id=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -1)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

shot() { import -window root ${2:+-crop "$2"} +repage "$1"; }   # shot FILE [WxH+X+Y]
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info:; }        # pixel FILE X Y -> RRGGBB
differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }   # pixels that differ
colours() { convert "$1" -format "%k" info:; }                   # number of distinct colours
# Takes screenshots of a region every half second (at most 8) until one differs from the first:
# the show holds a picture still for up to two seconds between its changes. Prints the pixels changed.
animates() {   # animates PREFIX REGION
  local i n=0
  shot "$1-0.png" "$2"
  for ((i = 1; i <= 8; i++)); do
    sleep 0.5
    shot "$1-$i.png" "$2"
    n=$(differing "$1-0.png" "$1-$i.png")
    [[ "$n" =~ ^[0-9]+$ ]] && ((n > 0)) && break
  done
  echo "$n"
  [[ "$n" =~ ^[0-9]+$ ]] && ((n > 0))
}
# Pixels of FILE that have exactly the colour RRGGBB.
count_colour() { convert "$1" -fill black +opaque "#$2" -fill white -opaque "#$2" -format "%[fx:int(mean*w*h+0.5)]" info:; }
hexbytes() { od -An -tx1 -v "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

# The Unix path of %APPDATA%\yukiwari in the run's prefix (where the saver keeps the user's settings
# when its own folder is not writable).
user_settings_dir() {
  local appdata
  appdata=$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')
  echo "$(winepath -u "$appdata" 2>/dev/null | sed 's:/$::')/yukiwari"
}
# Opens the dialog of the .scr in the current folder (or $1 given as a Windows path) and types keys;
# the dialog run's exit status is left in $EXITED.
dialog_keys() {   # dialog_keys PROGRAM KEYS...
  local program=$1; shift
  wine "$program" /c 2>/dev/null &
  local pid=$! d
  d=$(find_window '^Yukiwari$' 15) || { fail "no dialog"; stop $pid; return 1; }
  xdotool windowfocus --sync "$d"
  xdotool key --delay 80 "$@"
  wait_exit $pid 10 || { fail "the dialog did not close"; stop $pid; return 1; }
}
