// bitmap.h - plain-memory surface bitmaps with their own rectangle fill and block copy.
// The headless and SDL backends both keep surfaces in plain memory and share these.
#pragma once
#include "platform/surfacebits.h"

int HLbitmapCreate(SurfaceBits* s, int32_t rowLength);
void HLbitmapDestroy(SurfaceBits* s);
void HLfillRect(SurfaceBits* s, Rect r, uint32_t pixel);
int HLblockCopy(SurfaceBits* dst, int32_t dx, int32_t dy, const SurfaceBits* src, Rect r);
