// png_io.cpp - PNG files through libpng's simplified interface, as B, G, R, A bytes per pixel.
#include "png_io.h"

#include <png.h>

#include <cstring>

// Reads and writes PNG files through libpng's png_image, which converts between the file's own
// format and the one requested here. Each function clears the structure and sets its version
// before the first call, and on failure returns false with libpng's message copied into error.
// Reading takes two steps, the header first, because the size must be known before the pixel
// buffer is allocated.
bool PNGread(const std::string& path, PngPicture& out, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = image.message;
        return false;
    }
    // Must be read before format is overwritten with the requested layout, which always has alpha.
    out.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // B, G, R, A bytes are the little-endian word 0xAARRGGBB.
    image.format = PNG_FORMAT_BGRA;
    out.width = int(image.width);
    out.height = int(image.height);
    out.pixels.assign(size_t(image.width) * image.height, 0);
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

bool PNGwrite(const std::string& path, const PngPicture& picture, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width);
    image.height = png_uint_32(picture.height);
    image.format = picture.hasAlpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    // Declared outside the branch because data may point into it until the write is done.
    // 0xFF102030 is stored as 30 20 10.
    std::vector<uint8_t> bytes;
    const void* data = picture.pixels.data();
    if (!picture.hasAlpha) {
        bytes.reserve(picture.pixels.size() * 3);
        for (uint32_t v : picture.pixels) {
            bytes.push_back(uint8_t(v));
            bytes.push_back(uint8_t(v >> 8));
            bytes.push_back(uint8_t(v >> 16));
        }
        data = bytes.data();
    }
    if (!png_image_write_to_file(&image, path.c_str(), 0, data, 0, nullptr)) {
        error = image.message;
        return false;
    }
    return true;
}
