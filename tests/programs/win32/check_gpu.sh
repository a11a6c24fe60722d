#!/usr/bin/env bash
# check_gpu.sh - the scaled choices through Direct2D on a 1280x1024 desktop (YK_SCREEN): with
# YUKIWARI_PRESENT=gpu the picture lies where the software path puts it, nearest at 2x is whole 2x2
# blocks, the program's read-back of the screen matches its plain rendering (YUKIWARI_VERIFY); without
# the variable Wine over llvmpipe keeps the software path and says why; a lost target is made again,
# a failure or a missing d2d1.dll hands over to the software path, which goes on drawing; the exact
# forms never reach the GPU.
. "$(dirname "$0")/common.sh"
wine_env
pictures_built_in "the GPU presentation" || finish
screen=$(xdotool getdisplaygeometry 2>/dev/null)
[[ $screen == "1280 1024" ]] || { fail "the screen is '$screen', not 1280x1024 (YK_SCREEN)"; finish; }
FIT=1280x960+0+32     # fit and integer: 2x, bars of 32 rows above and below
ALL=1280x1024+0+0     # fill and stretch cover the screen
NOSWITCH='10030\0modeswitch=no\n'   # full screen without a mode switch: the scaled choices

# run NAME SETTINGS [VAR=VALUE...]: starts the saver with its debug lines in NAME.log.
run() {
  local name=$1 settings=$2; shift 2
  printf "$settings" >Yukiwari.ini
  env "$@" YUKIWARI_VERIFY=1 WINEDEBUG=-all,+debugstr wine yukiwari.scr /s 2>"$name.log" &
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
# Pixels of a region that differ from the region made of whole 2x2 blocks (one pixel of each block
# repeated): 0 for nearest at 2x. (The count is printed in exponent form past a million.)
unblocked() {   # unblocked FILE BOX
  convert "$1" -crop "$2" +repage region.png
  convert region.png -sample 50% -sample 200% blocks.png
  differing region.png blocks.png | awk '{ printf "%d\n", $1 }'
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

# The GPU forced: fit and integer at 2x (sharp: whole blocks, smooth: not), fill with sharp-smooth.
for c in "fit sharp $FIT" "integer sharp $FIT" "fit smooth $FIT" "fill sharp-smooth $ALL"; do
  set -- $c
  name=gpu-$1-$2
  run "$name" "${NOSWITCH}scaling=$1\nfilter=$2\n" YUKIWARI_PRESENT=gpu || continue
  placed "$name" "$3"
  n=$(unblocked "$SHOTS/gpu-$name.png" $FIT)
  if [[ $2 == sharp ]]; then
    [[ $n == 0 ]] && ok "$name: every source pixel is a whole 2x2 block" || fail "$name: $n pixels off the 2x2 blocks"
  elif [[ $2 == smooth ]]; then
    # A dark or flat scene has few pixels between differing neighbours: later shots are looked at too.
    for ((i = 0; i < 16 && n < 12288; i++)); do
      sleep 0.5
      shot "$SHOTS/gpu-$name.png"
      n=$(unblocked "$SHOTS/gpu-$name.png" $FIT)
    done
    ((n >= 12288)) && ok "$name: filtered between the pixels ($n pixels off the 2x2 blocks)" || fail "$name: only $n pixels off the blocks"
  fi
  sleep 2   # a few more presents and read-backs
  end "$name"
  chosen "$name" "Direct2D presentation"
  verified "$name"
done

# The software path of the same choice puts the picture at the same place, in the same blocks.
run soft-fit-sharp "${NOSWITCH}scaling=fit\nfilter=sharp\n" YUKIWARI_PRESENT=software && {
  placed soft-fit-sharp $FIT
  n=$(unblocked "$SHOTS/gpu-soft-fit-sharp.png" $FIT)
  [[ $n == 0 ]] && ok "soft-fit-sharp: whole 2x2 blocks" || fail "soft-fit-sharp: $n pixels off the 2x2 blocks"
  end soft-fit-sharp
  chosen soft-fit-sharp "Software presentation (YUKIWARI_PRESENT=software)"
}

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
