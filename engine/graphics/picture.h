// picture.h - the picture description every loader takes from its source, checked against its size.
#pragma once
#include <cstddef>
#include <cstdint>

struct PictureDescription {
    int32_t depth, width, height;
    int32_t rowLength;          // bytes per stored row
    const uint8_t* rows;        // the first stored row, which is the bottom picture row
    const uint8_t* alpha;       // the alpha plane (top row first), or nullptr
    uint8_t palette[1024];      // 256 entries B, G, R, unused; zero past what the source holds
    uint8_t* owned;             // rows decoded or turned round for this description, or nullptr
};

// Each fills `out` and returns true only when every stored row (and the alpha plane, when asked
// for) lies inside the `size` bytes of the source and the depth is 8 or 24.
// A BMP file may also hold 1- or 4-bit rows, top-down rows, or RLE8 or RLE4 data: those come out as
// 8-bit bottom-up rows in `owned`, which WGLreleaseDescription frees (call it after every success).
// Other compressions and depths, and information headers shorter than 40 bytes, are refused.
bool WGLdescribeBmp(const uint8_t* file, size_t size, PictureDescription& out);
void WGLreleaseDescription(PictureDescription& picture);
bool WGLdescribeBlock(const uint8_t* block, size_t size, bool withAlpha, PictureDescription& out);

// Converts a described picture into a 32-bit surface in slot index (0 to 101); on failure prints
// "WGLload : Surface create error\n" and leaves the slot as it was.
int WGLconvertPicture(int32_t index, const PictureDescription& picture);
// Copies the alpha plane into the A bytes of the surface in slot index.
void WGLapplyAlphaPlane(int32_t index, const PictureDescription& picture);
