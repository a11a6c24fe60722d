// loader.h - picture loaders: BMP and CPS files and GCP resources into 32-bit surfaces.
#pragma once
#include <cstdint>
#include "engine/graphics/gcp.h"
#include "engine/graphics/state.h"

int WGLload(int32_t index, const char* path);
int WGLloadRes(int32_t index, int32_t id);
int WGLloadResAlpha(int32_t index, int32_t id);
// WGLloadObserver (state.h), when set, is called after every resource load.
// The decoded picture block of a CPS file (data = nullptr for a rejected container); free with
// GCPfree. A file that cannot be opened asks Retry/Cancel; after Cancel or a failed read the file
// policy decides (the saver ends), and the result is empty. A file longer than a whole-file read
// takes, or a block that would not fit in the pixel memory left (WGLpixelRoom), is refused before it
// is read or decoded; `tooLarge` then says so.
GcpBlock fileReadPacked(const char* path, bool* tooLarge = nullptr);
void WGLconvert8(const uint8_t* sourceRow, const uint8_t* palette, int32_t width, int32_t height,
                 uint8_t* targetRow, int32_t sourceStep, int32_t targetStep);
void WGLconvert24(const uint8_t* sourceRow, int32_t width, int32_t height,
                  uint8_t* targetRow, int32_t sourceStep, int32_t targetStep);
