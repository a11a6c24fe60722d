// picture.h - BMP files described (bmp.cpp), and described pictures converted into 32-bit surfaces.
#pragma once
#include <cstddef>
#include <cstdint>
#include "engine/graphics/gcp.h"

// Fills `out` and returns true only when every stored row lies inside the `size` bytes of the file
// (picture blocks: GCPdescribeBlock). Any information header of 40 bytes or more; 1-, 4- and 8-bit
// rows, top-down rows and RLE8 or RLE4 data come out as 8-bit bottom-up rows in `owned`, which
// WGLreleaseDescription frees (call it after every success); 24-bit bottom-up rows are used in place.
// Other compressions and depths, and 12-byte headers, are refused.
bool WGLdescribeBmp(const uint8_t* file, size_t size, PictureDescription& out);
void WGLreleaseDescription(PictureDescription& picture);

// Converts a described picture into a 32-bit surface in slot index (0 to 101); on failure prints
// "WGLload : Surface create error\n" and leaves the slot as it was.
int WGLconvertPicture(int32_t index, const PictureDescription& picture);
// Copies the alpha plane into the A bytes of the surface in slot index.
void WGLapplyAlphaPlane(int32_t index, const PictureDescription& picture);
