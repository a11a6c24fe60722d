#!/usr/bin/env bash
# check_gpu.sh - the scaled choices through Direct2D on a 1280x1024 desktop (YK_SCREEN): with
# YUKIWARI_PRESENT=gpu a saver showing one picture for ever shows the render mode's picture of the
# same choice (equal for sharp at 2x, within a small distance for the smooth filters) and presents it
# once; with the show moving, the picture lies where the software path puts it and the program's
# read-back of the screen matches its plain rendering (YUKIWARI_VERIFY). Without the variable Wine
# over llvmpipe keeps the software path and says why; a lost target is made again, a failure or a
# missing d2d1.dll hands over to the software path, which goes on drawing; the exact forms never
# reach the GPU.
. "$(dirname "$0")/common.sh"
wine_env
pictures_built_in "the GPU presentation" || finish
screen=$(xdotool getdisplaygeometry 2>/dev/null)
[[ $screen == "1280 1024" ]] || { fail "the screen is '$screen', not 1280x1024 (YK_SCREEN)"; finish; }
FIT=1280x960+0+32     # fit and integer: 2x, bars of 32 rows above and below
ALL=1280x1024+0+0     # fill and stretch cover the screen
NOSWITCH='10030\0modeswitch=no\n'   # full screen without a mode switch: the scaled choices

# run NAME SETTINGS [VAR=VALUE...]: starts the saver ($SCR, else yukiwari.scr) with its debug lines
# in NAME.log.
run() {
  local name=$1 settings=$2; shift 2
  printf "$settings" >Yukiwari.ini
  env "$@" YUKIWARI_VERIFY=1 WINEDEBUG=-all,+debugstr wine "${SCR:-yukiwari.scr}" /s 2>"$name.log" &
  pid=$!
  find_window '^Screen Saver$' 15 >/dev/null || { fail "$name: no saver window"; stop $pid; return 1; }
}
end() {   # end NAME: closes the saver; its debug lines are then complete
  xdotool key Escape
  wait_exit $pid 15 || { fail "$1: the saver did not end"; stop $pid; }
}
# The bounding box of the screen's lit pixels, polled until it is BOX (the show may be between
# pictures for a moment); the last screenshot stays in NAME.png.
placed() {   # placed NAME BOX
  local i box=
  for ((i = 0; i < 30; i++)); do
    shot "$SHOTS/gpu-$1.png"
    box=$(convert "$SHOTS/gpu-$1.png" -format %@ info: 2>/dev/null)
    [[ $box == "$2" ]] && break
    sleep 0.5
  done
  [[ $box == "$2" ]] && ok "$1: the picture covers $2, black around it" || fail "$1: the lit box is '$box', not $2"
}
debugline() { grep -a -o "OutputDebugStringA \"W32gpuPresent : $2[^\"]*" "$1.log" | sed 's/^OutputDebugStringA "//; s/\\n$//'; }
# verified NAME: the program's read-backs matched its plain rendering (at least one, none differing).
verified() {
  local l
  l=$(debugline "$1" presents=)
  [[ $l =~ presents=[1-9].*verified=([1-9][0-9]*)\ differed=0 ]] && ok "$1: the screen read back matches the plain rendering ($l)" ||
    fail "$1: read-back '$l'; $(debugline "$1" 'verify:' | head -1)"
}
chosen() {   # chosen NAME TEXT: the decision line says TEXT
  local l
  l=$(debugline "$1" "$2")
  [[ -n $l ]] && ok "$1: '$l'" || { fail "$1: no line 'W32gpuPresent : $2'"; grep -a -o 'W32gpuPresent[^"]*' "$1.log" | head -3; }
}

# A saver that shows one picture for ever (the script of the Linux screen checks), beside the render
# mode's resources of the same show.
still_saver() {
  [[ -f "$YK_WIN/set_resource.exe" ]] || { fail "no set_resource.exe in the cross build"; return 1; }
  mkdir -p still-res/SCRIPT still-res/GCP
  "$YUKIWARI_ASM" "$YK_SOURCE/tests/programs/linux/still.yks" -o still-res/SCRIPT/103.sc3 || { fail "cannot assemble still.yks"; return 1; }
  cp "$YK_NATIVE"/content/pictures/*.cps still-res/GCP/
  cp yukiwari.scr still.scr
  wine "$YK_WIN/set_resource.exe" still.scr SCRIPT 103 "$(winepath -w still-res/SCRIPT/103.sc3 2>/dev/null)" 2>/dev/null ||
    { fail "cannot put still.yks into still.scr"; return 1; }
}
# same NAME SETTINGS FUZZ [VAR=VALUE...]: the still saver's screen and the render mode's picture of
# the same choice differ nowhere by more than FUZZ (polled until the picture is up).
same() {
  local name=$1 settings=$2 fuzz=$3 i n= l
  shift 3
  printf "$settings" >"$name.ini"
  "$YK_NATIVE/yukiwari" --render --resources still-res --settings "$name.ini" --window 1280x1024 --ticks 3 --png "$name-render" \
    --png-every 2 >/dev/null 2>&1 || { fail "$name: the render mode made no picture"; return; }
  SCR=still.scr run "$name" "$settings" "$@" || return
  for ((i = 0; i < 40; i++)); do
    shot "$SHOTS/gpu-$name.png"
    n=$(compare -metric AE -fuzz "$fuzz" "$SHOTS/gpu-$name.png" "$name-render/frame-000003.png" null: 2>&1 | awk '{ printf "%d\n", $1 }')
    [[ $n == 0 ]] && break
    sleep 0.3
  done
  [[ $n == 0 ]] && ok "$name: the screen is the render mode's picture of the same choice (fuzz $fuzz)" ||
    fail "$name: $n pixels differ from the render mode's picture by more than $fuzz"
  end "$name"
  l=$(debugline "$name" presents=)
  if [[ $* == *gpu* ]]; then
    # One picture for ever: presented when it came, not on every tick.
    [[ $l =~ presents=([0-9]+) ]] && ((BASH_REMATCH[1] >= 1 && BASH_REMATCH[1] <= 3)) && ok "$name: presented only when it changed ($l)" ||
      fail "$name: '$l'"
    verified "$name"
  fi
}
if still_saver; then
  same still-fit-sharp "${NOSWITCH}scaling=fit\nfilter=sharp\n" 0 YUKIWARI_PRESENT=gpu
  same still-fit-smooth "${NOSWITCH}scaling=fit\nfilter=smooth\n" 2.4% YUKIWARI_PRESENT=gpu
  same still-fill-sharp-smooth "${NOSWITCH}scaling=fill\nfilter=sharp-smooth\n" 2.4% YUKIWARI_PRESENT=gpu
  # The software path renders by change: a picture that never changes must still reach the screen
  # after the window's first paint has erased it.
  same still-fit-smooth-software "${NOSWITCH}scaling=fit\nfilter=smooth\n" 0 YUKIWARI_PRESENT=software
fi

# The show moving: the GPU forced, fit at 2x (sharp and smooth), fill with sharp-smooth; the changed
# rows of every frame reach the screen (the read-backs).
for c in "fit sharp $FIT" "fit smooth $FIT" "fill sharp-smooth $ALL"; do
  set -- $c
  name=gpu-$1-$2
  run "$name" "${NOSWITCH}scaling=$1\nfilter=$2\n" YUKIWARI_PRESENT=gpu || continue
  placed "$name" "$3"
  sleep 2   # a few more presents and read-backs
  end "$name"
  chosen "$name" "Direct2D presentation"
  verified "$name"
done

# Without the variable: Wine reports a hardware card for any GL it does not know, so the GL under it
# decides; over llvmpipe (or softpipe) the software path is kept.
run auto-fit-smooth "${NOSWITCH}scaling=fit\nfilter=smooth\n" && {
  placed auto-fit-smooth $FIT
  end auto-fit-smooth
  l=$(debugline auto-fit-smooth "")
  if [[ $l =~ (llvmpipe|softpipe) ]]; then
    [[ $l == *"Software presentation, no hardware adapter"* ]] && ok "auto: software GL, software path ('$l')" || fail "auto: '$l'"
  else
    [[ $l == *"Direct2D presentation"* ]] && ok "auto: a hardware GL, the GPU path ('$l')" || fail "auto: '$l'"
  fi
}

# A lost device: the target is made again and the picture stays right.
run lost "${NOSWITCH}scaling=fit\nfilter=sharp\n" YUKIWARI_PRESENT=gpu YUKIWARI_GPU_FAULT=lost@10 && {
  placed lost $FIT
  sleep 2
  end lost
  chosen lost "the target was lost (D2DERR_RECREATE_TARGET while drawing): made again"
  verified lost
}
# A failure, and Direct2D missing: the software path takes over and the show goes on moving.
for c in "failed YUKIWARI_GPU_FAULT=fail@10" "missing WINEDLLOVERRIDES=$WINEDLLOVERRIDES;d2d1="; do
  set -- $c
  run "$1" "${NOSWITCH}scaling=fit\nfilter=sharp\n" YUKIWARI_PRESENT=gpu "$2" || continue
  placed "$1" $FIT
  n=$(animates "$SHOTS/gpu-$1-moving" 640x480+320+272)
  [[ $n =~ ^[0-9]+$ ]] && ((n > 0)) && ok "$1: the software path goes on drawing ($n pixels changed)" || fail "$1: the screen stands still"
  end "$1"
  if [[ $1 == failed ]]; then
    chosen failed "Direct2D failed (hr 0x80004005 while drawing): software presentation from now on"
  else
    chosen missing "Software presentation, Direct2D is missing (d2d1.dll"
  fi
done

# The exact forms keep GDI whatever the variable says: enlarged display, stretched and sharp.
run exact '00130\0' YUKIWARI_PRESENT=gpu && {
  placed exact $ALL
  end exact
  [[ -z $(debugline exact "") ]] && ok "exact forms: no GPU decision at all" || fail "exact forms: '$(debugline exact "")'"
}
finish
