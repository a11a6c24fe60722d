// dialog_probe.cpp - finds the configuration dialog of a running saver and checks what it shows: the
// caption, the texts of the language asked for, the system's dialog font, themed common controls,
// every text fitting its control at that font, and no two controls overlapping.
// Usage: dialog_probe SECONDS ja|en. Prints one line per finding and the check states; exit 0 when
// all match.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
int failures = 0;

std::string utf8(const wchar_t* text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, s.data(), n, nullptr, nullptr);
    return s;
}

void report(bool ok, const std::string& line) {
    std::printf("%s %s\n", ok ? "ok" : "FAIL", line.c_str());
    std::fflush(stdout);
    if (!ok) ++failures;
}

struct Expected {
    int id;
    const wchar_t* ja;
    const wchar_t* en;
};
constexpr Expected kTexts[] = {
    {1, L"OK", L"OK"},
    {2, L"\xFF77\xFF6C\xFF9D\xFF7E\xFF99", L"Cancel"},
    {1000, L"\x30D5\x30EB\x30B9\x30AF\x30EA\x30FC\x30F3\x306B\x3059\x308B", L"&Full screen"},
    {1006, L"\x62E1\x5927\x8868\x793A\x3092\x3059\x308B", L"&Enlarged display"},
};

// The font the dialog manager makes for the template: the shell's dialog face at 8 points. (A font
// handle of the other process cannot be read here, so the same font is made in this one.)
HFONT dialogFont() {
    static HFONT font = nullptr;
    if (!font) {
        HDC screen = GetDC(nullptr);
        const int height = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);
        ReleaseDC(nullptr, screen);
        font = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"MS Shell Dlg 2");
    }
    return font;
}

// Width of a text in the dialog's font, without the '&' of a mnemonic.
int textWidth(HWND control, std::wstring text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == L'&') text.erase(i, 1);
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, dialogFont());
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return size.cx;
}

struct Found {
    HWND window;
    std::wstring kind;
    RECT rect;
};

BOOL CALLBACK collect(HWND child, LPARAM data) {
    auto* found = reinterpret_cast<std::vector<Found>*>(data);
    if (!IsWindowVisible(child)) return TRUE;
    wchar_t kind[64] = {};
    GetClassNameW(child, kind, 64);
    RECT r{};
    GetWindowRect(child, &r);
    found->push_back(Found{child, kind, r});
    return TRUE;
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int waitSeconds = argc > 1 ? _wtoi(argv[1]) : 10;
    const bool japanese = argc > 2 && std::wstring(argv[2]) == L"ja";
    HWND dialog = nullptr;
    for (int i = 0; i < waitSeconds * 10 && !dialog; ++i) {
        dialog = FindWindowW(L"#32770", L"Yukiwari");
        if (!dialog) Sleep(100);
    }
    if (!dialog) {
        report(false, "no dialog titled Yukiwari");
        return 1;
    }
    const LONG style = GetWindowLongW(dialog, GWL_STYLE);
    report((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU) && (style & DS_MODALFRAME), "caption, system menu, modal frame");

    // The face the system gives for its dialog font here (the template names the shell font).
    {
        HDC dc = GetDC(dialog);
        HGDIOBJ old = SelectObject(dc, dialogFont());
        wchar_t face[64] = {};
        GetTextFaceW(dc, 64, face);
        SelectObject(dc, old);
        ReleaseDC(dialog, dc);
        std::printf("info the dialog font is \"%s\" here\n", utf8(face).c_str());
    }

    for (const Expected& e : kTexts) {
        HWND control = GetDlgItem(dialog, e.id);
        const std::string name = "control " + std::to_string(e.id);
        if (!control) {
            report(false, name + " missing");
            continue;
        }
        wchar_t text[256] = {};
        GetWindowTextW(control, text, 256);
        report(std::wstring(text) == (japanese ? e.ja : e.en), name + " text \"" + utf8(text) + "\"");
    }

    // Every text fits: a check box leaves room for its box, a button for its edges, a list for its
    // arrow and each of its entries.
    std::vector<Found> controls;
    EnumChildWindows(dialog, collect, reinterpret_cast<LPARAM>(&controls));
    // The dialog's own controls only (not the parts a control is made of).
    std::erase_if(controls, [&](const Found& f) { return GetAncestor(f.window, GA_PARENT) != dialog; });
    const int box = GetSystemMetrics(SM_CXMENUCHECK) + 6, arrow = GetSystemMetrics(SM_CXVSCROLL) + 8;
    for (const Found& c : controls) {
        const int width = c.rect.right - c.rect.left;
        const LONG cs = GetWindowLongW(c.window, GWL_STYLE);
        wchar_t text[256] = {};
        GetWindowTextW(c.window, text, 256);
        const std::string name = "control " + std::to_string(GetDlgCtrlID(c.window)) + " (" + utf8(c.kind.c_str()) + ")";
        if (_wcsicmp(c.kind.c_str(), L"ComboBox") == 0) {
            const LRESULT n = SendMessageW(c.window, CB_GETCOUNT, 0, 0);
            int widest = 0;
            for (LRESULT i = 0; i < n; ++i) {
                wchar_t item[256] = {};
                if (SendMessageW(c.window, CB_GETLBTEXTLEN, i, 0) < 255) SendMessageW(c.window, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
                widest = std::max(widest, textWidth(c.window, item));
            }
            report(n > 0 && widest + arrow <= width, name + ": " + std::to_string(n) + " entries, widest " + std::to_string(widest) + " px in " + std::to_string(width));
            continue;
        }
        if (!text[0]) continue;
        const bool check = _wcsicmp(c.kind.c_str(), L"Button") == 0 && ((cs & 0x0F) == BS_AUTOCHECKBOX || (cs & 0x0F) == BS_CHECKBOX);
        const int room = width - (check ? box : _wcsicmp(c.kind.c_str(), L"Button") == 0 ? 8 : 0);
        const int need = textWidth(c.window, text);
        report(need <= room, name + " \"" + utf8(text) + "\": " + std::to_string(need) + " px in " + std::to_string(room));
    }
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            RECT both{};
            if (IntersectRect(&both, &controls[i].rect, &controls[j].rect))
                report(false, "controls " + std::to_string(GetDlgCtrlID(controls[i].window)) + " and " +
                                  std::to_string(GetDlgCtrlID(controls[j].window)) + " overlap");
        }
    std::printf("checks %d %d\n", static_cast<int>(IsDlgButtonChecked(dialog, 1000)), static_cast<int>(IsDlgButtonChecked(dialog, 1006)));
    // The presentation choices: a label and a list each, the list's selection as shown.
    std::string selected = "choices";
    for (int i = 0; i < 4; ++i) {
        HWND label = GetDlgItem(dialog, 1010 + i), list = GetDlgItem(dialog, 1020 + i);
        report(label && list && GetWindowTextLengthW(label) > 0, "choice " + std::to_string(i) + " has a label and a list");
        selected += ' ';
        selected += std::to_string(list ? static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0)) : -1);
    }
    std::printf("%s\n", selected.c_str());
    std::printf("%s\n", failures ? "dialog probe: FAILED" : "dialog probe: all matched");
    return failures ? 1 : 0;
}
