// pg_output.h - turning a float canvas into the 8-bit pixels a picture stores, and PNG views of them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "pg_image.h"

// 8-bit pixels, top row first: rgb holds R, G, B per pixel; alpha (when present) one byte per pixel.
struct PGpixels {
    int w = 0, h = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> rgb;
    std::vector<uint8_t> alpha;
};

// Ordered dither into 8-bit channels. With alpha, colours are stored straight (not premultiplied),
// and fully transparent pixels take the colour of the nearest drawn pixels so that scaled or
// filtered views of the picture show no dark fringe.
PGpixels PGquantise(const PGimage& img, bool withAlpha);

// Source-over of a character onto a background with the show's kernel: d = (s*a + d*(255-a)) >> 8.
void PGcompositeOver(PGpixels& background, const PGpixels& character, int x, int y);

bool PGwritePng(const std::string& path, const PGpixels& pixels);

// A cairo image of the pixels (premultiplied, as cairo keeps them); the caller destroys it.
cairo_surface_t* PGcairoSurface(const PGpixels& pixels);
