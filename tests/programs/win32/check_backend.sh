#!/usr/bin/env bash
# check_backend.sh - the Windows backend under the real system calls (backend_check.exe).
. "$(dirname "$0")/common.sh"
wine_env
wine backend_check.exe 2>/dev/null
