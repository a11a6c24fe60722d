// dibimage.cpp - top-down 32-bit DIB sections with their memory contexts.
#include "platform/win32/dibimage.h"

bool W32imageEnsure(W32image* im, int32_t width, int32_t height) {
    if (im->bitmap && im->width == width && im->height == height) return true;
    W32imageRelease(im);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;   // negative: top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    im->context = CreateCompatibleDC(nullptr);
    im->bitmap = im->context ? CreateDIBSection(im->context, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (!im->bitmap || !bits) {
        W32imageRelease(im);
        return false;
    }
    SelectObject(im->context, im->bitmap);
    im->bits = static_cast<uint32_t*>(bits);
    im->width = width;
    im->height = height;
    return true;
}

// The context goes first: the bitmap is then selected nowhere and can be freed.
void W32imageRelease(W32image* im) {
    if (im->context) DeleteDC(im->context);
    if (im->bitmap) DeleteObject(im->bitmap);
    *im = W32image{};
}
