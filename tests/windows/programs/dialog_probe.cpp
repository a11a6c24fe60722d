// dialog_probe.cpp - finds the configuration dialog of a running saver and checks what it shows:
// caption, the four controls with their texts, kinds, styles and placement in dialog units.
// Usage: dialog_probe [seconds to wait]. Prints one line per finding; exit 0 when all match.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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
    const wchar_t* text;
    LONG kind;   // BS_ type in the low bits of the style
    int x, y, w, h;
};
// The dialog is 139 x 55 dialog units.
constexpr Expected kControls[] = {
    {1, L"OK", BS_DEFPUSHBUTTON, 20, 35, 37, 13},
    {2, L"\xFF77\xFF6C\xFF9D\xFF7E\xFF99", BS_PUSHBUTTON, 83, 35, 37, 13},
    {1000, L"\x30D5\x30EB\x30B9\x30AF\x30EA\x30FC\x30F3\x306B\x3059\x308B", BS_AUTOCHECKBOX, 7, 7, 77, 10},
    {1006, L"\x62E1\x5927\x8868\x793A\x3092\x3059\x308B", BS_AUTOCHECKBOX, 7, 21, 62, 10},
};
}  // namespace

int wmain(int argc, wchar_t** argv) {
    int waitSeconds = argc > 1 ? _wtoi(argv[1]) : 10;
    HWND dialog = nullptr;
    for (int i = 0; i < waitSeconds * 10 && !dialog; ++i) {
        dialog = FindWindowW(L"#32770", L"Yukiwari");
        if (!dialog) Sleep(100);
    }
    if (!dialog) {
        report(false, "no dialog titled Yukiwari");
        return 1;
    }
    RECT client{};
    GetClientRect(dialog, &client);
    LONG style = GetWindowLongW(dialog, GWL_STYLE);
    report((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU) && (style & DS_MODALFRAME), "caption, system menu, modal frame");
    // Dialog units from the client size: 4 horizontal units and 8 vertical units per base unit.
    double unitX = client.right / 139.0, unitY = client.bottom / 55.0;
    std::printf("info client %ldx%ld pixels, %.2f x %.2f pixels per unit\n", client.right, client.bottom, unitX, unitY);
    for (const Expected& e : kControls) {
        HWND control = GetDlgItem(dialog, e.id);
        std::string name = "control " + std::to_string(e.id);
        if (!control) {
            report(false, name + " missing");
            continue;
        }
        wchar_t text[128] = {}, kind[64] = {};
        GetWindowTextW(control, text, 128);
        GetClassNameW(control, kind, 64);
        LONG cs = GetWindowLongW(control, GWL_STYLE);
        report(wcscmp(text, e.text) == 0, name + " text \"" + utf8(text) + "\"");
        report(_wcsicmp(kind, L"Button") == 0 && (cs & 0x0F) == e.kind, name + " kind " + utf8(kind) + " style " + std::to_string(cs & 0x0F));
        report((cs & WS_VISIBLE) && (cs & WS_TABSTOP) && (cs & WS_CHILD), name + " visible child with tab stop");
        RECT r{};
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        auto fits = [](double px, int units, double per) { return std::abs(px - units * per) <= per + 1; };
        bool placed = fits(r.left, e.x, unitX) && fits(r.top, e.y, unitY) && fits(r.right - r.left, e.w, unitX) &&
                      fits(r.bottom - r.top, e.h, unitY);
        char where[96];
        std::snprintf(where, sizeof where, " at %ld,%ld size %ldx%ld pixels", r.left, r.top, r.right - r.left, r.bottom - r.top);
        report(placed, name + where);
    }
    for (int absent : {1001, 1002, 1004}) report(GetDlgItem(dialog, absent) == nullptr, "no control " + std::to_string(absent));
    report(IsDlgButtonChecked(dialog, 1000) <= 1, "check box 1000 state " + std::to_string(IsDlgButtonChecked(dialog, 1000)));
    std::printf("%s\n", failures ? "dialog probe: FAILED" : "dialog probe: all matched");
    return failures ? 1 : 0;
}
