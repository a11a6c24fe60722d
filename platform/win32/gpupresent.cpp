// gpupresent.cpp - the scaled presentation through Direct2D: the run's one decision (forced, off, or a
// hardware adapter), a window target with the back buffer's bitmap fed by changed rectangles, the views
// drawn nearest, bilinear or nearest to a whole factor then bilinear, the target made again when the
// device is lost, and the read-back check of YUKIWARI_VERIFY.
#include "platform/win32/gpupresent.h"

#include <windows.h>
#include <d2d1.h>
#include <dxgi.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/debug.h"
#include "platform/present/readback.h"
#include "platform/win32/dibimage.h"

namespace {
using CreateFactoryFn = HRESULT(WINAPI*)(D2D1_FACTORY_TYPE, REFIID, const D2D1_FACTORY_OPTIONS*, void**);
using CreateDxgiFn = HRESULT(WINAPI*)(REFIID, void**);
constexpr HRESULT kTargetLost = static_cast<HRESULT>(D2DERR_RECREATE_TARGET);

struct Middle {   // sharp-smooth: the picture at a whole factor, drawn nearest
    int32_t factor;
    ID2D1BitmapRenderTarget* target;
};

struct GpuState {
    enum Decision { UNDECIDED, ON, OFF } decision = UNDECIDED;
    bool forced = false;
    HMODULE library = nullptr;
    ID2D1Factory* factory = nullptr;
    HWND window = nullptr;
    ID2D1HwndRenderTarget* target = nullptr;
    ID2D1Bitmap* bitmap = nullptr;          // the back buffer
    std::vector<Middle> middles;
    uint32_t width = 0, height = 0;         // the target's size in pixels
    std::vector<uint32_t> shadow;           // the back buffer as the bitmap holds it, top row first
    int32_t srcWidth = 0, srcHeight = 0;
    std::vector<BLTview> views;
    PresentFilter filter = FILTER_SHARP;
    bool repaint = true;
    uint32_t presents = 0;
    uint64_t rowsUploaded = 0;
    bool stats = false;                     // YUKIWARI_STATS
    // YUKIWARI_VERIFY
    bool verify = false;
    uint32_t compared = 0, differed = 0;
    int largest = 0;                        // the largest channel difference of a matching read
    DWORD lastVerifyMs = 0;
    W32image read;   // the screen read back
    std::vector<uint32_t> want;
    // Test-only (YUKIWARI_GPU_FAULT=lost@N or fail@N): the Nth present reports a lost device or a
    // failure, so that the target's renewal and the fallback can be seen to work.
    char faultKind = 0;
    uint32_t faultAt = 0;
};
GpuState gs;

void line(const char* format, ...) __attribute__((format(printf, 1, 2)));
void line(const char* format, ...) {
    char text[400] = "W32gpuPresent : ";
    const size_t used = std::strlen(text);
    va_list args;
    va_start(args, format);
    std::vsnprintf(text + used, sizeof text - used - 1, format, args);
    va_end(args);
    std::strcat(text, "\n");
    PLTdebugOutput(text);
}

template <class T> void drop(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

// The largest difference of two pixels' colour channels.
int channelGap(uint32_t a, uint32_t b) {
    int gap = 0;
    for (int c = 0; c < 24; c += 8) gap = std::max(gap, std::abs(static_cast<int>((a >> c) & 0xFF) - static_cast<int>((b >> c) & 0xFF)));
    return gap;
}

D2D1_PIXEL_FORMAT pixelFormat() { return D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_IGNORE); }

std::string narrow(const wchar_t* text) {
    char out[256] = "";
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out, sizeof out, nullptr, nullptr);
    return out;
}

// Wine's Direct3D runs over the host's GL, and Wine 8 reports any GL it has no table entry for (Mesa's
// llvmpipe among them) as a hardware card: only the GL renderer's name tells. Empty when not known.
std::string wineGlRenderer() {
    HMODULE gl = LoadLibraryA("opengl32.dll");
    if (!gl) return {};
    using CreateFn = HGLRC(WINAPI*)(HDC);
    using MakeFn = BOOL(WINAPI*)(HDC, HGLRC);
    using DeleteFn = BOOL(WINAPI*)(HGLRC);
    using StringFn = const unsigned char*(WINAPI*)(unsigned);
    auto create = reinterpret_cast<CreateFn>(reinterpret_cast<void*>(GetProcAddress(gl, "wglCreateContext")));
    auto make = reinterpret_cast<MakeFn>(reinterpret_cast<void*>(GetProcAddress(gl, "wglMakeCurrent")));
    auto remove = reinterpret_cast<DeleteFn>(reinterpret_cast<void*>(GetProcAddress(gl, "wglDeleteContext")));
    auto getString = reinterpret_cast<StringFn>(reinterpret_cast<void*>(GetProcAddress(gl, "glGetString")));
    std::string name;
    HWND probe = nullptr;
    if (create && make && remove && getString)
        probe = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (HDC dc = probe ? GetDC(probe) : nullptr) {
        PIXELFORMATDESCRIPTOR pfd{};
        pfd.nSize = sizeof pfd;
        pfd.nVersion = 1;
        pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        pfd.iPixelType = PFD_TYPE_RGBA;
        pfd.cColorBits = 32;
        const int format = ChoosePixelFormat(dc, &pfd);
        if (format && SetPixelFormat(dc, format, &pfd))
            if (HGLRC context = create(dc)) {
                if (make(dc, context)) {
                    if (const unsigned char* r = getString(0x1F01)) name = reinterpret_cast<const char*>(r);   // GL_RENDERER
                    make(nullptr, nullptr);
                }
                remove(context);
            }
        ReleaseDC(probe, dc);
    }
    if (probe) DestroyWindow(probe);
    FreeLibrary(gl);
    return name;
}

// Whether the first adapter is a hardware one; `about` names it (or says why not).
bool hardwareAdapter(std::string* about) {
    HMODULE dxgi = LoadLibraryA("dxgi.dll");
    auto create = dxgi ? reinterpret_cast<CreateDxgiFn>(reinterpret_cast<void*>(GetProcAddress(dxgi, "CreateDXGIFactory1"))) : nullptr;
    IDXGIFactory1* factory = nullptr;
    const HRESULT hr = create ? create(__uuidof(IDXGIFactory1), reinterpret_cast<void**>(&factory)) : E_NOINTERFACE;
    IDXGIAdapter1* adapter = nullptr;
    DXGI_ADAPTER_DESC1 d{};
    const bool described = factory && factory->EnumAdapters1(0, &adapter) == S_OK && adapter->GetDesc1(&d) == S_OK;
    drop(adapter);
    drop(factory);
    char text[300];
    if (!described) {
        std::snprintf(text, sizeof text, "no adapter known (dxgi.dll %s, hr 0x%08lx)", dxgi ? "loaded" : "missing",
                      static_cast<unsigned long>(hr));
        *about = text;
        return false;
    }
    std::snprintf(text, sizeof text, "%s, %04x:%04x", narrow(d.Description).c_str(), d.VendorId, d.DeviceId);
    *about = text;
    // The system's software adapter (the basic render driver).
    if ((d.Flags & DXGI_ADAPTER_FLAG_SOFTWARE) || (d.VendorId == 0x1414 && d.DeviceId == 0x8c)) {
        *about += ", the system's software adapter";
        return false;
    }
    using WineVersionFn = const char* (*)();
    if (reinterpret_cast<WineVersionFn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version")))) {
        const std::string gl = wineGlRenderer();
        *about += ", under Wine over GL '" + (gl.empty() ? std::string("?") : gl) + "'";
        if (gl.empty() || gl.find("llvmpipe") != std::string::npos || gl.find("softpipe") != std::string::npos ||
            gl.find("swrast") != std::string::npos || gl.find("GDI Generic") != std::string::npos) {
            *about += ", a software one";
            return false;
        }
    }
    return true;
}

bool decide() {
    const char* present = std::getenv("YUKIWARI_PRESENT");
    if (present && std::strcmp(present, "software") == 0) {
        line("Software presentation (YUKIWARI_PRESENT=software)");
        return false;
    }
    gs.forced = present && std::strcmp(present, "gpu") == 0;
    gs.verify = std::getenv("YUKIWARI_VERIFY") != nullptr;
    gs.stats = std::getenv("YUKIWARI_STATS") != nullptr;
    if (const char* fault = std::getenv("YUKIWARI_GPU_FAULT")) {
        unsigned at = 0;
        char kind[8] = "";
        if (std::sscanf(fault, "%7[a-z]@%u", kind, &at) == 2 && at > 0 && (!std::strcmp(kind, "lost") || !std::strcmp(kind, "fail"))) {
            gs.faultKind = kind[0];
            gs.faultAt = at;
        }
    }
    gs.library = LoadLibraryA("d2d1.dll");
    auto create =
        gs.library ? reinterpret_cast<CreateFactoryFn>(reinterpret_cast<void*>(GetProcAddress(gs.library, "D2D1CreateFactory"))) : nullptr;
    if (!create) {
        line("Software presentation, Direct2D is missing (d2d1.dll: error %lu)", static_cast<unsigned long>(GetLastError()));
        return false;
    }
    // Multi-threaded: the window's release may come from another thread than the presents.
    const HRESULT hr = create(D2D1_FACTORY_TYPE_MULTI_THREADED, __uuidof(ID2D1Factory), nullptr, reinterpret_cast<void**>(&gs.factory));
    if (FAILED(hr) || !gs.factory) {
        gs.factory = nullptr;
        line("Software presentation, no Direct2D factory (hr 0x%08lx)", static_cast<unsigned long>(hr));
        return false;
    }
    std::string about;
    const bool hardware = hardwareAdapter(&about);
    if (!hardware && !gs.forced) {
        line("Software presentation, no hardware adapter (%s)", about.c_str());
        return false;
    }
    line("Direct2D presentation (%s%s)", about.c_str(), gs.forced ? "; forced by YUKIWARI_PRESENT=gpu" : "");
    return true;
}

void dropTarget() {
    for (Middle& m : gs.middles) drop(m.target);
    gs.middles.clear();
    drop(gs.bitmap);
    drop(gs.target);
    gs.window = nullptr;
    gs.width = gs.height = 0;
    gs.repaint = true;
}

void dropRead() { W32imageRelease(&gs.read); }

// The window's target and the back buffer's bitmap, made from the whole back buffer.
HRESULT makeTarget(HWND window, uint32_t width, uint32_t height, const SurfaceBits* back) {
    // At 96 dots per inch a target unit is a pixel.
    const D2D1_RENDER_TARGET_PROPERTIES rp = D2D1::RenderTargetProperties(
        gs.forced ? D2D1_RENDER_TARGET_TYPE_DEFAULT : D2D1_RENDER_TARGET_TYPE_HARDWARE, pixelFormat(), 96.0f, 96.0f);
    // The frame clock paces: a present never waits for the display.
    const D2D1_HWND_RENDER_TARGET_PROPERTIES hp =
        D2D1::HwndRenderTargetProperties(window, D2D1::SizeU(width, height), D2D1_PRESENT_OPTIONS_IMMEDIATELY);
    HRESULT hr = gs.factory->CreateHwndRenderTarget(&rp, &hp, &gs.target);
    if (FAILED(hr)) {
        gs.target = nullptr;
        return hr;
    }
    gs.target->SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
    gs.window = window;
    gs.width = width, gs.height = height;
    gs.srcWidth = back->width, gs.srcHeight = back->height;
    const size_t w = static_cast<size_t>(back->width);
    gs.shadow.assign(w * static_cast<size_t>(back->height), 0);
    for (int32_t y = 0; y < back->height; ++y)
        std::memcpy(gs.shadow.data() + static_cast<size_t>(y) * w, back->row0 + static_cast<intptr_t>(y) * back->stride, w * 4);
    const D2D1_BITMAP_PROPERTIES bp = D2D1::BitmapProperties(pixelFormat(), 96.0f, 96.0f);
    hr = gs.target->CreateBitmap(D2D1::SizeU(static_cast<UINT32>(back->width), static_cast<UINT32>(back->height)), gs.shadow.data(),
                                 static_cast<UINT32>(w * 4), &bp, &gs.bitmap);
    if (FAILED(hr)) gs.bitmap = nullptr;
    gs.repaint = true;
    return hr;
}

// Compares the back buffer with the bitmap's copy; each run of changed rows goes to the bitmap as the
// rectangle of its changed columns. True when anything changed.
bool upload(const SurfaceBits* back, HRESULT* hr) {
    const int32_t w = gs.srcWidth;
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    bool any = false;
    for (int32_t y = 0; y < gs.srcHeight;) {
        const uint32_t* from = reinterpret_cast<const uint32_t*>(back->row0 + static_cast<intptr_t>(y) * back->stride);
        uint32_t* to = gs.shadow.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        if (std::memcmp(from, to, rowBytes) == 0) {
            ++y;
            continue;
        }
        int32_t y1 = y, x0 = w, x1 = 0;
        for (; y1 < gs.srcHeight; ++y1) {
            const uint32_t* f = reinterpret_cast<const uint32_t*>(back->row0 + static_cast<intptr_t>(y1) * back->stride);
            uint32_t* t = gs.shadow.data() + static_cast<size_t>(y1) * static_cast<size_t>(w);
            int32_t a = 0, b = w;
            while (a < w && f[a] == t[a]) ++a;
            if (a == w) break;
            while (b > a && f[b - 1] == t[b - 1]) --b;
            std::memcpy(t + a, f + a, static_cast<size_t>(b - a) * 4);
            x0 = std::min(x0, a), x1 = std::max(x1, b);
        }
        const D2D1_RECT_U r{static_cast<UINT32>(x0), static_cast<UINT32>(y), static_cast<UINT32>(x1), static_cast<UINT32>(y1)};
        *hr = gs.bitmap->CopyFromMemory(&r, to + x0, static_cast<UINT32>(rowBytes));
        if (FAILED(*hr)) return any;
        gs.rowsUploaded += static_cast<uint64_t>(y1 - y);
        any = true;
        y = y1;
    }
    return any;
}

int32_t wholeFactor(const BLTview& v) { return std::min(v.dest.w / gs.srcWidth, v.dest.h / gs.srcHeight); }
bool atWholeFactor(const BLTview& v) {
    return v.dest.w % gs.srcWidth == 0 && v.dest.h % gs.srcHeight == 0 && v.dest.w / gs.srcWidth == v.dest.h / gs.srcHeight;
}

D2D1_RECT_F rectF(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    return D2D1::RectF(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1));
}

// Sharp-smooth: the picture at the view's largest whole factor (nearest), drawn anew for this present.
HRESULT middleFor(int32_t k, std::vector<int32_t>* drawn, ID2D1Bitmap** out) {
    auto m = std::find_if(gs.middles.begin(), gs.middles.end(), [k](const Middle& x) { return x.factor == k; });
    if (m == gs.middles.end()) {
        const D2D1_SIZE_F size = D2D1::SizeF(static_cast<float>(gs.srcWidth * k), static_cast<float>(gs.srcHeight * k));
        const D2D1_SIZE_U pixels = D2D1::SizeU(static_cast<UINT32>(gs.srcWidth * k), static_cast<UINT32>(gs.srcHeight * k));
        const D2D1_PIXEL_FORMAT format = pixelFormat();
        ID2D1BitmapRenderTarget* t = nullptr;
        const HRESULT hr = gs.target->CreateCompatibleRenderTarget(&size, &pixels, &format, D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS_NONE, &t);
        if (FAILED(hr) || !t) return FAILED(hr) ? hr : E_FAIL;
        t->SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
        gs.middles.push_back(Middle{k, t});
        m = gs.middles.end() - 1;
    }
    if (std::find(drawn->begin(), drawn->end(), k) == drawn->end()) {
        m->target->BeginDraw();
        m->target->SetTransform(D2D1::Matrix3x2F::Identity());
        m->target->DrawBitmap(gs.bitmap, D2D1::RectF(0, 0, static_cast<float>(gs.srcWidth * k), static_cast<float>(gs.srcHeight * k)), 1.0f,
                              D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR, nullptr);
        const HRESULT hr = m->target->EndDraw();
        if (FAILED(hr)) return hr;
        drawn->push_back(k);
    }
    return m->target->GetBitmap(out);
}

// Black, then every view's picture at its dest, clipped to its area.
HRESULT draw() {
    std::vector<int32_t> drawn;
    std::vector<ID2D1Bitmap*> sources(gs.views.size(), nullptr);
    HRESULT hr = S_OK;
    for (size_t i = 0; i < gs.views.size() && SUCCEEDED(hr); ++i)
        if (gs.filter == FILTER_SHARP_SMOOTH && wholeFactor(gs.views[i]) >= 2)
            hr = middleFor(wholeFactor(gs.views[i]), &drawn, &sources[i]);
    if (SUCCEEDED(hr)) {
        gs.target->BeginDraw();
        gs.target->SetTransform(D2D1::Matrix3x2F::Identity());
        gs.target->Clear(D2D1::ColorF(0, 0, 0, 1));
        for (size_t i = 0; i < gs.views.size(); ++i) {
            const BLTview& v = gs.views[i];
            const LONG x0 = std::max<LONG>(v.area.x, 0), y0 = std::max<LONG>(v.area.y, 0);
            const LONG x1 = std::min<LONG>(v.area.x + v.area.w, static_cast<LONG>(gs.width));
            const LONG y1 = std::min<LONG>(v.area.y + v.area.h, static_cast<LONG>(gs.height));
            if (x1 <= x0 || y1 <= y0) continue;
            const D2D1_BITMAP_INTERPOLATION_MODE mode =
                gs.filter == FILTER_SHARP ? D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR : D2D1_BITMAP_INTERPOLATION_MODE_LINEAR;
            gs.target->PushAxisAlignedClip(rectF(x0, y0, x1, y1), D2D1_ANTIALIAS_MODE_ALIASED);
            gs.target->DrawBitmap(sources[i] ? sources[i] : gs.bitmap, rectF(v.dest.x, v.dest.y, v.dest.x + v.dest.w, v.dest.y + v.dest.h),
                                  1.0f, mode, nullptr);
            gs.target->PopAxisAlignedClip();
        }
        hr = gs.target->EndDraw();
    }
    for (ID2D1Bitmap* b : sources) drop(b);
    if (gs.faultAt && gs.presents + 1 == gs.faultAt) {
        hr = gs.faultKind == 'l' ? kTargetLost : E_FAIL;
        gs.faultAt = 0;
    }
    return hr;
}

bool sameViews(const std::vector<BLTview>& views, PresentFilter filter) {
    if (views.size() != gs.views.size() || filter != gs.filter) return false;
    for (size_t i = 0; i < views.size(); ++i) {
        const Rect &a = views[i].area, &b = gs.views[i].area, &c = views[i].dest, &d = gs.views[i].dest;
        if (a.x != b.x || a.y != b.y || a.w != b.w || a.h != b.h || c.x != d.x || c.y != d.y || c.w != d.w || c.h != d.h) return false;
    }
    return true;
}

// What the screen shows of the window's client area, into the read image; false when it cannot be read.
bool readScreen(HWND window, int32_t width, int32_t height) {
    if (!W32imageEnsure(&gs.read, width, height)) return false;
    // The window's own context shows the system's picture of it, not the GPU's: the screen's does.
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    HDC screen = GetDC(nullptr);
    const BOOL ok = screen && BitBlt(gs.read.context, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    if (screen) ReleaseDC(nullptr, screen);
    GdiFlush();
    return ok;
}

void verifyPresent(HWND window, const SurfaceBits* back) {
    const DWORD now = GetTickCount();
    if (gs.compared && now - gs.lastVerifyMs < 400) return;
    const int32_t w = static_cast<int32_t>(gs.width), h = static_cast<int32_t>(gs.height);
    gs.want.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    BLTviewsRenderReference(gs.views, gs.filter, BLTtarget{reinterpret_cast<uint8_t*>(gs.want.data()), w * 4, w, h, w, h}, back);
    bool exact = gs.filter == FILTER_SHARP;
    for (const BLTview& v : gs.views) exact = exact && atWholeFactor(v);
    // The screen may still show the frame before for a moment (the present is queued): read again
    // until it matches or 400 ms have passed.
    bool within = false, read = false;
    for (int i = 0; i < 40 && !within; ++i) {
        if (i) Sleep(10);
        read = readScreen(window, w, h);
        within = read && W32gpuWithinTolerance(gs.read.bits, gs.want.data(), w, h, exact, gs.filter != FILTER_SHARP);
    }
    gs.lastVerifyMs = GetTickCount();
    // A window that is closing (hidden, or no longer on top where its middle is) shows nothing to
    // compare with.
    POINT middle{w / 2, h / 2};
    ClientToScreen(window, &middle);
    if (!within && (!IsWindowVisible(window) || GetAncestor(WindowFromPoint(middle), GA_ROOT) != GetAncestor(window, GA_ROOT))) return;
    ++gs.compared;
    if (within) {
        for (size_t i = 0; i < gs.want.size(); ++i) gs.largest = std::max(gs.largest, channelGap(gs.read.bits[i], gs.want[i]));
        return;
    }
    ++gs.differed;
    if (!read) {
        line("verify: the screen cannot be read");
        return;
    }
    for (int32_t i = 0; i < w * h; ++i)
        if ((gs.read.bits[i] & 0xFFFFFFu) != (gs.want[static_cast<size_t>(i)] & 0xFFFFFFu)) {
            line("verify: present %u differs first at %d,%d: %06x on screen, %06x wanted", gs.presents, static_cast<int>(i % w),
                 static_cast<int>(i / w), static_cast<unsigned>(gs.read.bits[i] & 0xFFFFFFu),
                 static_cast<unsigned>(gs.want[static_cast<size_t>(i)] & 0xFFFFFFu));
            break;
        }
}

// One present; a failure's HRESULT and what failed. The back buffer is known to be 32-bit.
HRESULT presentOnce(HWND window, const SurfaceBits* back, uint32_t width, uint32_t height, const char** what) {
    HRESULT hr = S_OK;
    if (gs.target && (gs.window != window || gs.srcWidth != back->width || gs.srcHeight != back->height)) dropTarget();
    if (!gs.target) {
        *what = "making the target";
        hr = makeTarget(window, width, height, back);
        if (FAILED(hr)) return hr;
    } else if (gs.width != width || gs.height != height) {
        *what = "resizing the target";
        const D2D1_SIZE_U size = D2D1::SizeU(width, height);
        hr = gs.target->Resize(&size);
        if (FAILED(hr)) return hr;
        gs.width = width, gs.height = height;
        gs.repaint = true;
    }
    *what = "updating the bitmap";
    const bool changed = upload(back, &hr);
    if (FAILED(hr)) return hr;
    if (!changed && !gs.repaint) return S_OK;
    *what = "drawing";
    hr = draw();
    if (FAILED(hr)) return hr;
    gs.repaint = false;
    ++gs.presents;
    if (gs.verify) verifyPresent(window, back);
    return S_OK;
}

void turnOff() {
    dropTarget();
    dropRead();
    drop(gs.factory);
    if (gs.library) FreeLibrary(gs.library);
    gs.library = nullptr;
    gs.decision = GpuState::OFF;
}
}  // namespace

bool W32gpuPresent(void* windowHandle, const SurfaceBits* back, const std::vector<BLTview>& views, PresentFilter filter) {
    if (gs.decision == GpuState::UNDECIDED) {
        gs.decision = decide() ? GpuState::ON : GpuState::OFF;
        if (gs.decision == GpuState::OFF) turnOff();
    }
    if (gs.decision != GpuState::ON) return false;
    HWND window = static_cast<HWND>(windowHandle);
    RECT client{};
    if (!back || !back->row0 || back->depth != 32 || back->width < 1 || back->height < 1 || !GetClientRect(window, &client) ||
        client.right < 1 || client.bottom < 1)
        return false;   // nothing the GPU can show: the software path decides
    if (!sameViews(views, filter)) {
        gs.views = views;
        gs.filter = filter;
        gs.repaint = true;
    }
    const uint32_t width = static_cast<uint32_t>(client.right), height = static_cast<uint32_t>(client.bottom);
    const char* what = "";
    HRESULT hr = presentOnce(window, back, width, height, &what);
    if (hr == kTargetLost) {
        // The device was lost: a new target, the whole picture drawn again.
        line("the target was lost (D2DERR_RECREATE_TARGET while %s): made again", what);
        dropTarget();
        hr = presentOnce(window, back, width, height, &what);
    }
    if (SUCCEEDED(hr)) return true;
    line("Direct2D failed (hr 0x%08lx while %s): software presentation from now on", static_cast<unsigned long>(hr), what);
    turnOff();
    return false;
}

void W32gpuExposed() { gs.repaint = true; }

void W32gpuRelease() {
    dropTarget();
    dropRead();
    if ((gs.verify || gs.stats) && (gs.decision == GpuState::ON || gs.presents))
        line("presents=%u uploaded-rows=%llu verified=%u differed=%u largest=%d", gs.presents,
             static_cast<unsigned long long>(gs.rowsUploaded), gs.compared, gs.differed, gs.largest);
}

bool W32gpuWithinTolerance(const uint32_t* got, const uint32_t* want, int32_t width, int32_t height, bool exact, bool smooth) {
    return BLTreadBackMatches(got, want, width, height, exact, smooth, W32GPU_SMOOTH_TOLERANCE);
}
