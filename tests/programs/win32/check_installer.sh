#!/usr/bin/env bash
# check_installer.sh - yukiwari-setup.exe installs silently (/S): the .scr in System32 (not SysWOW64),
# the uninstall key in the 64-bit registry view, the current screen saver set (not with /NOCURRENT);
# the uninstaller removes all of it, and the settings in %APPDATA% only with /REMOVESETTINGS.
. "$(dirname "$0")/common.sh"
wine_env
[[ -f yukiwari-setup.exe ]] || skip "no yukiwari-setup.exe (makensis from Debian's nsis is not installed)"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\yukiwari'
sys32="$WINEPREFIX/drive_c/windows/system32"
appdata=$(winepath -u "$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')" 2>/dev/null)
[[ -d "$appdata" ]] || { fail "no %APPDATA% folder ($appdata)"; finish; }
saver() { wine reg query 'HKCU\Control Panel\Desktop' /v SCRNSAVE.EXE 2>/dev/null | tr -d '\r' | grep -i -o 'c:\\windows\\system32\\yukiwari.scr'; }
value() { wine reg query "$key" /v "$1" /reg:64 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }
install() {   # install [options]: a silent install; wine passes the installer's exit status through
  timeout 60 wine yukiwari-setup.exe /S "$@" 2>/dev/null; local s=$?; wineserver -w; return $s
}
uninstall() {   # _?= runs the uninstaller in place, so that wine waits for it
  timeout 60 wine 'C:\Program Files\yukiwari\uninstall.exe' /S "$@" '_?=C:\PROGRA~1\yukiwari' 2>/dev/null; local s=$?
  wineserver -w; rm -f "$WINEPREFIX/drive_c/Program Files/yukiwari/uninstall.exe"
  rmdir "$WINEPREFIX/drive_c/Program Files/yukiwari" 2>/dev/null; return $s
}
wine reg delete 'HKCU\Control Panel\Desktop' /v SCRNSAVE.EXE /f >/dev/null 2>&1

install; s=$?
[[ $s == 0 ]] && ok "silent install exits 0" || fail "silent install exited $s"
cmp -s yukiwari.scr "$sys32/yukiwari.scr" && ok "yukiwari.scr is in System32" || fail "System32 holds no copy of yukiwari.scr"
[[ ! -e "$WINEPREFIX/drive_c/windows/syswow64/yukiwari.scr" ]] && ok "nothing in SysWOW64" || fail "a copy went to SysWOW64"
[[ -f "$WINEPREFIX/drive_c/Program Files/yukiwari/uninstall.exe" ]] && ok "the uninstaller is in Program Files" || fail "no uninstall.exe"
[[ $(value DisplayName) == "yukiwari screen saver" ]] && ok "Add/Remove Programs entry in the 64-bit view" || fail "DisplayName '$(value DisplayName)'"
[[ $(value QuietUninstallString) == '"C:\Program Files\yukiwari\uninstall.exe" /S' ]] && ok "quiet uninstall string" || fail "QuietUninstallString '$(value QuietUninstallString)'"
[[ -n $(value DisplayVersion) ]] && ok "version $(value DisplayVersion)" || fail "no DisplayVersion"
wine reg query "$key" /reg:32 >/dev/null 2>&1 && fail "a key in the 32-bit view" || ok "no key in the 32-bit view"
[[ -n $(saver) ]] && ok "made the current screen saver" || fail "SCRNSAVE.EXE is not set"

# Settings the user made: kept by a plain uninstall.
mkdir -p "$appdata/yukiwari"; printf '00130\0' >"$appdata/yukiwari/Yukiwari.ini"
uninstall; s=$?
[[ $s == 0 ]] && ok "silent uninstall exits 0" || fail "silent uninstall exited $s"
[[ ! -e "$sys32/yukiwari.scr" ]] && ok "yukiwari.scr removed" || fail "yukiwari.scr left in System32"
wine reg query "$key" /reg:64 >/dev/null 2>&1 && fail "the uninstall key is left" || ok "the uninstall key is removed"
[[ -z $(saver) ]] && ok "the current screen saver is cleared" || fail "SCRNSAVE.EXE still names yukiwari"
[[ -f "$appdata/yukiwari/Yukiwari.ini" ]] && ok "the settings stay unless asked" || fail "the settings were removed unasked"

# /NOCURRENT leaves another saver current, and the uninstaller leaves it too; /REMOVESETTINGS
# removes the settings folder.
wine reg add 'HKCU\Control Panel\Desktop' /v SCRNSAVE.EXE /d 'C:\windows\system32\other.scr' /f >/dev/null 2>&1
install /NOCURRENT
other() { wine reg query 'HKCU\Control Panel\Desktop' /v SCRNSAVE.EXE 2>/dev/null | grep -c -i 'other.scr'; }
[[ $(other) == 1 ]] && ok "/NOCURRENT keeps the current screen saver" || fail "/NOCURRENT changed SCRNSAVE.EXE"
uninstall /REMOVESETTINGS
[[ $(other) == 1 ]] && ok "the uninstaller keeps another current saver" || fail "the uninstaller changed another saver"
[[ ! -e "$appdata/yukiwari" ]] && ok "/REMOVESETTINGS removes %APPDATA%\\yukiwari" || fail "the settings folder is left"
[[ ! -e "$sys32/yukiwari.scr" ]] && ok "removed again" || fail "yukiwari.scr left after the second uninstall"
wine reg delete 'HKCU\Control Panel\Desktop' /v SCRNSAVE.EXE /f >/dev/null 2>&1
finish
