// pg_output.cpp - dithered quantisation, edge-colour fill of transparent pixels, PNG views.
#include "pg_output.h"
#include <cmath>
#include <cstring>

namespace {
// 8x8 ordered-dither thresholds (0..63).
constexpr uint8_t kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21}};

// The half step centres the 64 thresholds strictly between 0 and 1, and the masks tile the matrix
// over any non-negative coordinates.
inline float threshold(int x, int y) { return (float(kBayer[y & 7][x & 7]) + 0.5f) / 64.0f; }

// Highlights roll off instead of clipping: glows that overshoot white keep a gradient.
inline float shoulder(float v) { return v <= 0.9f ? v : 0.9f + 0.1f * std::tanh((v - 0.9f) * 10.0f); }

// The threshold decides which way a fraction rounds. For v = 0.5 the scaled value is 127.5, so
// half of the 64 thresholds give 127 and half 128; t = 0.5 is ordinary rounding. Clamping comes
// before the cast, since converting an out-of-range float to uint8_t is undefined.
inline uint8_t dither(float v, float t) {
    float q = std::floor(v * 255.0f + t);
    return uint8_t(q < 0 ? 0 : (q > 255 ? 255 : q));
}

// Pull-push fill: every pixel without coverage gets the weighted colour of the drawn pixels
// around it, from the coarsest level of a pyramid that reaches it.
void fillTransparent(const PGimage& img, std::vector<float>& colour) {
    struct Level {
        int w, h;
        std::vector<float> c;   // weighted colour sums (3 per pixel)
        std::vector<float> wt;
    };
    std::vector<Level> levels;
    Level base{img.w, img.h, std::vector<float>(size_t(img.w) * size_t(img.h) * 3),
               std::vector<float>(size_t(img.w) * size_t(img.h))};
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            const float* p = img.at(x, y);
            size_t i = size_t(y) * size_t(img.w) + size_t(x);
            // Canvas colours are premultiplied, so they already are colour times weight and can be
            // summed as they stand, with alpha as the weight.
            base.wt[i] = p[3];
            base.c[i * 3 + 0] = p[0];
            base.c[i * 3 + 1] = p[1];
            base.c[i * 3 + 2] = p[2];
        }
    levels.push_back(std::move(base));
    // Halves the size, rounding up, until one pixel is left; a width of 5 goes 3, 2, 1. Rounding
    // up gives the last odd row or column a parent. f points into the vector, so it must not be
    // used after the push_back at the end of the loop body.
    while (levels.back().w > 1 || levels.back().h > 1) {
        const Level& f = levels.back();
        Level c{(f.w + 1) / 2, (f.h + 1) / 2, {}, {}};
        c.c.assign(size_t(c.w) * size_t(c.h) * 3, 0.0f);
        c.wt.assign(size_t(c.w) * size_t(c.h), 0.0f);
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x) {
                size_t fi = size_t(y) * size_t(f.w) + size_t(x);
                size_t ci = size_t(y / 2) * size_t(c.w) + size_t(x / 2);
                c.wt[ci] += f.wt[fi];
                for (int k = 0; k < 3; ++k) c.c[ci * 3 + size_t(k)] += f.c[fi * 3 + size_t(k)];
            }
        // Weights are capped at 1, and the colour is divided to match, so a well-covered cell
        // takes nothing from coarser levels. Four opaque children sum to weight 4 and become their
        // average with weight 1. A single child of weight 0.5 stays at 0.5 and leaves half to be
        // filled.
        for (size_t i = 0; i < c.wt.size(); ++i)
            if (c.wt[i] > 1.0f) {
                for (int k = 0; k < 3; ++k) c.c[i * 3 + size_t(k)] /= c.wt[i];
                c.wt[i] = 1.0f;
            }
        levels.push_back(std::move(c));
    }
    // Push: a level's colour = its own weighted colour + the rest from the level above.
    for (size_t l = levels.size() - 1; l-- > 0;) {
        Level& f = levels[l];
        const Level& c = levels[l + 1];
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x) {
                size_t fi = size_t(y) * size_t(f.w) + size_t(x);
                size_t ci = size_t(y / 2) * size_t(c.w) + size_t(x / 2);
                float rest = 1.0f - std::min(f.wt[fi], 1.0f);
                // Only the coarsest level can still have a weight below 1 here, and dividing by it
                // restores full colour. The floor turns a canvas with nothing drawn into black
                // instead of dividing zero by zero.
                float cw = std::max(c.wt[ci], 1e-6f);
                for (int k = 0; k < 3; ++k) {
                    float& v = f.c[fi * 3 + size_t(k)];
                    v = (f.wt[fi] > 1.0f ? v / f.wt[fi] : v) + rest * c.c[ci * 3 + size_t(k)] / cw;
                }
                // Marks the pixel as complete, so the next finer level divides by 1.
                f.wt[fi] = 1.0f;
            }
    }
    colour = std::move(levels[0].c);
}
}  // namespace

PGpixels PGquantise(const PGimage& img, bool withAlpha) {
    PGpixels out;
    out.w = img.w;
    out.h = img.h;
    out.hasAlpha = withAlpha;
    out.rgb.resize(size_t(img.w) * size_t(img.h) * 3);
    std::vector<float> fill;
    // The fill runs only when alpha is wanted. Otherwise the alpha vector stays empty and the
    // premultiplied colour is written as it is, which equals the picture over black.
    if (withAlpha) {
        out.alpha.resize(size_t(img.w) * size_t(img.h));
        fillTransparent(img, fill);
    }
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            const float* p = img.at(x, y);
            size_t i = size_t(y) * size_t(img.w) + size_t(x);
            // Each channel reads the threshold matrix at its own offset, so the pattern stays grey.
            float tr = threshold(x, y), tg = threshold(x + 3, y + 5), tb = threshold(x + 6, y + 2);
            float r = p[0], g = p[1], b = p[2];
            if (withAlpha) {
                uint8_t a = dither(p[3], threshold(x + 1, y + 6));
                out.alpha[i] = a;
                // Tests the dithered byte, not the float, so the colour choice matches the stored
                // opacity. An alpha of 0.001 scales to 0.255 and becomes 0 or 1 depending on the
                // pixel's threshold.
                if (a == 0) {
                    // Never shown: keep it plain (no dither), it packs to long runs.
                    r = fill[i * 3];
                    g = fill[i * 3 + 1];
                    b = fill[i * 3 + 2];
                    tr = tg = tb = 0.5f;
                } else {
                    // The stored colour is straight, so the premultiplication is undone before the
                    // highlights are rolled off; otherwise faint glows would be compressed by the
                    // wrong amount.
                    float inv = 1.0f / std::max(p[3], 1e-6f);
                    r *= inv;
                    g *= inv;
                    b *= inv;
                }
            }
            out.rgb[i * 3 + 0] = dither(shoulder(r), tr);
            out.rgb[i * 3 + 1] = dither(shoulder(g), tg);
            out.rgb[i * 3 + 2] = dither(shoulder(b), tb);
        }
    return out;
}

// Draws ch onto bg with its top left corner at (ox, oy). Offsets may be negative, as pixels
// falling outside bg are skipped. Only the background's colour changes; its alpha is left as it
// was.
void PGcompositeOver(PGpixels& bg, const PGpixels& ch, int ox, int oy) {
    for (int y = 0; y < ch.h; ++y) {
        int dy = y + oy;
        if (dy < 0 || dy >= bg.h) continue;
        for (int x = 0; x < ch.w; ++x) {
            int dx = x + ox;
            if (dx < 0 || dx >= bg.w) continue;
            // The alpha vector is read only when hasAlpha is set, since PGquantise leaves it empty
            // for opaque pictures.
            uint32_t a = ch.hasAlpha ? ch.alpha[size_t(y) * size_t(ch.w) + size_t(x)] : 255u;
            uint8_t* d = &bg.rgb[(size_t(dy) * size_t(bg.w) + size_t(dx)) * 3];
            const uint8_t* s = &ch.rgb[(size_t(y) * size_t(ch.w) + size_t(x)) * 3];
            for (int k = 0; k < 3; ++k) d[k] = uint8_t((uint32_t(s[k]) * a + uint32_t(d[k]) * (255u - a)) >> 8);
        }
    }
}

// Builds a new surface that the caller owns and must destroy. The flush before direct access and
// the mark_dirty after it are what cairo requires around writes to its pixel memory.
cairo_surface_t* PGcairoSurface(const PGpixels& px) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, px.w, px.h);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < px.h; ++y)
        for (int x = 0; x < px.w; ++x) {
            size_t i = size_t(y) * size_t(px.w) + size_t(x);
            uint32_t a = px.hasAlpha ? px.alpha[i] : 255u;
            // ARGB32 expects premultiplied colour. Adding 127 rounds to nearest, and no channel
            // can exceed alpha: 255 at alpha 128 gives 128, and 200 gives 100.
            uint32_t r = (px.rgb[i * 3] * a + 127) / 255, g = (px.rgb[i * 3 + 1] * a + 127) / 255,
                     b = (px.rgb[i * 3 + 2] * a + 127) / 255;
            // Cairo defines this format as a native-endian 32-bit word, so building it with shifts
            // works on either byte order.
            uint32_t word = a << 24 | r << 16 | g << 8 | b;
            std::memcpy(data + size_t(y) * size_t(stride) + size_t(x) * 4, &word, 4);
        }
    cairo_surface_mark_dirty(s);
    return s;
}

bool PGwritePng(const std::string& path, const PGpixels& px) {
    cairo_surface_t* s = PGcairoSurface(px);
    // The status is kept in a variable so that the surface is released whether or not the write
    // succeeded.
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}
