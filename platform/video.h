// video.h - windowing and drawing (facility interface): surface bitmaps, fills and block copies,
// display modes, the palette, copies into the saver window, window operations and the prompt.
#pragma once
#include <cstdint>
#include "platform/surfacebits.h"

struct DisplayModeInfo {
    int32_t width, height, depth;
};

struct PlatformVideo {
    const char* name;
    // Surfaces. bitmapCreate allocates zeroed bottom-up pixel memory of height rows of rowLength bytes
    // and sets s->pixels, s->bitmap and s->context. fillRect gets a rectangle already clipped to s.
    int (*bitmapCreate)(SurfaceBits* s, int32_t rowLength);
    void (*bitmapDestroy)(SurfaceBits* s);
    void (*fillRect)(SurfaceBits* s, Rect r, uint32_t pixel);
    // Block copy (SRCCOPY): all four bytes of each pixel unchanged; r and the destination lie inside.
    int (*blockCopy)(SurfaceBits* dst, int32_t dx, int32_t dy, const SurfaceBits* src, Rect r);
    // Display modes. changeMode: 0 in a field means "not requested"; temporary (not stored).
    void (*currentMode)(DisplayModeInfo* out);
    int (*enumMode)(int32_t index, DisplayModeInfo* out);   // 0 when there are no more
    int (*changeMode)(int32_t width, int32_t height, int32_t depth);
    void (*desktopMeasure)(int32_t* width, int32_t* height, int32_t* depth);
    // The 8-bit palette (red, green, blue, flags per entry).
    void (*paletteRealize)(const uint8_t entries[256][4]);
    void (*paletteRelease)();
    // The saver window's drawing context, held from display setup to release.
    int (*windowAcquire)();
    void (*windowRelease)();
    int (*windowCopy)(const SurfaceBits* back, Rect r, int32_t wx, int32_t wy);    // BitBlt
    int (*windowStretch)(const SurfaceBits* back, int32_t width, int32_t height);  // StretchBlt of the whole buffer
    // Window operations.
    void (*windowRaise)();
    void (*windowShow)();
    void (*windowMeasure)(int32_t* width, int32_t* height);   // outer size
    void (*windowClose)(int32_t code);   // synchronous close request: the destroy sequence runs first
    void (*postQuit)(int32_t code);
    // The "Cannot open file" prompt: returns 1 for Retry, 0 for Cancel.
    int (*askRetryCancel)(const char* text);
};
extern const PlatformVideo* platformVideo;
