// mt_common.cpp - the drift the wide motifs stand in, heaps of snow and star glints.
#include <cmath>
#include "mt_common.h"

void MTdrift(PGimage& img, const FGlight& L, float topY, uint32_t seed) {
    float w = float(img.w), bottom = float(img.h);
    PGmask m = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_move_to(cr, 0, bottom + 1);
        cairo_line_to(cr, 0, topY + 34);
        cairo_curve_to(cr, w * 0.2f, topY + 6, w * 0.35f, topY, w * 0.5f, topY + 2);
        cairo_curve_to(cr, w * 0.68f, topY + 4, w * 0.82f, topY + 12, w, topY + 30);
        cairo_line_to(cr, w, bottom + 1);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    for (int y = m.box.y0; y < m.box.y1; ++y)
        for (int x = m.box.x0; x < m.box.x1; ++x) {
            float d = std::fabs(float(x) + 0.5f - w * 0.5f) / (w * 0.5f);
            m.ref(x, y) *= 1.0f - PGsmooth(0.62f, 0.985f, d);
        }
    FGshadeSnow(img, m, L, w * 0.5f, topY + (bottom - topY) * 1.2f, w * 0.62f, (bottom - topY) * 1.5f, seed);
}

void MTheap(PGimage& img, const FGlight& L, float cx, float topY, float hw, uint32_t seed) {
    float bottom = float(img.h);
    PGmask m = PGshape(img.w, img.h, [&](cairo_t* cr) {
        cairo_move_to(cr, cx - hw * 1.4f, bottom + 1);
        cairo_curve_to(cr, cx - hw, topY + 10, cx - hw * 0.5f, topY, cx, topY);
        cairo_curve_to(cr, cx + hw * 0.5f, topY, cx + hw, topY + 10, cx + hw * 1.4f, bottom + 1);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    for (int y = m.box.y0; y < m.box.y1; ++y)
        for (int x = m.box.x0; x < m.box.x1; ++x) {
            float d = std::fabs(float(x) + 0.5f - cx) / hw;
            m.ref(x, y) *= 1.0f - PGsmooth(0.6f, 1.35f, d);
        }
    FGshadeSnow(img, m, L, cx, topY + (bottom - topY) * 0.9f, hw * 1.3f, (bottom - topY) * 1.2f, seed);
}

void MTglint(PGimage& img, float x, float y, float size, PGrgb colour, float strength) {
    PGbox box{int(x - size - 2), int(y - size - 2), int(x + size + 3), int(y + size + 3)};
    PGpaintBox(img, box, [&](float px, float py) {
        float dx = std::fabs(px - x) / size, dy = std::fabs(py - y) / size;
        float ray = std::exp(-dy * 22.0f) * (1.0f - PGclamp01(dx)) + std::exp(-dx * 22.0f) * (1.0f - PGclamp01(dy));
        float core = std::exp(-(dx * dx + dy * dy) * 30.0f);
        return PGwith(colour, PGclamp01((ray * 0.8f + core) * strength));
    });
}
