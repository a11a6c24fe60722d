// png_io.h - reading and writing PNG files as 32-bit pixels (0xAARRGGBB, top row first).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PngPicture {
    int width = 0, height = 0;
    bool hasAlpha = false;          // the file carries an alpha channel (or transparency)
    std::vector<uint32_t> pixels;   // width x height
};

bool PNGread(const std::string& path, PngPicture& out, std::string& error);
bool PNGwrite(const std::string& path, const PngPicture& picture, std::string& error);
