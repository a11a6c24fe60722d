# lib.sh - shared by the desktop test scripts: checks, waits, screen regions, settings files.
# Expects YUKIWARI (the program), XHELPER (the X helper) and a display. Sourced, not run.
set -u
export SDL_FRAMEBUFFER_ACCELERATION=0 NO_AT_BRIDGE=1
failures=0
checks=0
TMP=$(mktemp -d)
trap 'cleanup' EXIT
pids=()

cleanup() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
    rm -rf "$TMP"
}

ok() { checks=$((checks + 1)); echo "ok   $*"; }
fail() { checks=$((checks + 1)); failures=$((failures + 1)); echo "FAIL $*"; }
check() {   # check DESCRIPTION COMMAND...
    local what=$1; shift
    if "$@"; then ok "$what"; else fail "$what"; fi
}
finish() {
    echo "$checks checks, $failures failed"
    [ "$failures" -eq 0 ]
    exit $?
}

# Extra arguments for every run of the program (a resource directory while the show is built elsewhere).
RUNARGS=()
[ -n "${YUKIWARI_TEST_RESOURCES:-}" ] && RUNARGS=(--resources "$YUKIWARI_TEST_RESOURCES")

# settings FILE BYTES: writes the settings file image, e.g. settings a.ini '000300'.
settings() { printf '%s\0' "$2" > "$1"; }

# start ARGS...: starts the program in the background; its pid in $pid, its stderr in $TMP/err.$pid.
start() {
    "$YUKIWARI" "${RUNARGS[@]}" "$@" 2>"$TMP/err.last" &
    pid=$!
    pids+=("$pid")
}

# finished PID SECONDS: waits up to SECONDS for the process to end; its status in $status.
finished() {
    local p=$1 limit=$2 i
    for ((i = 0; i < limit * 20; i++)); do
        if ! kill -0 "$p" 2>/dev/null; then
            wait "$p"
            status=$?
            return 0
        fi
        sleep 0.05
    done
    return 1
}
alive() { kill -0 "$1" 2>/dev/null; }
# ended_ok PID SECONDS: the process ends within SECONDS with status 0.
ended_ok() { finished "$1" "$2" && [ "$status" = 0 ]; }

# region WxH+X+Y FIELD: one number the helper measures over a screen region.
region() { "$XHELPER" region "$1" | tr ' ' '\n' | sed -n "s/^$2=//p"; }

# until_region GEOMETRY FIELD OP VALUE SECONDS: waits until the region's measure compares true.
until_region() {
    local i v
    for ((i = 0; i < $5 * 10; i++)); do
        v=$(region "$1" "$2")
        [ -n "$v" ] && [ "$v" "$3" "$4" ] && return 0
        sleep 0.1
    done
    echo "     ($1 $2 = ${v:-?}, wanted $3 $4)"
    return 1
}

# Children of a process, none when it has none.
children() { ps -o pid= --ppid "$1" 2>/dev/null | tr -d ' '; }
