; yukiwari.nsi - the Windows installer: yukiwari.scr into System32 (elevated), optionally made the
; current screen saver, an uninstaller registered in Add/Remove Programs. The uninstaller removes
; everything it installed; the settings in %APPDATA%\yukiwari only when asked (/REMOVESETTINGS when
; silent).
; Built by the cross build: makensis -WX -DWIN64 -DVERSION=x.y.z -DSCR=path\to\yukiwari.scr
;   -DOUTFILE=yukiwari-setup.exe yukiwari.nsi
!ifndef VERSION
  !error "VERSION is not defined"
!endif
!ifndef SCR
  !error "SCR (the path of yukiwari.scr) is not defined"
!endif
!ifndef OUTFILE
  !define OUTFILE "yukiwari-setup.exe"
!endif
!ifdef WIN64
  Target amd64-unicode
!else
  Unicode true
!endif
!include x64.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh

!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\yukiwari"
Name "yukiwari"
OutFile "${OUTFILE}"
RequestExecutionLevel admin
InstallDir "$PROGRAMFILES64\yukiwari"
SetCompressor /SOLID lzma
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "yukiwari"
VIAddVersionKey /LANG=1033 "FileDescription" "yukiwari screen saver setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "yukiwari"

Page components
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Var removeSettings

Section "yukiwari screen saver" SecMain
  SectionIn RO
  ${DisableX64FSRedirection}            ; $WINDIR\System32 now means the real System32
  SetOutPath "$WINDIR\System32"
  ClearErrors
  File "${SCR}"   ; in silent mode a file in use is skipped, setting only the error flag
  ${If} ${Errors}
    ${EnableX64FSRedirection}
    DetailPrint "$WINDIR\System32\yukiwari.scr is in use: close the screen saver and run setup again"
    SetErrorLevel 32  ; ERROR_SHARING_VIOLATION
    Abort
  ${EndIf}
  ${EnableX64FSRedirection}
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayName" "yukiwari screen saver"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINST_KEY}" "Publisher" "yukiwari"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayIcon" "$WINDIR\System32\yukiwari.scr"
  WriteRegStr HKLM "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINST_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoRepair" 1
SectionEnd

Section "Make it the current screen saver" SecCurrent
  WriteRegStr HKCU "Control Panel\Desktop" "SCRNSAVE.EXE" "$WINDIR\System32\yukiwari.scr"
  WriteRegStr HKCU "Control Panel\Desktop" "ScreenSaveActive" "1"
SectionEnd

; after the sections, so that ${SecCurrent} is defined
Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "yukiwari needs 64-bit Windows." /SD IDOK
    Abort
  ${EndIf}
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "admin"
    MessageBox MB_ICONSTOP "Administrator rights are needed." /SD IDOK
    SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
    Quit
  ${EndIf}
  SetRegView 64
  StrCpy $INSTDIR "$PROGRAMFILES64\yukiwari"
  ; /NOCURRENT on the command line leaves the current screen saver alone (also with /S)
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/NOCURRENT" $2
  ${IfNot} ${Errors}
    !insertmacro UnselectSection ${SecCurrent}
  ${EndIf}
FunctionEnd

Function un.onInit
  SetRegView 64
  StrCpy $removeSettings 0
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/REMOVESETTINGS" $2
  ${IfNot} ${Errors}
    StrCpy $removeSettings 1
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ${DisableX64FSRedirection}
  ClearErrors
  Delete "$WINDIR\System32\yukiwari.scr"
  ${If} ${Errors}
    ${EnableX64FSRedirection}
    DetailPrint "$WINDIR\System32\yukiwari.scr is in use: close the screen saver and run the uninstaller again"
    SetErrorLevel 32
    Abort
  ${EndIf}
  ${EnableX64FSRedirection}
  ; clear the current screen saver only when it is still this one (the compare ignores case)
  ReadRegStr $0 HKCU "Control Panel\Desktop" "SCRNSAVE.EXE"
  ${If} $0 == "$WINDIR\System32\yukiwari.scr"
    DeleteRegValue HKCU "Control Panel\Desktop" "SCRNSAVE.EXE"
  ${EndIf}
  ; the user's settings: only when asked (a question, or /REMOVESETTINGS when silent)
  SetShellVarContext current
  ${If} ${FileExists} "$APPDATA\yukiwari\*.*"
    ${If} $removeSettings == 0
      MessageBox MB_YESNO|MB_ICONQUESTION "Remove your yukiwari settings too?$\r$\n$APPDATA\yukiwari" /SD IDNO IDNO keep
      StrCpy $removeSettings 1
      keep:
    ${EndIf}
    ${If} $removeSettings == 1
      Delete "$APPDATA\yukiwari\Yukiwari.ini"
      RMDir "$APPDATA\yukiwari"
    ${EndIf}
  ${EndIf}
  DeleteRegKey HKLM "${UNINST_KEY}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
