// picture.h - BMP files described, and described pictures converted into 32-bit surfaces.
#pragma once
#include <cstddef>
#include <cstdint>
#include "engine/graphics/gcp.h"

// Fills `out` and returns true only when every stored row lies inside the `size` bytes of the file
// and the depth is 8 or 24 (picture blocks: GCPdescribeBlock).
bool WGLdescribeBmp(const uint8_t* file, size_t size, PictureDescription& out);

// Converts a described picture into a 32-bit surface in slot index (0 to 101); on failure prints
// "WGLload : Surface create error\n" and leaves the slot as it was.
int WGLconvertPicture(int32_t index, const PictureDescription& picture);
// Copies the alpha plane into the A bytes of the surface in slot index.
void WGLapplyAlphaPlane(int32_t index, const PictureDescription& picture);
