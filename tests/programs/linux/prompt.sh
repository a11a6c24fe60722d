#!/usr/bin/env bash
# prompt.sh - the "Cannot open file" prompt is a real modal box with Retry and Cancel.
source "$(dirname "$0")/lib.sh"
PROBE=${PROMPT_PROBE:?}

# ask KEY: shows the prompt, answers it with KEY once it is up; the answer in $TMP/answer.
ask() {
    "$PROBE" "Cannot open file 'graph\\missing.bmp'" >"$TMP/answer" &
    local p=$! i box=
    pids+=("$p")
    # The box has an empty title; so may windows that cover the whole screen: take the small one.
    for ((i = 0; i < 100; i++)); do
        for w in $(xdotool search --onlyvisible --name '^$' 2>/dev/null); do
            eval "$(xdotool getwindowgeometry --shell "$w")"
            [ "$WIDTH" -lt 1000 ] && box=$w && break
        done
        [ -n "$box" ] && break
        sleep 0.1
    done
    [ -n "$box" ] || { echo "     (no prompt appeared)"; return 1; }
    sleep 0.2
    until_region "${WIDTH}x${HEIGHT}+${X}+${Y}" nonblack -gt 1000 2 >/dev/null || return 1
    alive "$p" || return 1
    # Without a window manager the keyboard follows the pointer.
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 4))
    sleep 0.1
    xdotool key "$1"
    finished "$p" 5
}
check "the prompt shows its text and waits for Escape" ask Escape
check "... which answers Cancel" grep -q "answer=0" "$TMP/answer"
check "the prompt takes Return" ask Return
check "... for Retry, its default button" grep -q "answer=1" "$TMP/answer"
finish
