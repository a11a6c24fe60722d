// bitmap.h - plain-memory surface bitmaps with their own rectangle fill and block copy.
// The headless and SDL backends both keep surfaces in plain memory and share these.
#pragma once
#include "platform/surfacebits.h"

int MEMbitmapCreate(SurfaceBits* s, int32_t rowLength);
void MEMbitmapDestroy(SurfaceBits* s);
void MEMfillRect(SurfaceBits* s, Rect r, uint32_t pixel);
int MEMblockCopy(SurfaceBits* dst, int32_t dx, int32_t dy, const SurfaceBits* src, Rect r);
