#!/usr/bin/env bash
# check_icon.sh - the committed icon is still what its generator draws. Usage: check_icon.sh MAKE_ICON
. "$(dirname "$0")/common.sh"
out="$YK_STATE/yukiwari-generated.ico"
"$1" "$out" || exit 1
cmp "$out" "$YK_SOURCE/programs/win32/yukiwari.ico" && ok "yukiwari.ico matches icon/make_icon.cpp" || fail "yukiwari.ico differs from its generator's output: regenerate it"
finish
