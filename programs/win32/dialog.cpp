// dialog.cpp - the configuration dialog: dialog 2003 (Japanese or English) with its procedure, the
// report of a settings file that cannot be written, and the dialog-class hook.
#include "programs/win32/shell.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>

#include "platform/choices.h"
#include "host/hoststate.h"
#include "host/settings.h"
#include "platform/debug.h"
#include "platform/win32/widepath.h"

namespace {
// Controls the procedure addresses; dialog 2003 holds only OK, Cancel, 1000 and 1006, and a
// control it lacks ignores every request (a check box reads 0, a text reads empty).
constexpr int kFullScreen = 1000, kExtra = 1001, kNumber = 1002, kNumberRange = 1004, kEnlarged = 1006;
constexpr UINT kSetRange = WM_USER + 101;
constexpr int kDialogId = 2003;
constexpr int kChoiceLabel = 1010, kChoiceList = 1020;   // + the choice's id
HINSTANCE dialogInstance = nullptr;
bool japaneseTexts = false;

void initialise(HWND dialog) {
    host.instance = dialogInstance;
    // The saver's own reading (clamp included), and the choices as the saver makes them: a damaged
    // file shows what the saver will do with it.
    settingsLoad();
    const SettingsChoices shown = settingsChoices();
    CheckDlgButton(dialog, kFullScreen, static_cast<UINT>(shown.fullScreen));
    CheckDlgButton(dialog, kExtra, static_cast<UINT>(settings.extraFlag == 1 ? 1 : 0));
    CheckDlgButton(dialog, kEnlarged, static_cast<UINT>(shown.enlarged));
    SendDlgItemMessageW(dialog, kNumberRange, kSetRange, 0, MAKELONG(1000, 10));
    wchar_t text[16];
    std::swprintf(text, 16, L"%d", static_cast<int>(settings.scriptParam));
    SendDlgItemMessageW(dialog, kNumber, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    // The presentation choices, in the language of the dialog, each showing its value as read.
    for (int32_t i = 0; i < CHOICE_COUNT; ++i) {
        const ChoiceKey& key = CHOICE_KEYS[i];
        SetDlgItemTextW(dialog, kChoiceLabel + i, W32wide(japaneseTexts ? key.labelJa : key.labelEn).c_str());
        for (int32_t v = 0; v < key.count; ++v) {
            const std::wstring entry = W32wide(japaneseTexts ? key.values[v].textJa : key.values[v].textEn);
            SendDlgItemMessageW(dialog, kChoiceList + i, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
        }
        SendDlgItemMessageW(dialog, kChoiceList + i, CB_SETCURSEL,
                            static_cast<WPARAM>(choiceGet(settings.present, static_cast<ChoiceId>(i))), 0);
    }
}

// The choices as the lists show them; a list the dialog lacks, or without a selection, keeps the
// value read.
PresentChoice chosen(HWND dialog) {
    PresentChoice choice = settings.present;
    for (int32_t i = 0; i < CHOICE_COUNT; ++i) {
        const LRESULT selected = SendDlgItemMessageW(dialog, kChoiceList + i, CB_GETCURSEL, 0, 0);
        if (GetDlgItem(dialog, kChoiceList + i) && selected >= 0)
            choiceSet(&choice, static_cast<ChoiceId>(i), static_cast<int32_t>(selected));
    }
    return choice;
}

// The system's words for an error code, without the line break it ends with.
std::wstring reasonText(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring reason = n && text ? std::wstring(text, n) : std::wstring();
    if (text) LocalFree(text);
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L' ' || reason.back() == L'.'))
        reason.pop_back();
    wchar_t code[32];
    std::swprintf(code, 32, L"error %lu", static_cast<unsigned long>(error));
    return reason.empty() ? std::wstring(code) : reason + L" (" + code + L")";
}

// The one case where a choice would be lost without a word: the user is told where and why, and
// the dialog stays open with the choices as they are (OK again, or Cancel).
void reportWriteFailure(HWND dialog, DWORD error) {
    const std::wstring path = W32wide(settings.settingsPath);
    const std::wstring reason = reasonText(error);
    std::wstring text = japaneseTexts ? L"設定を保存できませんでした。\n\n" : L"The settings could not be saved.\n\n";
    text += path + L"\n\n" + reason;
    const std::string line = "configDialog : Cannot write '" + std::string(settings.settingsPath) + "': " + W32utf8(reason.c_str()) + "\n";
    PLTdebugOutput(line.c_str());
    MessageBoxW(dialog, text.c_str(), L"Yukiwari", MB_OK | MB_ICONERROR);
}

bool confirm(HWND dialog) {
    char text[258] = {};
    *reinterpret_cast<WORD*>(text) = 256;   // EM_GETLINE reads the capacity from the buffer
    LRESULT got = SendDlgItemMessageA(dialog, kNumber, EM_GETLINE, 0, reinterpret_cast<LPARAM>(text));
    if (got < 0 || got > 256) got = 0;
    text[got] = 0;
    const PresentChoice choice = chosen(dialog);
    SetLastError(0);
    if (settingsWriteFromDialog(static_cast<int32_t>(IsDlgButtonChecked(dialog, kFullScreen)),
                                static_cast<int32_t>(IsDlgButtonChecked(dialog, kExtra)),
                                static_cast<int32_t>(IsDlgButtonChecked(dialog, kEnlarged)), text, &choice))
        return true;
    const DWORD error = GetLastError();
    reportWriteFailure(dialog, error ? error : ERROR_WRITE_FAULT);
    return false;
}

INT_PTR CALLBACK configDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        initialise(dialog);
        return TRUE;   // the dialog manager sets the default focus
    case WM_COMMAND:
        switch (LOWORD(wparam)) {
        case IDOK:
            if (confirm(dialog)) EndDialog(dialog, 0);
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

// Japanese for a Japanese user interface, English for every other; either resource stands in for
// the other when a build lacks one.
const DLGTEMPLATE* dialogTemplate(HINSTANCE instance) {
    japaneseTexts = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE;
    const WORD wanted = japaneseTexts ? MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT) : MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    const WORD other = japaneseTexts ? MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US) : MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
    HRSRC found = FindResourceExW(instance, MAKEINTRESOURCEW(5), MAKEINTRESOURCEW(kDialogId), wanted);
    if (!found) {
        found = FindResourceExW(instance, MAKEINTRESOURCEW(5), MAKEINTRESOURCEW(kDialogId), other);
        japaneseTexts = !japaneseTexts;
    }
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    return loaded ? static_cast<const DLGTEMPLATE*>(LockResource(loaded)) : nullptr;
}
}  // namespace

// Called before the dialog is shown, to register the window classes its controls need: the common
// controls of version 6, which the manifest asks for (themed buttons).
int dialogClassHook(void*) {
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);
    return 1;
}

intptr_t W32runConfigDialog(void* instance, void* parent) {
    dialogInstance = static_cast<HINSTANCE>(instance);
    if (!dialogClassHook(instance)) return -1;
    const DLGTEMPLATE* dialog = dialogTemplate(dialogInstance);
    if (!dialog) return -1;
    // The wide form: the texts reach the controls as written, whatever the ANSI code page.
    return DialogBoxIndirectParamW(dialogInstance, dialog, static_cast<HWND>(parent), configDialogProc, 0);
}
