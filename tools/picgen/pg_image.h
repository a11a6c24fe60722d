// pg_image.h - the float canvas, coverage masks and the compositing every picture is drawn with.
#pragma once
#include <cairo.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

struct PGrgb {
    float r, g, b;
};
// A straight (not premultiplied) colour with its opacity.
struct PGcol {
    float r, g, b, a;
};

constexpr PGrgb PGhex(uint32_t v) {
    return {float((v >> 16) & 255) / 255.0f, float((v >> 8) & 255) / 255.0f, float(v & 255) / 255.0f};
}
inline PGrgb PGmix(PGrgb a, PGrgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline PGrgb PGscale(PGrgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }
inline PGrgb PGadd(PGrgb a, PGrgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline PGrgb PGmul(PGrgb a, PGrgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline PGcol PGwith(PGrgb c, float a = 1.0f) { return {c.r, c.g, c.b, a}; }
inline float PGclamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float PGsmooth(float e0, float e1, float x) {
    float t = PGclamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}
// Colour ramp through evenly spaced stops; t in 0..1.
PGrgb PGramp(const PGrgb* stops, int count, float t);

struct PGbox {
    int x0, y0, x1, y1;   // x1, y1 exclusive
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Premultiplied RGBA, 4 floats per pixel, top row first.
struct PGimage {
    int w = 0, h = 0;
    std::vector<float> px;
    PGimage() = default;
    PGimage(int width, int height) : w(width), h(height), px(size_t(width) * size_t(height) * 4, 0.0f) {}
    float* at(int x, int y) { return &px[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
    const float* at(int x, int y) const { return &px[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
};

// Coverage 0..1 per pixel. Only the box is stored: reads outside it give 0, so a small shape on a
// big canvas costs only its own area.
struct PGmask {
    int w = 0, h = 0;
    PGbox box{0, 0, 0, 0};
    std::vector<float> v;   // box-sized, row by row
    PGmask() = default;
    PGmask(int width, int height, PGbox b) : w(width), h(height) { setBox(b); }
    void setBox(PGbox b);   // clamps to the canvas and clears the storage
    bool inside(int x, int y) const { return x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1; }
    float at(int x, int y) const {
        return inside(x, y) ? v[size_t(y - box.y0) * size_t(box.x1 - box.x0) + size_t(x - box.x0)] : 0.0f;
    }
    float& ref(int x, int y) { return v[size_t(y - box.y0) * size_t(box.x1 - box.x0) + size_t(x - box.x0)]; }
    void trim();   // shrinks the box to the non-zero values
};

// The rows and columns of an 8-bit coverage buffer that hold anything.
PGbox PGcoverageBox(const unsigned char* data, int stride, int w, int h);

// Renders what `draw` fills or strokes on a cairo context (source already opaque) into a mask.
template <class Draw>
PGmask PGshape(int w, int h, Draw&& draw) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    PGmask m(w, h, PGcoverageBox(data, stride, w, h));
    for (int y = m.box.y0; y < m.box.y1; ++y)
        for (int x = m.box.x0; x < m.box.x1; ++x) m.ref(x, y) = float(data[y * stride + x]) * (1.0f / 255.0f);
    cairo_surface_destroy(s);
    return m;
}

// A mask from a coverage function, evaluated inside `box` only.
template <class F>
PGmask PGmaskFrom(int w, int h, PGbox box, F&& f) {
    PGmask m(w, h, box);
    for (int y = m.box.y0; y < m.box.y1; ++y)
        for (int x = m.box.x0; x < m.box.x1; ++x) m.ref(x, y) = PGclamp01(f(float(x) + 0.5f, float(y) + 0.5f));
    m.trim();
    return m;
}

// Source-over of shader(x, y) (a straight colour) through the mask's coverage.
template <class Shader>
void PGpaint(PGimage& img, const PGmask& m, Shader&& shader) {
    for (int y = m.box.y0; y < m.box.y1; ++y)
        for (int x = m.box.x0; x < m.box.x1; ++x) {
            float cov = m.at(x, y);
            if (cov <= 0.0f) continue;
            PGcol c = shader(float(x) + 0.5f, float(y) + 0.5f);
            float a = cov * c.a;
            if (a <= 0.0f) continue;
            float* p = img.at(x, y);
            float k = 1.0f - a;
            p[0] = c.r * a + p[0] * k;
            p[1] = c.g * a + p[1] * k;
            p[2] = c.b * a + p[2] * k;
            p[3] = a + p[3] * k;
        }
}

// Source-over without a mask, over a box (the shader's alpha carries any coverage).
template <class Shader>
void PGpaintBox(PGimage& img, PGbox box, Shader&& shader) {
    box = {std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, img.w), std::min(box.y1, img.h)};
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            PGcol c = shader(float(x) + 0.5f, float(y) + 0.5f);
            if (c.a <= 0.0f) continue;
            float* p = img.at(x, y);
            float k = 1.0f - c.a;
            p[0] = c.r * c.a + p[0] * k;
            p[1] = c.g * c.a + p[1] * k;
            p[2] = c.b * c.a + p[2] * k;
            p[3] = c.a + p[3] * k;
        }
}
template <class Shader>
void PGpaintAll(PGimage& img, Shader&& shader) {
    PGpaintBox(img, {0, 0, img.w, img.h}, shader);
}

// Source-atop: recolours what is already drawn without changing its opacity (shadows, blush).
template <class Shader>
void PGatop(PGimage& img, const PGmask& m, Shader&& shader) {
    for (int y = m.box.y0; y < m.box.y1; ++y)
        for (int x = m.box.x0; x < m.box.x1; ++x) {
            float cov = m.at(x, y);
            if (cov <= 0.0f) continue;
            float* p = img.at(x, y);
            if (p[3] <= 0.0f) continue;
            PGcol c = shader(float(x) + 0.5f, float(y) + 0.5f);
            float a = cov * c.a;
            p[0] += (c.r * p[3] - p[0]) * a;
            p[1] += (c.g * p[3] - p[1]) * a;
            p[2] += (c.b * p[3] - p[2]) * a;
        }
}

// Adds light (glows, lit windows) where the canvas is opaque: colour += light x coverage.
template <class Shader>
void PGglow(PGimage& img, const PGmask& m, Shader&& light) {
    for (int y = m.box.y0; y < m.box.y1; ++y)
        for (int x = m.box.x0; x < m.box.x1; ++x) {
            float cov = m.at(x, y);
            if (cov <= 0.0f) continue;
            PGrgb l = light(float(x) + 0.5f, float(y) + 0.5f);
            float* p = img.at(x, y);
            p[0] += l.r * cov * p[3];
            p[1] += l.g * cov * p[3];
            p[2] += l.b * cov * p[3];
        }
}

// Mask arithmetic; every result keeps the canvas size.
void PGblur(PGmask& m, float radius);                       // three box passes, about Gaussian
PGmask PGmaskMul(const PGmask& a, const PGmask& b);         // a and b
PGmask PGmaskCut(const PGmask& a, const PGmask& b);         // a without b
PGmask PGmaskMax(const PGmask& a, const PGmask& b);         // a or b
PGmask PGmaskShift(const PGmask& m, int dx, int dy);
PGmask PGmaskScale(const PGmask& m, float s);               // coverage x s
PGmask PGalphaOf(const PGimage& img);
PGmask PGfull(int w, int h);

// The straight colour of a canvas pixel (0 where it is empty).
PGrgb PGcolourAt(const PGimage& img, int x, int y);
