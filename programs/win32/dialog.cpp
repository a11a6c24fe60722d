// dialog.cpp - the configuration dialog: dialog 2003 with its procedure, and the dialog-class hook.
#include "programs/win32/shell.h"

#include <windows.h>

#include <cstdio>

#include "host/hoststate.h"
#include "host/settings.h"

namespace {
// Controls the procedure addresses; dialog 2003 holds only OK, Cancel, 1000 and 1006, and a
// control it lacks ignores every request (a check box reads 0, a text reads empty).
constexpr int kFullScreen = 1000, kExtra = 1001, kNumber = 1002, kNumberRange = 1004, kEnlarged = 1006;
constexpr UINT kSetRange = WM_USER + 101;
HINSTANCE dialogInstance = nullptr;

void initialise(HWND dialog) {
    host.instance = dialogInstance;
    settingsDialogInit();   // the file as it is (the number unclamped), or the defaults
    CheckDlgButton(dialog, kFullScreen, static_cast<UINT>(settings.fullScreen));
    CheckDlgButton(dialog, kExtra, static_cast<UINT>(settings.extraFlag));
    CheckDlgButton(dialog, kEnlarged, static_cast<UINT>(settings.enlarged));
    SendDlgItemMessageA(dialog, kNumberRange, kSetRange, 0, MAKELONG(1000, 10));
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(settings.scriptParam));
    SendDlgItemMessageA(dialog, kNumber, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void confirm(HWND dialog) {
    char text[258] = {};
    *reinterpret_cast<WORD*>(text) = 256;   // EM_GETLINE reads the capacity from the buffer
    LRESULT got = SendDlgItemMessageA(dialog, kNumber, EM_GETLINE, 0, reinterpret_cast<LPARAM>(text));
    if (got < 0 || got > 256) got = 0;
    text[got] = 0;
    settingsWriteFromDialog(static_cast<int32_t>(IsDlgButtonChecked(dialog, kFullScreen)),
                            static_cast<int32_t>(IsDlgButtonChecked(dialog, kExtra)),
                            static_cast<int32_t>(IsDlgButtonChecked(dialog, kEnlarged)), text);
}

INT_PTR CALLBACK configDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        initialise(dialog);
        return TRUE;   // the dialog manager sets the default focus
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case IDOK:
            confirm(dialog);
            EndDialog(dialog, 0);
            return TRUE;
        case IDCANCEL:   // also the close box
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}
}  // namespace

// Called before the dialog is shown, to register window classes its controls might need; dialog
// 2003 uses only the system's own.
int dialogClassHook(void*) { return 1; }

intptr_t W32runConfigDialog(void* instance, void* parent) {
    dialogInstance = static_cast<HINSTANCE>(instance);
    if (!dialogClassHook(instance)) return -1;
    // The wide form: the Japanese texts reach the controls as written, whatever the ANSI code page.
    return DialogBoxParamW(dialogInstance, MAKEINTRESOURCEW(2003), static_cast<HWND>(parent), configDialogProc, 0);
}
