// make_icon.cpp - draws the program's icon (a white snow flower on a night-blue disc) and writes it
// as yukiwari.ico with 16, 24, 32, 48 and 256 pixel images of 32-bit pixels. The cross build runs it
// to make the icon it links in.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

struct Colour {
    double r, g, b, a;
};

// The colour at a point of the unit square (0..1 each way), before antialiasing.
Colour sample(double x, double y) {
    const double pi = 3.14159265358979323846;
    double dx = x - 0.5, dy = y - 0.5;
    double d = std::sqrt(dx * dx + dy * dy);
    if (d > 0.48) return {0, 0, 0, 0};
    double angle = std::atan2(dy, dx) + pi / 2;
    double petal = 0.40 * (0.55 + 0.45 * std::fabs(std::cos(3 * angle)));
    if (d < 0.09) return {250, 205, 60, 255};            // the flower's heart
    if (d < petal) return {250, 246, 255, 255};          // six petals
    double shade = 1.0 - d;                              // night sky, lighter toward the middle
    return {20 + 40 * shade, 30 + 50 * shade, 90 + 90 * shade, 255};
}

// One image: a 40-byte header with doubled height, bottom-up BGRA rows, then the 1-bit mask.
std::vector<uint8_t> image(int size) {
    std::vector<uint8_t> out;
    put32(out, 40);
    put32(out, static_cast<uint32_t>(size));
    put32(out, static_cast<uint32_t>(size * 2));
    put16(out, 1);
    put16(out, 32);
    for (int i = 0; i < 6; ++i) put32(out, 0);
    const int n = 4;   // 4x4 samples per pixel
    std::vector<uint8_t> alpha;
    for (int row = size - 1; row >= 0; --row) {
        for (int col = 0; col < size; ++col) {
            Colour sum{0, 0, 0, 0};
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    Colour c = sample((col + (sx + 0.5) / n) / size, (row + (sy + 0.5) / n) / size);
                    sum.r += c.r * c.a;
                    sum.g += c.g * c.a;
                    sum.b += c.b * c.a;
                    sum.a += c.a;
                }
            uint8_t a = static_cast<uint8_t>(std::lround(sum.a / (n * n)));
            double w = sum.a > 0 ? sum.a : 1;
            out.push_back(static_cast<uint8_t>(std::lround(sum.b / w)));
            out.push_back(static_cast<uint8_t>(std::lround(sum.g / w)));
            out.push_back(static_cast<uint8_t>(std::lround(sum.r / w)));
            out.push_back(a);
            alpha.push_back(a);
        }
    }
    int maskRow = ((size + 31) / 32) * 4;
    for (int row = 0; row < size; ++row) {
        std::vector<uint8_t> bits(static_cast<size_t>(maskRow), 0);
        for (int col = 0; col < size; ++col)
            if (alpha[static_cast<size_t>(row * size + col)] < 128) bits[static_cast<size_t>(col / 8)] |= static_cast<uint8_t>(0x80 >> (col % 8));
        out.insert(out.end(), bits.begin(), bits.end());
    }
    return out;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUTPUT.ico\n");
        return 2;
    }
    const int sizes[] = {16, 24, 32, 48, 256};
    constexpr int kCount = static_cast<int>(sizeof sizes / sizeof sizes[0]);
    std::vector<std::vector<uint8_t>> images;
    for (int s : sizes) images.push_back(image(s));
    std::vector<uint8_t> out;
    put16(out, 0);
    put16(out, 1);   // icon
    put16(out, kCount);
    uint32_t offset = 6 + 16 * kCount;
    for (size_t i = 0; i < images.size(); ++i) {
        // The directory stores 256 as 0.
        out.push_back(static_cast<uint8_t>(sizes[i] & 0xFF));
        out.push_back(static_cast<uint8_t>(sizes[i] & 0xFF));
        out.push_back(0);
        out.push_back(0);
        put16(out, 1);
        put16(out, 32);
        put32(out, static_cast<uint32_t>(images[i].size()));
        put32(out, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (auto& img : images) out.insert(out.end(), img.begin(), img.end());
    FILE* f = std::fopen(argv[1], "wb");
    if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "make_icon : cannot write '%s'\n", argv[1]);
        return 1;
    }
    return 0;
}
