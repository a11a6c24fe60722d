// picgen_test.cpp - the picture generator: quantising and edge colours on small fixtures, determinism,
// and the properties every built picture must have (decodes, sizes, soft opaque characters, no bands).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/graphics/gcp.h"
#include "pg_catalogue.h"
#include "pg_container.h"

namespace {

// A decoded picture block read back from a built container file.
struct Decoded {
    int depth = 0, paletteAt = 0, pixelsAt = 0, w = 0, h = 0;
    std::vector<uint8_t> bgr;     // top row first, 3 bytes per pixel
    std::vector<uint8_t> alpha;   // top row first
};

uint32_t get16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

bool readContainer(const std::string& path, std::vector<uint8_t>& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    out.assign(size_t(size + 3) & ~size_t(3), 0);
    bool ok = std::fread(out.data(), 1, size_t(size), f) == size_t(size);
    std::fclose(f);
    out.resize(size_t(size));
    return ok;
}

// Unpacks a container (as the loader does) and copies the pixel rows and alpha plane top-down.
bool decode(std::vector<uint8_t> container, bool withAlpha, Decoded& d) {
    uint32_t length = uint32_t(container.size());
    container.resize((container.size() + 3) & ~size_t(3), 0);
    GcpBlock b = GCPunpack(container.data(), length);
    if (!b.data) return false;
    const uint8_t* p = b.data;
    d.depth = int(get16(p + 6));
    d.paletteAt = int(get16(p + 8));
    d.pixelsAt = int(get16(p + 10));
    d.w = int(get16(p + 12));
    d.h = int(get16(p + 14));
    size_t row = (size_t(d.w) * 3 + 3) & ~size_t(3);
    size_t need = 20 + row * size_t(d.h) + (withAlpha ? size_t(d.w) * size_t(d.h) : 0);
    bool ok = d.depth == 24 && b.length >= need;
    if (ok) {
        d.bgr.resize(size_t(d.w) * size_t(d.h) * 3);
        for (int y = 0; y < d.h; ++y)
            std::memcpy(&d.bgr[size_t(y) * size_t(d.w) * 3], p + 20 + size_t(d.h - 1 - y) * row, size_t(d.w) * 3);
        if (withAlpha) d.alpha.assign(p + 20 + row * size_t(d.h), p + need);
    }
    GCPfree(b);
    return ok;
}

std::string builtPath(int id) { return std::string(PICGEN_OUT_DIR) + "/" + std::to_string(id) + ".cps"; }

}  // namespace

TEST(PicgenQuantise, DitherBreaksAShallowGradientIntoMixedLevels) {
    // 64 columns rising by less than two 8-bit steps: without dither this is two flat bands.
    PGimage img(64, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 64; ++x) {
            float v = 0.5f + float(x) / 64.0f * (1.5f / 255.0f);
            float* p = img.at(x, y);
            p[0] = p[1] = p[2] = v;
            p[3] = 1.0f;
        }
    PGpixels px = PGquantise(img, false);
    // Every 8x8 block mixes levels, and the mean follows the input within a quarter step.
    std::set<uint8_t> levels;
    double sum = 0;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            levels.insert(px.rgb[size_t(y * 64 + x) * 3]);
            sum += px.rgb[size_t(y * 64 + x) * 3];
        }
    EXPECT_GE(levels.size(), 2u);
    EXPECT_NEAR(sum / 64.0, 0.5 * 255.0 + 1.5 * 4.0 / 64.0, 0.3);
}

TEST(PicgenQuantise, AlphaKeepsExactEndsAndStoresStraightColour) {
    PGimage img(8, 8);
    // Left half: half-covered pure red (premultiplied 0.5, 0, 0, 0.5); right half empty; one opaque pixel.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x) {
            float* p = img.at(x, y);
            p[0] = 0.5f;
            p[3] = 0.5f;
        }
    float* o = img.at(0, 0);
    o[0] = 1.0f;
    o[3] = 1.0f;
    PGpixels px = PGquantise(img, true);
    EXPECT_EQ(px.alpha[0], 255);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            size_t i = size_t(y * 8 + x);
            if (x >= 4) {
                EXPECT_EQ(px.alpha[i], 0);
                // An empty pixel takes the colour next to it (red), not black.
                EXPECT_GT(px.rgb[i * 3], 200);
                EXPECT_LT(px.rgb[i * 3 + 1], 10);
                continue;
            }
            if (i) {
                EXPECT_NEAR(px.alpha[i], 128, 1);
            }
            EXPECT_GE(px.rgb[i * 3], 245);   // straight (premultiplied would be half), highlights roll off
            EXPECT_EQ(px.rgb[i * 3 + 1], 0);
        }
}

TEST(PicgenDeterminism, SamePicturesGiveIdenticalContainers) {
    for (int id : {215, 264, 246}) {
        const PGentry* e = PGfind(id);
        ASSERT_NE(e, nullptr);
        std::vector<uint8_t> a = PGcontainer(PGrender(*e)), b = PGcontainer(PGrender(*e));
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(a, b) << "picture " << id;
        // The build's own file came from the same drawing.
        std::vector<uint8_t> built;
        ASSERT_TRUE(readContainer(builtPath(id), built));
        EXPECT_EQ(a, built) << "picture " << id;
    }
}

TEST(PicgenCatalogue, IdsAreUniqueAndPairsShareKindAndIndex) {
    std::set<int> ids;
    for (int i = 0; i < PG_COUNT; ++i) {
        const PGentry& e = PGcatalogue[i];
        EXPECT_TRUE(ids.insert(e.id).second) << e.id;
        if (e.kind != PG_BACKGROUND && e.variant == 1) {
            EXPECT_EQ(PGcatalogue[i - 1].kind, e.kind);
            EXPECT_EQ(PGcatalogue[i - 1].index, e.index);
            EXPECT_EQ(PGcatalogue[i - 1].variant, 0);
        }
    }
    EXPECT_EQ(ids.size(), 64u);
}

TEST(PicgenBuilt, EveryPictureDecodesToItsSizeAndDepth) {
    for (const PGentry& e : PGcatalogue) {
        std::vector<uint8_t> c;
        ASSERT_TRUE(readContainer(builtPath(e.id), c)) << e.id;
        Decoded d;
        ASSERT_TRUE(decode(c, e.kind != PG_BACKGROUND, d)) << e.id;
        EXPECT_EQ(d.w, PGwidth(e.kind)) << e.id;
        EXPECT_EQ(d.h, 480) << e.id;
        EXPECT_EQ(d.paletteAt, 20) << e.id;
        EXPECT_EQ(d.pixelsAt, 20) << e.id;
    }
}

TEST(PicgenBuilt, CharactersAreOpaqueInsideSoftAtTheBorderAndInsideTheCanvas) {
    for (const PGentry& e : PGcatalogue) {
        if (e.kind == PG_BACKGROUND) continue;
        std::vector<uint8_t> c;
        ASSERT_TRUE(readContainer(builtPath(e.id), c));
        Decoded d;
        ASSERT_TRUE(decode(c, true, d));
        size_t opaque = 0, clear = 0, soft = 0;
        for (uint8_t a : d.alpha) (a == 255 ? opaque : (a == 0 ? clear : soft))++;
        EXPECT_GT(opaque, d.alpha.size() / 10) << e.id;
        EXPECT_GT(clear, d.alpha.size() / 10) << e.id;
        EXPECT_GT(soft, size_t(d.w)) << e.id;   // anti-aliased outline and faded flanks
        // Nothing touches the left, right or top edge: the figure stays inside its canvas.
        for (int y = 0; y < d.h; ++y) {
            EXPECT_EQ(d.alpha[size_t(y * d.w)], 0) << e.id << " row " << y;
            EXPECT_EQ(d.alpha[size_t(y * d.w + d.w - 1)], 0) << e.id << " row " << y;
        }
        for (int x = 0; x < d.w; ++x) EXPECT_EQ(d.alpha[size_t(x)], 0) << e.id;
        // It stands on the bottom: the middle of the last row is solid snow.
        EXPECT_EQ(d.alpha[size_t((d.h - 1) * d.w + d.w / 2)], 255) << e.id;
        // Empty pixels next to solid ones carry about the same colour.
        double diff = 0;
        size_t n = 0;
        for (int y = 0; y < d.h; ++y)
            for (int x = 1; x < d.w; ++x) {
                size_t i = size_t(y * d.w + x);
                if (d.alpha[i] == 0 && d.alpha[i - 1] == 255)
                    for (int k = 0; k < 3; ++k) {
                        diff += std::abs(int(d.bgr[i * 3 + size_t(k)]) - int(d.bgr[(i - 1) * 3 + size_t(k)]));
                        ++n;
                    }
            }
        if (n) {
            EXPECT_LT(diff / double(n), 40.0) << e.id;
        }
    }
}

TEST(PicgenBuilt, BackgroundsHaveManyColoursAndNoFlatBands) {
    for (const PGentry& e : PGcatalogue) {
        if (e.kind != PG_BACKGROUND) continue;
        std::vector<uint8_t> c;
        ASSERT_TRUE(readContainer(builtPath(e.id), c));
        Decoded d;
        ASSERT_TRUE(decode(c, false, d));
        auto pixel = [&](int x, int y) {
            const uint8_t* p = &d.bgr[size_t(y * d.w + x) * 3];
            return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
        };
        std::set<uint32_t> colours;
        for (int y = 0; y < d.h; ++y)
            for (int x = 0; x < d.w; ++x) colours.insert(pixel(x, y));
        EXPECT_GT(colours.size(), 4000u) << e.id;
        // A band is a patch of one flat colour; dithered gradients (and clipped-free highlights)
        // leave hardly any 16x16 block without two colours in it.
        int flat = 0, blocks = 0;
        for (int by = 0; by + 16 <= d.h; by += 16)
            for (int bx = 0; bx + 16 <= d.w; bx += 16) {
                ++blocks;
                uint32_t first = pixel(bx, by);
                bool same = true;
                for (int y = by; y < by + 16 && same; ++y)
                    for (int x = bx; x < bx + 16 && same; ++x) same = pixel(x, y) == first;
                flat += same;
            }
        EXPECT_LE(flat, blocks / 100) << e.id;
    }
}
