// bitmap.h - plain-memory surface bitmaps with their own rectangle fill and block copy.
// The headless and SDL backends both keep surfaces in plain memory and share these.
#pragma once
#include "engine/graphics/surface.h"

int MEMbitmapCreate(Surface* s, int32_t rowLength);
void MEMbitmapDestroy(Surface* s);
void MEMfillRect(Surface* s, Rect r, uint32_t pixel);
int MEMblockCopy(Surface* dst, int32_t dx, int32_t dy, const Surface* src, Rect r);
