// video.cpp - windowing and drawing with GDI: DIB sections with memory contexts per surface, brush
// fills, SRCCOPY block copies, display modes, the 8-bit palette and copies into the saver window.
#include "platform/win32/win32.h"

#include <windows.h>

#include <atomic>
#include <mutex>
#include <cstring>
#include <vector>

#include "platform/present/rectmerge.h"
#include "platform/present/views.h"
#include "platform/win32/gpupresent.h"
#include "platform/win32/dibimage.h"
#include "platform/win32/widepath.h"

namespace {
// What one copy call into the window costs beyond its pixels, in pixels copied: a present by change
// reports hundreds of small rectangles a frame, and under Wine each BitBlt (about 0.3 us of locks
// and clipping) costs as much as copying about 900 pixels.
constexpr int64_t kCopyCallPixels = 1024;

HDC windowContext = nullptr;
HWND contextWindow = nullptr;
bool windowDrawn = false;   // this tick drew into the window (the clock thread's own)
HPALETTE palette = nullptr, previousPalette = nullptr;
std::atomic<bool> prompting{false};

HWND shellWindow = nullptr;
// The prompt and the close request go to the lifecycle's window, which is empty before its start
// has recorded it; everything else to the window the shell made.
HWND saverWindow() { return static_cast<HWND>(W32saverWindow()); }

// GDI's row length for a DIB, which equals the surface's own row rule for every depth it knows.
int32_t dibRowLength(int32_t width, int32_t depth) {
    return static_cast<int32_t>(((static_cast<int64_t>(width) * depth + 31) / 32) * 4);
}

int bitmapCreate(SurfaceBits* s, int32_t rowLength) {
    if (s->width < 1 || s->height < 1) return 0;
    if (s->depth != 4 && s->depth != 8 && s->depth != 16 && s->depth != 24 && s->depth != 32) return 0;
    if (dibRowLength(s->width, s->depth) != rowLength) return 0;
    if (static_cast<int64_t>(rowLength) * s->height > 0x7FFFFFFF) return 0;
    // The header is followed by a colour table for the palette depths; it is left black, since
    // palette pictures are converted by the loaders and never drawn through GDI colours.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = s->width;
    info.header.biHeight = s->height;   // positive: bottom-up rows
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(s->depth);
    info.header.biCompression = BI_RGB;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return 0;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap) DeleteObject(bitmap);
        DeleteDC(dc);
        return 0;
    }
    SelectObject(dc, bitmap);
    std::memset(bits, 0, static_cast<size_t>(rowLength) * static_cast<size_t>(s->height));
    s->pixels = static_cast<uint8_t*>(bits);
    s->bitmap = bitmap;
    s->context = dc;
    return 1;
}

// The context goes first: the bitmap is then selected nowhere and can be freed with its memory.
void forgetPending(const SurfaceBits* s);

void bitmapDestroy(SurfaceBits* s) {
    forgetPending(s);   // a scaled presentation still to come must not read it
    GdiFlush();
    if (s->context) DeleteDC(static_cast<HDC>(s->context));
    if (s->bitmap) DeleteObject(static_cast<HBITMAP>(s->bitmap));
    s->context = nullptr;
    s->bitmap = nullptr;
    s->pixels = nullptr;
}

void fillRect(SurfaceBits* s, Rect r, uint32_t pixel) {
    if (!s->context || r.w <= 0 || r.h <= 0) return;
    HBRUSH brush = CreateSolidBrush(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
    if (!brush) return;
    RECT area{r.x, r.y, r.x + r.w, r.y + r.h};
    FillRect(static_cast<HDC>(s->context), &area, brush);
    DeleteObject(brush);
    GdiFlush();   // the kernels read the pixel memory directly right after
}

int blockCopy(SurfaceBits* dst, int32_t dx, int32_t dy, const SurfaceBits* src, Rect r) {
    if (!dst->context || !src->context) return 0;
    BOOL ok = BitBlt(static_cast<HDC>(dst->context), dx, dy, r.w, r.h, static_cast<HDC>(src->context), r.x, r.y, SRCCOPY);
    GdiFlush();
    return ok ? 1 : 0;
}

void screenMeasure(int32_t* width, int32_t* height, int32_t* depth) {
    HDC screen = GetDC(nullptr);
    *depth = GetDeviceCaps(screen, BITSPIXEL);
    *width = GetDeviceCaps(screen, HORZRES);
    *height = GetDeviceCaps(screen, VERTRES);
    ReleaseDC(nullptr, screen);
}

void currentMode(DisplayModeInfo* out) { screenMeasure(&out->width, &out->height, &out->depth); }

int enumMode(int32_t index, DisplayModeInfo* out) {
    if (index < 0) return 0;
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    if (!EnumDisplaySettingsA(nullptr, static_cast<DWORD>(index), &mode)) return 0;
    *out = DisplayModeInfo{static_cast<int32_t>(mode.dmPelsWidth), static_cast<int32_t>(mode.dmPelsHeight),
                           static_cast<int32_t>(mode.dmBitsPerPel)};
    return 1;
}

// The presentation choices beyond the exact forms: full screen without a mode switch, and the
// enlarged display placed and filtered by the choice. Once per tick the back buffer is rendered by
// change into a window-sized image by the portable scalers (nearest for sharp, bilinear for smooth,
// both by their fast paths), and only the window rectangles that changed are copied to the window.
struct Scaled {
    PresentChoice choice{};
    bool enlarged = false;
    bool fullScreen = false;   // the switch to 640x480 was asked for and left out: the picture is scaled
    bool switched = false;     // the display is in the mode this program switched it to
    int32_t desktopWidth = 0, desktopHeight = 0;   // the mode before the switch
    std::atomic<const SurfaceBits*> pending{nullptr};
    std::atomic<bool> exposed{false};   // set by the window's thread, which must not wait for the lock
    std::atomic<bool> moved{true};      // the window moved or the displays changed (the same thread)
    uint32_t sinceWhole = 0;            // scaled presentations since the whole image was put
    W32image image;   // the window's size, in the back buffer's byte order
    BLTviewState views;
    std::vector<Rect> rects;
    // The system's monitors in window pixels, taken again when the window's place or size changes.
    std::vector<BLTmonitor> monitors;
    RECT monitorsOf{};
};
Scaled scaled;
constexpr uint32_t kWholeEvery = 60;
// The scaled picture is drawn after the tick, outside the frame guard: this keeps the window's
// release from taking the image or the drawing context away under it.
std::mutex scaledLock;

void forgetPending(const SurfaceBits* s) {
    std::lock_guard<std::mutex> g(scaledLock);
    const SurfaceBits* expected = s;
    scaled.pending.compare_exchange_strong(expected, nullptr);
}

bool exactForms(const PresentChoice& c) {
    return c.scaling == SCALE_STRETCH && c.filter == FILTER_SHARP && c.monitors == MONITORS_SPAN;
}
// Full screen off shows the picture 1:1; with a monitor choice the window is split into views too.
bool windowedViews() {
    return !scaled.fullScreen && !scaled.enlarged && !scaled.switched && scaled.choice.monitors != MONITORS_SPAN;
}

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) return TRUE;
    const RECT& r = info.rcMonitor;
    reinterpret_cast<std::vector<BLTmonitor>*>(list)->push_back(
        BLTmonitor{Rect{r.left, r.top, r.right - r.left, r.bottom - r.top}, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
    return TRUE;
}

// The monitors the window covers, in its client pixels. A window smaller than the picture (the
// preview) is one monitor whatever it sits on.
// Asked again only after the window moved or the displays changed (a call to the server each).
const std::vector<BLTmonitor>& windowMonitors(HWND window, const RECT& client) {
    const bool moved = scaled.moved.exchange(false);
    if (!moved && client.right == scaled.monitorsOf.right - scaled.monitorsOf.left &&
        client.bottom == scaled.monitorsOf.bottom - scaled.monitorsOf.top)
        return scaled.monitors;
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const RECT where{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    scaled.monitorsOf = where;
    scaled.monitors.clear();
    if (client.right < 640 || client.bottom < 480) return scaled.monitors;
    EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&scaled.monitors));
    for (BLTmonitor& m : scaled.monitors) m.r.x -= origin.x, m.r.y -= origin.y;
    return scaled.monitors;
}

void releaseImage() {
    W32imageRelease(&scaled.image);
    scaled.monitorsOf = RECT{};
    scaled.moved.store(true);
    BLTviewsForget(&scaled.views);
}

int windowStretchScaled(const SurfaceBits* back) {
    if (!windowContext || !back->context || !contextWindow) return 0;
    RECT client{};
    GetClientRect(contextWindow, &client);
    if (client.right < 1 || client.bottom < 1 || !W32imageEnsure(&scaled.image, client.right, client.bottom)) return 0;
    const PresentScaling scaling = scaled.fullScreen || scaled.enlarged ? scaled.choice.scaling : SCALE_CENTRE;
    const std::vector<BLTview> views = BLTlayout(client.right, client.bottom, windowMonitors(contextWindow, client),
                                                 scaled.choice.monitors, scaling, back->width, back->height);
    const bool exposed = scaled.exposed.exchange(false);
    if (exposed) W32gpuExposed();
    // The GPU where it is on; else, or when it fails now, the software path draws the whole picture.
    if (W32gpuPresent(contextWindow, back, views, scaled.choice.filter)) return 1;
    BLTsetViews(&scaled.views, views, scaled.choice.filter);
    if (exposed) BLTviewsForget(&scaled.views);
    GdiFlush();
    const W32image& im = scaled.image;
    const BLTtarget image{reinterpret_cast<uint8_t*>(im.bits), im.width * 4, im.width, im.height, im.width, im.height};
    scaled.rects.clear();
    BLTviewsRender(&scaled.views, image, back, &scaled.rects);
    // Once a second the whole image goes to the window, as the 1:1 copies put the whole buffer every
    // few frames: what the window lost without a paint message (under Wine, the frames drawn before
    // its X window is mapped) comes back.
    if (++scaled.sinceWhole >= kWholeEvery) {
        scaled.sinceWhole = 0;
        scaled.rects.assign(1, Rect{0, 0, im.width, im.height});
    }
    BLTmergeRects(&scaled.rects, kCopyCallPixels);
    if (!scaled.rects.empty()) windowDrawn = true;
    int ok = 1;
    for (const Rect& r : scaled.rects)
        if (r.w > 0 && r.h > 0 && !BitBlt(windowContext, r.x, r.y, r.w, r.h, im.context, r.x, r.y, SRCCOPY)) ok = 0;
    return ok;
}

// Temporary for this program (CDS_FULLSCREEN): the user's stored mode is never touched. With the
// choice of no mode switch, the switch to 640x480 is left out and reported as made: the copies keep
// the 640x480 layout and the picture is scaled over the screen by the scaling choice.
int changeMode(int32_t width, int32_t height, int32_t depth) {
    if (width > 0 && height > 0 && scaled.choice.modeSwitch == 0) {
        RECT screen{};
        GetClientRect(GetDesktopWindow(), &screen);
        const bool restore = width == screen.right && height == screen.bottom;
        scaled.fullScreen = !restore;
        if (scaled.fullScreen || depth == 0) return 1;
    }
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    if (width > 0 && height > 0) {
        mode.dmFields |= DM_PELSWIDTH | DM_PELSHEIGHT;
        mode.dmPelsWidth = static_cast<DWORD>(width);
        mode.dmPelsHeight = static_cast<DWORD>(height);
    }
    if (depth > 0) {
        mode.dmFields |= DM_BITSPERPEL;
        mode.dmBitsPerPel = static_cast<DWORD>(depth);
    }
    if (!mode.dmFields) return 1;
    int32_t depthNow = 0;
    if (!scaled.switched) screenMeasure(&scaled.desktopWidth, &scaled.desktopHeight, &depthNow);
    if (ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) return 0;
    if (width > 0 && height > 0) scaled.switched = width != scaled.desktopWidth || height != scaled.desktopHeight;
    return 1;
}

void paletteRealize(const uint8_t entries[256][4]) {
    if (!windowContext || palette) return;
    struct {
        WORD version, count;
        PALETTEENTRY entries[256];
    } logical{};
    logical.version = 0x300;
    logical.count = 256;
    for (int i = 0; i < 256; ++i)
        logical.entries[i] = PALETTEENTRY{entries[i][0], entries[i][1], entries[i][2], entries[i][3]};
    palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical));
    if (!palette) return;
    previousPalette = SelectPalette(windowContext, palette, TRUE);
    RealizePalette(windowContext);
}

void paletteRelease() {
    if (!palette) return;
    if (windowContext && previousPalette) SelectPalette(windowContext, previousPalette, FALSE);
    DeleteObject(palette);
    palette = nullptr;
    previousPalette = nullptr;
}

int windowAcquire() {
    if (windowContext) return 1;
    contextWindow = shellWindow;
    windowContext = GetDC(contextWindow);
    if (!windowContext) return 0;
    // Shrinking drops or repeats whole pixels instead of AND-ing neighbours together (the default).
    SetStretchBltMode(windowContext, COLORONCOLOR);
    return 1;
}

void windowRelease() {
    std::lock_guard<std::mutex> g(scaledLock);
    releaseImage();
    W32gpuRelease();
    scaled.pending.store(nullptr);
    if (!windowContext) return;
    ReleaseDC(contextWindow, windowContext);
    windowContext = nullptr;
    contextWindow = nullptr;
}

int windowCopy(const SurfaceBits* back, Rect r, int32_t wx, int32_t wy) {
    if (!windowContext || !back->context) return 0;
    if (scaled.fullScreen || windowedViews()) {   // the whole buffer once, after the tick
        scaled.pending.store(back);
        return 1;
    }
    windowDrawn = true;
    return BitBlt(windowContext, wx, wy, r.w, r.h, static_cast<HDC>(back->context), r.x, r.y, SRCCOPY) ? 1 : 0;
}

int windowStretch(const SurfaceBits* back, int32_t width, int32_t height) {
    if (!windowContext || !back->context) return 0;
    if (scaled.fullScreen || (scaled.enlarged && !exactForms(scaled.choice) && width >= 640 && height >= 480)) {
        scaled.pending.store(back);
        return 1;
    }
    windowDrawn = true;
    return StretchBlt(windowContext, 0, 0, width, height, static_cast<HDC>(back->context), 0, 0, back->width,
                      back->height, SRCCOPY)
               ? 1
               : 0;
}

void windowRaise() {
    if (shellWindow) BringWindowToTop(shellWindow);
}
void windowShow() {
    if (shellWindow) ShowWindow(shellWindow, SW_SHOWNORMAL);
}
void windowMeasure(int32_t* width, int32_t* height) {
    RECT r{};
    if (shellWindow) GetWindowRect(shellWindow, &r);
    *width = r.right - r.left;
    *height = r.bottom - r.top;
}
void windowClose(int32_t code) {
    if (saverWindow()) SendMessageA(saverWindow(), WM_CLOSE, static_cast<WPARAM>(static_cast<uint32_t>(code)), 0);
}
void postQuit(int32_t code) { PostQuitMessage(code); }

int askRetryCancel(const char* text) {
    prompting.store(true);
    // The text names a path, which is UTF-8 inside the program.
    int answer = MessageBoxW(saverWindow(), W32wide(text).c_str(), L"", MB_RETRYCANCEL);
    prompting.store(false);
    return answer == IDRETRY ? 1 : 0;
}

constexpr PlatformVideo win32Video = {
    "win32", bitmapCreate, bitmapDestroy, fillRect, blockCopy,
    currentMode, enumMode, changeMode, screenMeasure, paletteRealize, paletteRelease,
    windowAcquire, windowRelease, windowCopy, windowStretch,
    windowRaise, windowShow, windowMeasure, windowClose, postQuit, askRetryCancel,
};
}  // namespace

const PlatformVideo* W32video() { return &win32Video; }
void W32videoSetPresentation(const PresentChoice& choice, bool enlarged) {
    scaled.choice = choice;
    scaled.enlarged = enlarged;
}
void W32videoAfterTick() {
    std::lock_guard<std::mutex> g(scaledLock);
    if (const SurfaceBits* back = scaled.pending.exchange(nullptr)) windowStretchScaled(back);
    // Wine puts a window's drawing on the X screen when the drawing thread looks at its messages,
    // otherwise only every 50 ms (a fifth of the frames drawn): a look after every drawn tick shows
    // each frame. Elsewhere it is a cheap call that finds no message (the clock thread gets none).
    if (windowDrawn) {
        windowDrawn = false;
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    }
}
void W32videoExposed() { scaled.exposed.store(true); }
void W32videoMoved() { scaled.moved.store(true); }
void W32setShellWindow(void* window) { shellWindow = static_cast<HWND>(window); }
bool W32promptShowing() { return prompting.load(); }
