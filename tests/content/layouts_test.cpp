// layouts_test.cpp - SetWaveVolume's picture lists: exact rows for the background layouts, the
// structure of the shuffled character layouts, and the order of its random draws.
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "content/layouts.h"
#include "engine/script/script.h"

namespace {

constexpr int32_t kSentinel = 0x5A5A5A5A;

void fillSentinels() {
    for (int i = 0; i < SCR_WORK_COUNT; ++i) SCRwork[i] = kSentinel;
}
std::vector<int32_t> list(int n = 12) { return std::vector<int32_t>(SCRwork + 100, SCRwork + 100 + n); }
std::vector<int32_t> row(int r) { return std::vector<int32_t>(SHOWcharacterTable + 12 * r, SHOWcharacterTable + 12 * r + 12); }
std::vector<int32_t> sorted(std::vector<int32_t> v) { std::sort(v.begin(), v.end()); return v; }

// Only work[100..111] and work[200] may change.
void expectOthersUntouched() {
    for (int i = 0; i < SCR_WORK_COUNT; ++i) {
        if ((i < 100 || i > 111) && i != 200) {
            ASSERT_EQ(SCRwork[i], kSentinel) << "work[" << i << "]";
        }
    }
}

TEST(Layouts, BackgroundLayoutsAreExact) {
    const std::vector<int32_t> want[5] = {
        {211, 212, 217, 0}, {213, 216, 222, 0}, {214, 215, 218, 0}, {219, 220, 0, 0}, {223, 0, 0, 0},
    };
    for (int n = 0; n < 5; ++n) {
        fillSentinels();
        uint32_t state = SCRrandomState;
        SHOWfillPictureList(n, ShowScriptVariables{SCRwork, SCRrandom});
        EXPECT_EQ(list(4), want[n]) << "layout " << n;
        EXPECT_EQ(SCRwork[104], kSentinel);
        EXPECT_EQ(SCRwork[200], kSentinel);
        EXPECT_EQ(SCRrandomState, state) << "no draws for layout " << n;
        expectOthersUntouched();
    }
}

TEST(Layouts, NothingAboveNine) {
    for (int32_t n : {10, 11, 1000, -1, INT32_MIN}) {
        fillSentinels();
        uint32_t state = SCRrandomState;
        SHOWfillPictureList(n, ShowScriptVariables{SCRwork, SCRrandom});
        EXPECT_EQ(SCRwork[100], kSentinel);
        EXPECT_EQ(SCRwork[200], kSentinel);
        EXPECT_EQ(SCRrandomState, state);
        expectOthersUntouched();
    }
}

TEST(Layouts, CharacterLayoutsHaveTheirStructure) {
    for (uint32_t seed = 1; seed < 300; ++seed) {
        SCRrandomState = seed * 2654435761u;
        for (int n = 5; n <= 9; ++n) {
            fillSentinels();
            SHOWfillPictureList(n, ShowScriptVariables{SCRwork, SCRrandom});
            expectOthersUntouched();
            std::vector<int32_t> l = list();
            ASSERT_EQ(std::count(l.begin(), l.end(), 221), 0);
            switch (n) {
            case 5: case 8: {
                EXPECT_EQ(SCRwork[200], 300);
                int base = n == 5 ? 0 : 2;
                EXPECT_TRUE(sorted(l) == sorted(row(base)) || sorted(l) == sorted(row(base + 1))) << "layout " << n;
                break;
            }
            case 6: {
                EXPECT_EQ(SCRwork[200], 301);
                int c = std::count(SHOWcharacterTable, SHOWcharacterTable + 12, l[0]) ? 0 : 1;
                std::vector<int32_t> indices(l.begin() + 8, l.end());
                for (int i = 0; i < 4; ++i) {
                    auto k = std::find(SHOWcharacterTable + 12 * c, SHOWcharacterTable + 12 * c + 12, l[i]) -
                             (SHOWcharacterTable + 12 * c);
                    ASSERT_LT(k, 12) << "entry " << i << " from row " << c;
                    EXPECT_EQ(l[4 + i], SHOWcharacterTable[12 * (1 - c) + k]) << "partner of entry " << i;
                    indices.push_back(static_cast<int32_t>(k));
                }
                // The four shown and the four kept indices are distinct entries of one shuffle.
                std::vector<int32_t> s = sorted(indices);
                EXPECT_EQ(std::adjacent_find(s.begin(), s.end()), s.end());
                EXPECT_TRUE(s.front() >= 0 && s.back() <= 11);
                break;
            }
            case 7: case 9: {
                EXPECT_EQ(SCRwork[200], n == 7 ? 302 : 301);
                int base = n == 7 ? 0 : 2;
                for (int k = 0; k < 12; ++k) {
                    int hits = static_cast<int>(std::count(l.begin(), l.end(), SHOWcharacterTable[12 * base + k]) +
                                                std::count(l.begin(), l.end(), SHOWcharacterTable[12 * (base + 1) + k]));
                    EXPECT_EQ(hits, 1) << "layout " << n << " character " << k;
                }
                break;
            }
            }
        }
    }
}

// The draws come in the documented order: coins first (one, or one per entry), then the passes.
TEST(Layouts, DrawOrder) {
    auto coin = [] { return static_cast<int32_t>(SCRrandom(200) / 100); };
    auto passes = [](std::vector<int32_t>& v, int n) {
        for (int p = 0; p < n; ++p)
            for (int i = 0; i < 12; ++i) std::swap(v[static_cast<size_t>(i)], v[SCRrandom(12)]);
    };
    for (int n = 5; n <= 9; ++n) {
        SCRrandomState = 12345u + static_cast<uint32_t>(n);
        fillSentinels();
        SHOWfillPictureList(n, ShowScriptVariables{SCRwork, SCRrandom});
        std::vector<int32_t> got = list();
        uint32_t after = SCRrandomState;

        SCRrandomState = 12345u + static_cast<uint32_t>(n);
        std::vector<int32_t> want(12);
        if (n == 5 || n == 8) {
            want = row((n == 5 ? 0 : 2) + coin());
            passes(want, 12);
        } else if (n == 6) {
            int32_t c = coin();
            for (int i = 0; i < 12; ++i) want[static_cast<size_t>(i)] = i;
            passes(want, 12);
            for (size_t i = 0; i < 4; ++i) {
                int32_t k = want[i];
                want[i] = row(c)[static_cast<size_t>(k)];
                want[4 + i] = row(1 - c)[static_cast<size_t>(k)];
            }
        } else {
            int base = n == 7 ? 0 : 2;
            for (size_t i = 0; i < 12; ++i) want[i] = row(base + coin())[i];
            passes(want, 24);
        }
        EXPECT_EQ(got, want) << "layout " << n;
        EXPECT_EQ(SCRrandomState, after) << "layout " << n;
    }
}

}  // namespace
