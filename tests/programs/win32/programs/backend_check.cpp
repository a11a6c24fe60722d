// backend_check.cpp - checks of the Windows backend under the real system calls: DIB surfaces, fills,
// SRCCOPY copies that keep the fourth byte, window copies, files, resources, the clock, debug output.
// Prints one line per check and exits 0 when every check held.
#include <windows.h>

#include <atomic>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/debug.h"
#include "platform/files.h"
#include "platform/resources.h"
#include "platform/win32/win32.h"
#include "tests/support/pixels.h"

namespace {
int failures = 0;

void check(bool ok, const char* name, const std::string& detail = "") {
    std::printf("%s %s%s%s\n", ok ? "ok" : "FAIL", name, detail.empty() ? "" : ": ", detail.c_str());
    std::fflush(stdout);
    if (!ok) ++failures;
}

std::string hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%08X", static_cast<unsigned>(v));
    return b;
}

const PlatformVideo* video;

struct TestSurface {
    SurfaceBits s{};
    TestSurface(int32_t w, int32_t h, int32_t depth) {
        s.width = w;
        s.height = h;
        s.depth = depth;
    }
    bool create(int32_t rowLength) {
        if (!video->bitmapCreate(&s, rowLength)) return false;
        s.stride = -rowLength;
        s.row0 = s.pixels + static_cast<intptr_t>(s.height - 1) * rowLength;
        return true;
    }
    ~TestSurface() {
        if (s.bitmap) video->bitmapDestroy(&s);
    }
    uint32_t& at(int32_t x, int32_t y) { return TESTpixelRef(&s, x, y); }
};

void surfaces() {
    TestSurface a(7, 5, 32);
    check(a.create(28), "32-bit surface created");
    bool zero = true;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) zero = zero && a.at(x, y) == 0;
    check(zero, "new surface is all 0x00000000");

    // A fill paints exactly x..x+w-1, y..y+h-1 (top-down), with the top byte 0 even over alpha.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) a.at(x, y) = 0xFF000000u;
    video->fillRect(&a.s, Rect{2, 1, 3, 2}, 0x00123456u);
    std::string bad;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
            uint32_t want = inside ? 0x00123456u : 0xFF000000u;
            if (a.at(x, y) != want && bad.empty()) bad = "pixel " + std::to_string(x) + "," + std::to_string(y) + " = " + hex(a.at(x, y));
        }
    check(bad.empty(), "fill covers exactly its rectangle with 0x00RRGGBB", bad);

    // SRCCOPY between surfaces keeps all four bytes, the per-pixel alpha included.
    TestSurface b(7, 5, 32);
    b.create(28);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) a.at(x, y) = 0x80000000u * (x & 1) + 0x01000000u * static_cast<uint32_t>(y) + 0x00A1B2C3u + static_cast<uint32_t>(x);
    int copied = video->blockCopy(&b.s, 1, 2, &a.s, Rect{0, 0, 4, 2});
    bad.clear();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            if (b.at(1 + x, 2 + y) != a.at(x, y) && bad.empty()) bad = "got " + hex(b.at(1 + x, 2 + y)) + " want " + hex(a.at(x, y));
    if (b.at(0, 2) != 0 || b.at(5, 2) != 0 || b.at(1, 1) != 0 || b.at(1, 4) != 0) bad += " (copy spilled outside)";
    check(copied && bad.empty(), "block copy keeps all four bytes", bad);

    TestSurface c(3, 2, 24), d(3, 2, 24), e(9, 1, 4);
    check(c.create(12), "24-bit surface of width 3 has 12-byte rows");
    check(!d.create(9), "a row length GDI would not use is refused");
    check(e.create(8), "4-bit surface of width 9 has 8-byte rows");
    TestSurface none(0, 4, 32);
    check(!none.create(0), "a surface without pixels is refused");
}

LRESULT CALLBACK plainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

void pump(DWORD ms) {
    DWORD end = GetTickCount() + ms;
    MSG msg;
    while (static_cast<int32_t>(end - GetTickCount()) > 0) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(1);
    }
}

void windowCopies() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = plainProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "BackendCheckWindow";
    RegisterClassA(&wc);
    HWND w = CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, "backend check", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                             nullptr, nullptr, wc.hInstance, nullptr);
    pump(300);
    W32setShellWindow(w);
    int32_t ww = 0, wh = 0;
    video->windowMeasure(&ww, &wh);
    check(ww == 200 && wh == 100, "window measure gives the outer size", std::to_string(ww) + "x" + std::to_string(wh));
    check(video->windowAcquire(), "window drawing context acquired");
    TestSurface back(64, 48, 32);
    back.create(256);
    video->fillRect(&back.s, Rect{0, 0, 64, 48}, 0x00FF0000u);
    video->fillRect(&back.s, Rect{32, 0, 32, 48}, 0x000000FFu);
    int ok = video->windowCopy(&back.s, Rect{0, 0, 64, 48}, 10, 20);
    GdiFlush();
    HDC dc = GetDC(w);
    COLORREF left = GetPixel(dc, 10 + 5, 20 + 5), right = GetPixel(dc, 10 + 40, 20 + 5), outside = GetPixel(dc, 5, 5);
    check(ok && left == RGB(255, 0, 0) && right == RGB(0, 0, 255) && outside == RGB(0, 0, 0),
          "window copy lands at its place", hex(left) + " " + hex(right) + " " + hex(outside));
    ok = video->windowStretch(&back.s, 128, 96);
    COLORREF sl = GetPixel(dc, 30, 50), sr = GetPixel(dc, 100, 50);
    check(ok && sl == RGB(255, 0, 0) && sr == RGB(0, 0, 255), "stretch covers the window rectangle", hex(sl) + " " + hex(sr));
    ReleaseDC(w, dc);
    video->windowRelease();
    W32setShellWindow(nullptr);
    DestroyWindow(w);
}

void displayModes() {
    DisplayModeInfo now{}, first{};
    video->currentMode(&now);
    check(now.width > 0 && now.height > 0 && now.depth > 0, "current mode measured",
          std::to_string(now.width) + "x" + std::to_string(now.height) + "x" + std::to_string(now.depth));
    check(video->enumMode(0, &first) && first.width > 0, "display modes listed from index 0");
    DisplayModeInfo past{};
    check(!video->enumMode(100000, &past) && !video->enumMode(-1, &past), "listing ends");
    int32_t w = 0, h = 0, d = 0;
    video->desktopMeasure(&w, &h, &d);
    check(w == now.width && h == now.height && d == now.depth, "desktop measure agrees with the mode");
}

std::string readAll(const char* path) {
    PlatformFile f = PLTfileOpenRead(path);
    if (f.handle == -1) return "<none>";
    int64_t n = PLTfileSize(f);
    std::string s(static_cast<size_t>(n < 0 ? 0 : n), '\0');
    if (n > 0 && !PLTfileRead(f, s.data(), s.size())) s = "<read error>";
    PLTfileClose(f);
    return s;
}

void files() {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    std::string base = std::string(dir) + "yukiwari-backend-check";
    CreateDirectoryA(base.c_str(), nullptr);
    std::string path = base + "\\Yukiwari.ini";
    DeleteFileA(path.c_str());
    check(PLTfileOpenRead(path.c_str()).handle == -1, "a missing file does not open");
    check(PLTfileWriteAtomic(path.c_str(), "10030", 6) && readAll(path.c_str()) == std::string("10030\0", 6),
          "atomic write creates the file");
    check(PLTfileWriteAtomic(path.c_str(), "0113", 4) && readAll(path.c_str()) == "0113", "atomic write replaces the file");
    check(GetFileAttributesA((path + ".tmp").c_str()) == INVALID_FILE_ATTRIBUTES, "no temporary file is left");
    PlatformFile held = PLTfileOpenRead(path.c_str());
    PlatformFile second = PLTfileOpenRead(path.c_str());
    check(held.handle != -1 && second.handle == -1, "a file open for reading is not shared");
    PLTfileClose(held);
    PLTfileClose(second);
    check(PLTfileOpenRead(base.c_str()).handle == -1, "a directory does not open as a file");
    char module[MAX_PATH];
    const bool haveModule = PLTmodulePath(module, sizeof module);
    check(haveModule && std::strstr(module, "backend_check") != nullptr, "program path", module);
    char tiny[4];
    check(!PLTmodulePath(tiny, sizeof tiny), "a program path that does not fit is refused");
    PlatformFile relative{-1};
    check(PLTsetCurrentDir(base.c_str()) && (relative = PLTfileOpenRead("Yukiwari.ini")).handle != -1, "current directory set");
    PLTfileClose(relative);
    check(PLTfileWritable(path.c_str()), "an existing file in a writable folder is writable");
    check(!PLTfileWritable((base + "\\missing.ini").c_str()), "a missing file is not");
    check(GetFileAttributesA((path + ".tmp").c_str()) == INVALID_FILE_ATTRIBUTES, "the test leaves no trace");
    char user[1024];
    const bool haveUser = PLTuserConfigDir(user, sizeof user);
    check(haveUser && std::strstr(user, "\\yukiwari") == user + std::strlen(user) - 9, "the per-user folder is %APPDATA%\\yukiwari",
          user);
    // UTF-8 names reach the wide calls: a folder named outside the code page.
    const std::string wide = base + "\\\xE9\x9B\xAA\xCE\xA9";   // snow, Omega
    const std::wstring wideName = std::wstring(base.begin(), base.end()) + L"\\\u96EA\u03A9";
    check(PLTmakeDirs(wide.c_str()) && PLTfileWriteAtomic((wide + "\\a.ini").c_str(), "x", 1) &&
              readAll((wide + "\\a.ini").c_str()) == "x" && GetFileAttributesW((wideName + L"\\a.ini").c_str()) != INVALID_FILE_ATTRIBUTES,
          "UTF-8 paths name the same files as the wide calls");
    check(PLTsetCurrentDir(wide.c_str()) && GetFileAttributesW(L"a.ini") != INVALID_FILE_ATTRIBUTES, "a UTF-8 current directory");
    SetCurrentDirectoryA(dir);
    DeleteFileW((wideName + L"\\a.ini").c_str());
    RemoveDirectoryW(wideName.c_str());
    DeleteFileA(path.c_str());
    SetCurrentDirectoryA(dir);
    RemoveDirectoryA(base.c_str());
}

void resources() {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    check(PLTfindResource("SCRIPT", 103, &data, &size) && size == 24 && std::memcmp(data, "SC3 backend check script", 24) == 0,
          "SCRIPT 103 found in the module with its bytes");
    check(PLTfindResource("GCP", 211, &data, &size) && size == 30 && std::memcmp(data, "CPS", 3) == 0, "GCP 211 found in the module",
          std::to_string(size) + " bytes");
    check(!PLTfindResource("GCP", 212, &data, &size) && !PLTfindResource("GCP", 0, &data, &size) &&
              !PLTfindResource("SCRIPT", 211, &data, &size) && !PLTfindResource("GCP", 70000, &data, &size),
          "absent ids and types are not found");
    const uint8_t mine[3] = {1, 2, 3};
    PLTresourceAdd("GCP", 211, mine, 3);
    check(PLTfindResource("GCP", 211, &data, &size) && size == 3 && data[2] == 3, "a registered resource wins");
    PLTresourceClearAdded();
    check(PLTfindResource("GCP", 211, &data, &size) && size == 30, "clearing brings the module's back");
}

DWORD windowThread = 0, clockThread = 0;
std::atomic<int> ticks{0};
bool onWindowThread = false, oneThread = true;
constexpr int kTicks = 48;   // past the 16 waits that show whether the system's waits are precise
uint32_t entries[kTicks + 4];
void tick() {
    const DWORD self = GetCurrentThreadId();
    if (self == windowThread) onWindowThread = true;
    if (!clockThread) clockThread = self;
    if (self != clockThread) oneThread = false;
    const int n = ticks.load();
    entries[n] = W32timer()->nowMs();
    if (n == 5) Sleep(24);   // one callback longer than the period: the next one comes at once
    ticks.store(n + 1);
    if (n + 1 < kTicks) W32timer()->armOneShot(16, tick);
}

void clockChecks() {
    const PlatformTimer* timer = W32timer();
    windowThread = GetCurrentThreadId();
    uint32_t start = timer->nowMs();
    timer->armOneShot(16, tick);
    while (ticks < kTicks && timer->nowMs() - start < 5000) pump(10);
    uint32_t took = timer->nowMs() - start;
    check(ticks == kTicks && took >= kTicks * 16 - 5, "48 re-armed one-shot callbacks", std::to_string(took) + " ms");
    check(!onWindowThread && oneThread, "callbacks run on one clock thread, off the arming thread");
    // The grid: a re-arm counts from the due time, not from the end of the callback; after the long
    // callback the next comes at once and the grid restarts there.
    const uint32_t early = entries[5] - entries[0], late = entries[19] - entries[7], steady = entries[47] - entries[31];
    check(early >= 80 && early <= 82 && late >= 192 && late <= 196 && entries[6] - entries[5] >= 24 && entries[6] - entries[5] <= 27,
          "callbacks keep a 16 ms grid",
          std::to_string(early) + " ms for 5, " + std::to_string(entries[6] - entries[5]) + " after the long one, " +
              std::to_string(late) + " ms for 12");
    // The last 16, where waits that proved precise are aimed at the due millisecond itself.
    check(steady >= 256 && steady <= 260, "callbacks keep the grid after 30 waits", std::to_string(steady) + " ms for 16");
    timer->armOneShot(16, tick);
    timer->shutdown();
    int before = ticks;
    pump(100);
    check(ticks == before, "no callback after shutdown");
    CalendarTime t{};
    timer->calendarUtc(&t);
    check(t.year >= 2020 && t.month >= 1 && t.month <= 12, "calendar read");
}

void debugOutput() {
    PLTdebugCapture(true);
    PLTdebugOutput("backend check : line\n");
    PLTdebugCapture(false);
    check(PLTdebugCount() == 1 && std::strcmp(PLTdebugEntry(0), "backend check : line\n") == 0, "debug line captured");
    PLTdebugBreak();   // no debugger: must return
    check(true, "debug break without a debugger returns");
}
}  // namespace

int main() {
    video = W32video();
    surfaces();
    displayModes();
    windowCopies();
    files();
    resources();
    clockChecks();
    debugOutput();
    std::printf("%s\n", failures ? "backend check: FAILED" : "backend check: all passed");
    return failures ? 1 : 0;
}
