#!/usr/bin/env bash
# clock_bench.sh - the frame clock under Wine beside the native Linux program, in one run on one
# virtual screen (1024x768, windowed settings, the same presentation for both): drawn frames a second
# from each program's statistics line, and processor time in % of one core (the Windows program's
# process alone, and with the wineserver's share of the same interval).
# Usage: clock_bench.sh NATIVE-BUILD CROSS-BUILD [SECONDS] [DISPLAY] [SETTINGS] [DESKTOP]
#   SETTINGS: the settings file's bytes as a printf format (default '00030\0': windowed), e.g.
#   '10030\0modeswitch=no\nscaling=fit\nfilter=smooth\n' for full screen scaled without a mode switch.
#   DESKTOP: a size such as 1024x768 runs the Windows program inside a Wine virtual desktop of that
#   size (which offers the 640x480 mode plain Xvfb lacks, for the full screen settings '10030\0').
# Needs xvfb (Xvfb), wine, xdotool. Uses a fresh Wine prefix under /tmp/windows-bench.*.
set -u
native=$1/yukiwari
scr=$2/yukiwari.scr
seconds=${3:-20}
display=${4:-:163}
settings=${5:-'00030\0'}
desktop=${6:-}
for t in Xvfb wine wineboot wineserver xdotool; do command -v $t >/dev/null || { echo "clock_bench: needs $t"; exit 1; }; done
[[ -x $native && -f $scr ]] || { echo "clock_bench: no $native or $scr"; exit 1; }
W=$(mktemp -d /tmp/windows-bench.XXXXXX)
export HOME=$W/home WINEPREFIX=$W/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
mkdir -p "$HOME" "$W/app"
xvfb=
cleanup() {
  wineserver -k 2>/dev/null
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$W"
}
trap cleanup EXIT
(unset DISPLAY; wineboot -i >/dev/null 2>&1; wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  if [[ -n $desktop ]]; then
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d bench /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v bench /d "$desktop" /f >/dev/null 2>&1
  fi
  wineserver -w)
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
cp "$scr" "$W/app/"
printf "$settings" >"$W/app/Yukiwari.ini"
hz=$(getconf CLK_TCK)
# mine NAME: the process of that name running in this prefix (other Wine users may run their own).
mine() {
  local p
  for p in $(pgrep -x "$1"); do
    { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -q -x "WINEPREFIX=$WINEPREFIX" && { echo "$p"; return; }
  done
}
ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
measure() {   # measure NAME PID: CPU over the measured interval; the caller then ends the program
  local name=$1 pid=$2 server c0 c1 s0 s1 t0 t1
  server=$(mine wineserver64)
  sleep 3   # start-up and the first picture are not measured
  c0=$(ticks "$pid"); s0=$([[ -n $server ]] && ticks "$server" || echo 0); t0=$(date +%s.%N)
  sleep "$seconds"
  c1=$(ticks "$pid"); s1=$([[ -n $server ]] && ticks "$server" || echo 0); t1=$(date +%s.%N)
  awk -v n="$name" -v c=$((c1 - c0)) -v s=$((s1 - s0)) -v a="$t0" -v b="$t1" -v hz="$hz" \
    'BEGIN { printf "%-8s cpu %5.2f %% of a core (wineserver %4.2f %%)\n", n, 100 * c / hz / (b - a), 100 * s / hz / (b - a) }' |
    tee -a "$W/cpu"
}
xdotool mousemove 500 400
YUKIWARI_STATS=1 "$native" --settings "$W/app/Yukiwari.ini" /s 2>"$W/native.log" &
pid=$!
measure native $pid
xdotool mousemove 10 10; sleep 0.2; xdotool click 1; wait $pid
grep -o 'yukiwari-stats: seconds=[0-9.]* callbacks=[0-9]* drawn=[0-9]* [^ ]* fps=[0-9.]*' "$W/native.log" | sed 's/^/native   /'
xdotool mousemove 500 400
(cd "$W/app" && YUKIWARI_STATS=1 WINEDEBUG=-all,+debugstr exec wine yukiwari.scr /s 2>"$W/wine.log") &
pid=$!
sleep 1
wpid=$(mine yukiwari.scr)
measure wine "${wpid:-$pid}"
xdotool mousemove 10 10; sleep 0.2; xdotool click 1; wait $pid
grep -a -o 'yukiwari-stats: [^"]*' "$W/wine.log" | sed 's/\\n$//; s/^/wine     /'
# The target is a ratio in one run: the figures of both programs swing with other work on the machine.
awk '$2 == "cpu" { cpu[$1] = $3; server[$1] = $9 + 0 }
  END { if (cpu["native"] > 0) printf "ratio    wine/native %.2f (with the wineserver %.2f)\n", cpu["wine"] / cpu["native"],
        (cpu["wine"] + server["wine"]) / cpu["native"] }' "$W/cpu"
