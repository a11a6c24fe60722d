// pg_catalogue.cpp - the catalogue table and the render entry that every output path shares.
#include "pg_catalogue.h"
#include <algorithm>

namespace {
constexpr PGentry bg(int id, int i) { return {id, PG_BACKGROUND, i, 0}; }
constexpr PGentry nw(int id, int k, int v) { return {id, PG_NARROW, k, v}; }
constexpr PGentry wd(int id, int k, int v) { return {id, PG_WIDE, k, v}; }
}  // namespace

// Order: backgrounds, character-scene backgrounds, then each character's two variants side by side.
constinit const PGentry PGcatalogue[PG_COUNT] = {
    bg(211, 0), bg(212, 1), bg(213, 2), bg(214, 3), bg(215, 4), bg(216, 5), bg(217, 6), bg(218, 7),
    bg(219, 8), bg(220, 9), bg(221, 10), bg(222, 11), bg(223, 12), bg(300, 13), bg(301, 14), bg(302, 15),
    nw(264, 0, 0), nw(266, 0, 1), nw(267, 1, 0), nw(269, 1, 1), nw(270, 2, 0), nw(272, 2, 1),
    nw(273, 3, 0), nw(275, 3, 1), nw(276, 4, 0), nw(278, 4, 1), nw(279, 5, 0), nw(281, 5, 1),
    nw(282, 6, 0), nw(284, 6, 1), nw(285, 7, 0), nw(287, 7, 1), nw(288, 8, 0), nw(290, 8, 1),
    nw(291, 9, 0), nw(293, 9, 1), nw(294, 10, 0), nw(296, 10, 1), nw(297, 11, 0), nw(299, 11, 1),
    wd(227, 0, 0), wd(229, 0, 1), wd(230, 1, 0), wd(231, 1, 1), wd(233, 2, 0), wd(235, 2, 1),
    wd(236, 3, 0), wd(238, 3, 1), wd(240, 4, 0), wd(242, 4, 1), wd(243, 5, 0), wd(245, 5, 1),
    wd(246, 6, 0), wd(248, 6, 1), wd(249, 7, 0), wd(251, 7, 1), wd(252, 8, 0), wd(254, 8, 1),
    wd(255, 9, 0), wd(257, 9, 1), wd(258, 10, 0), wd(260, 10, 1), wd(261, 11, 0), wd(263, 11, 1),
};

int PGwidth(PGkind kind) { return kind == PG_BACKGROUND ? 640 : (kind == PG_NARROW ? 336 : 600); }
int PGheight(PGkind) { return 480; }

const PGentry* PGfind(int id) {
    for (const PGentry& e : PGcatalogue)
        if (e.id == id) return &e;
    return nullptr;
}

PGpixels PGrender(const PGentry& e) {
    PGimage img(PGwidth(e.kind), PGheight(e.kind));
    switch (e.kind) {
        case PG_BACKGROUND: PGdrawBackground(e.id, img); break;
        case PG_NARROW: PGdrawNarrow(e.index, e.variant, img); break;
        case PG_WIDE: PGdrawWide(e.index, e.variant, img); break;
    }
    if (e.kind != PG_BACKGROUND) {
        // The show places characters side by side: their sides and top fade out within a few
        // pixels of the canvas edge, so no glow or twig can end in a hard cut.
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) {
                float edge = float(std::min({x, img.w - 1 - x, y}));
                if (edge >= 4.0f) continue;
                float k = edge / 4.0f;
                float* p = img.at(x, y);
                for (int c = 0; c < 4; ++c) p[c] *= k;
            }
    }
    return PGquantise(img, e.kind != PG_BACKGROUND);
}
