// dibimage.h - a top-down 32-bit DIB section in a memory context of its own: the window image the
// scaled presentation renders into, and the image the GPU check reads the screen back into.
#pragma once
#include <windows.h>

#include <cstdint>

struct W32image {
    HDC context = nullptr;
    HBITMAP bitmap = nullptr;
    uint32_t* bits = nullptr;   // top row first, in the back buffer's byte order
    int32_t width = 0, height = 0;
};

// Makes the image width x height unless it already has that size; false (and no image) on failure.
bool W32imageEnsure(W32image* im, int32_t width, int32_t height);
void W32imageRelease(W32image* im);
