// show_cycle_test.cpp - the built-in show on the real engine over complete scene cycles: the cycle
// order from the entry draw, each scene's picture list and loads, the transitions and what they
// reveal, the fades of the background and of the character threads, and the debugger output.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/graphics/compositor.h"
#include "engine/script/thread.h"
#include "show_catalogue.h"
#include "show_run.h"
#include "show_scenes.h"

namespace {
// The four flag words the show writes.
constexpr int32_t kFade = int32_t(THR_VISIBLE | SPR_FADE);            // faded toward effect2 by effect1
constexpr int32_t kPlain = int32_t(THR_VISIBLE);                      // plain copy
constexpr int32_t kScaled = int32_t(THR_VISIBLE | SPR_ALPHA_SCALED);  // per-pixel alpha scaled by effect1
constexpr int32_t kAlpha = int32_t(THR_VISIBLE | SPR_ALPHA);          // per-pixel alpha

// Levels drawn two frames each.
std::vector<int32_t> levels(int32_t from, int32_t step, int count) {
    std::vector<int32_t> v;
    for (int i = 0; i < count; ++i) v.insert(v.end(), 2, from + step * i);
    return v;
}

const ShowTick& at(const ShowRun& run, uint32_t tick) { return run.ticks.at(tick - 1); }

// The fresh-load hash of a catalogue picture; 0 for an id outside the catalogue.
uint64_t reference(const ShowRun& run, int alpha, int32_t id) {
    const auto it = run.reference[alpha].find(id);
    return it == run.reference[alpha].end() ? 0 : it->second;
}

// Seeds in increasing order whose first draw enters the cycle at each scene.
uint32_t seedFor(int32_t entry) {
    uint32_t seed = 1;
    while (SHOWTESTentryDraw(seed) != entry) ++seed;
    return seed;
}

// --- picture lists ---------------------------------------------------------------------------------

void checkList(int layout, const ShowLoad& first) {
    std::vector<showcat::CharacterPlace> p;
    for (int32_t id : first.list) p.push_back(showcat::characterPlace(id));
    auto entriesOnce = [&](int from, int count) {
        std::set<int> seen;
        for (int i = from; i < from + count; ++i) seen.insert(p[i].entry);
        return seen.size() == size_t(count) && !seen.count(-1);
    };
    switch (layout) {
        case 5: case 8: {   // all twelve of one variant row
            const int row = p[0].row;
            for (const auto& c : p) EXPECT_EQ(c.row, row);
            EXPECT_TRUE(entriesOnce(0, 12));
            break;
        }
        case 7: case 9: {   // every character once, in the variant its own coin chose
            const int base = layout == 7 ? 0 : 2;
            for (const auto& c : p) EXPECT_TRUE(c.row == base || c.row == base + 1);
            EXPECT_TRUE(entriesOnce(0, 12));
            break;
        }
        case 6: {           // four of one row, then their partners, then the shuffled indices left
            const int row = p[0].row;
            ASSERT_TRUE(row == 0 || row == 1);
            std::set<int32_t> indices;
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(p[i].row, row);
                EXPECT_EQ(p[4 + i].row, 1 - row);
                EXPECT_EQ(p[4 + i].entry, p[i].entry) << "partner of " << first.list[i];
                indices.insert(p[i].entry);
            }
            for (int i = 8; i < 12; ++i) {
                EXPECT_GE(first.list[i], 0);
                EXPECT_LT(first.list[i], 12);
                indices.insert(first.list[i]);
            }
            EXPECT_EQ(indices.size(), 8u);
            break;
        }
        default:
            break;   // background rows: classification already matched them
    }
}

// The first draw after seeding picks the entry scene: SCRrandom(10) = e starts the cycle at layout e.
TEST(BuiltinShowEntry, FirstDrawPicksTheScene) {
    for (int32_t e = 0; e < 10; ++e) {
        const uint32_t seed = seedFor(e);
        SCOPED_TRACE("seed " + std::to_string(seed));
        const ShowRun r = SHOWTESTrun(seed, 3, false);
        const auto scenes = SHOWTESTscenes(r);
        ASSERT_EQ(scenes.size(), 1u);
        EXPECT_EQ(scenes[0].layout, showcat::kEntryLayout[e]);
        EXPECT_EQ(scenes[0].startTick, 2u);   // after the first picture's Wait 1
    }
}

// --- two cycles, run once for the tests below ------------------------------------------------------

// Two complete cycles from scene 5 and the start of the third (a cycle is about 5050 ticks; every
// callback draws). Every frame the compositor leaves as it was is recomposed anyway and compared.
class BuiltinShowCycles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WGLcomposeMemoStats = ComposeMemoStats{};
        WGLcomposeMemoStats.verify = 1;
        run_ = std::make_unique<ShowRun>(SHOWTESTrun(seedFor(5), 10200));
        memo_ = WGLcomposeMemoStats;
        WGLcomposeMemoStats = ComposeMemoStats{};
        scenes_ = std::make_unique<std::vector<ShowScene>>(SHOWTESTscenes(*run_));
    }
    static void TearDownTestSuite() {
        run_.reset();
        scenes_.reset();
    }
    void SetUp() override {
        ASSERT_EQ(run().entryDraw, 5);
        ASSERT_EQ(scenes().size(), 21u);
    }
    static const ShowRun& run() { return *run_; }
    static const std::vector<ShowScene>& scenes() { return *scenes_; }
    // The scenes the run holds whole (the last one is cut off by the run's end).
    static size_t completeScenes() { return scenes_->size() - 1; }

    static inline std::unique_ptr<ShowRun> run_;
    static inline std::unique_ptr<std::vector<ShowScene>> scenes_;
    static inline ComposeMemoStats memo_{};
};

TEST_F(BuiltinShowCycles, FramesNotRecomposedEqualTheirRecomposition) {
    EXPECT_EQ(memo_.differed, 0u);
    // Of the 10,200 frames some 4,500 hold still and 4,400 change only where characters are.
    EXPECT_GT(memo_.repeats, 3000u);
    EXPECT_GT(memo_.partial, 3000u);
    EXPECT_GT(memo_.composed, 500u);
}

// The cycle from the entry scene: 5, 1, 6, 2, 7, 3, 8, 4, 9, 0, 5, ...
TEST_F(BuiltinShowCycles, ScenesFollowTheCycleFromTheEntryScene) {
    std::vector<int> got, want;
    int pos = int(std::find(std::begin(showcat::kCycle), std::end(showcat::kCycle), 5) - showcat::kCycle);
    for (const ShowScene& s : scenes()) {
        got.push_back(s.layout);
        want.push_back(showcat::kCycle[pos++ % 10]);
    }
    EXPECT_EQ(got, want);
}

// Each scene's list, its loads and the pictures they put on the surfaces, its transitions step by
// step and what they reveal, its length, and the waits of the background scenes.
TEST_F(BuiltinShowCycles, ScenesLoadTheirListsAndTransitionsRevealThem) {
    const ShowRun& run = this->run();
    const std::vector<ShowScene>& scenes = this->scenes();
    int32_t hidden = 0;
    std::map<int32_t, std::pair<int32_t, int>> held;   // surface -> (picture id, alpha) it shows
    std::map<int32_t, uint64_t> lastHash;              // surface -> hash after its last load or transition
    size_t nextEnd = 0;
    for (size_t si = 0; si < completeScenes(); ++si) {
        const ShowScene& scene = scenes[si];
        const ShowLoad& first = run.loads[scene.firstLoad];
        SCOPED_TRACE("scene " + std::to_string(si) + " layout " + std::to_string(scene.layout) + " at tick " +
                     std::to_string(scene.startTick));
        checkList(scene.layout, first);

        const auto expected = SHOWTESTexpectedLoads(scene.layout, first, &hidden);
        ASSERT_EQ(scene.loadCount, expected.size());
        size_t firstTransitionLoad = 0;
        const auto transitions = SHOWTESTexpectedTransitions(scene.layout, &firstTransitionLoad);
        ASSERT_EQ(firstTransitionLoad + transitions.size(), expected.size());

        std::set<int32_t> characters;
        uint32_t rowChanges = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            const ShowLoad& l = run.loads[scene.firstLoad + i];
            SCOPED_TRACE("load " + std::to_string(i) + " at tick " + std::to_string(l.tick));
            ASSERT_EQ(l.surface, expected[i].surface);
            ASSERT_EQ(l.id, expected[i].id);
            ASSERT_EQ(l.alpha, expected[i].alpha);
            if (l.id == 0) {
                // Layout 4's second entry: the loader reports it and leaves the surface as it was.
                EXPECT_EQ(scene.layout, 4);
                EXPECT_EQ(l.ok, 0);
                EXPECT_EQ(l.debug, "WGLloadRes : Resource not found\n");
                EXPECT_EQ(l.hash, lastHash[l.surface]);
            } else {
                ASSERT_EQ(l.ok, 1);
                const auto place = showcat::characterPlace(l.id);
                if (l.alpha) characters.insert(l.id);
                const int32_t width = place.row < 0 ? 640 : place.row < 2 ? 336 : 600;
                EXPECT_EQ(l.width, width);
                EXPECT_EQ(l.height, 480);
                EXPECT_EQ(l.anyAlpha, l.alpha == 1);
                EXPECT_EQ(l.hash, reference(run, l.alpha, l.id));
                held[l.surface] = {l.id, l.alpha};
                lastHash[l.surface] = l.hash;
            }

            // Transitions: one step a tick from the tick of their load, ending on the step after the last.
            if (i < firstTransitionLoad) continue;
            const ShowExpectedTransition want = transitions[i - firstTransitionLoad];
            const int kind = at(run, l.tick).work4;
            if (want.kind == 4) {
                EXPECT_TRUE(kind == 4 || kind == 5) << kind;
                rowChanges += kind == 4;
            } else {
                EXPECT_EQ(kind, want.kind);
            }
            const int steps = SHOWTESTsteps(kind);
            for (int k = 0; k <= steps; ++k) {
                const ShowTick& t = at(run, l.tick + uint32_t(k));
                const int32_t step = want.forward ? k : 99 - k;
                ASSERT_EQ(t.work4, kind) << "step " << k;
                ASSERT_EQ(t.work5, step) << "step " << k;
            }
            ASSERT_LT(nextEnd, run.ends.size());
            const ShowTransitionEnd& end = run.ends[nextEnd++];
            EXPECT_EQ(end.tick, l.tick + uint32_t(steps));
            EXPECT_EQ(end.kind, kind);
            int32_t target = 1 - l.surface;
            if (kind == 3) target = 3 + int32_t((i - firstTransitionLoad) % 4);   // left to right
            if (kind >= 4) target = 3;
            EXPECT_EQ(end.source, l.surface);
            EXPECT_EQ(end.target, target);
            // The target now holds the source's picture, which is what the source last held.
            EXPECT_EQ(end.targetHash, end.sourceHash);
            EXPECT_EQ(end.targetHash, lastHash[end.source]);
            const auto picture = held[end.source];
            EXPECT_EQ(end.targetHash, reference(run, picture.second, picture.first));
            held[target] = picture;
            lastHash[target] = end.targetHash;
            if (kind <= 2) {
                // The background switches to the source surface: the screen shows the picture, no jump.
                EXPECT_TRUE(end.backMatchesSource);
                EXPECT_EQ(at(run, end.tick).boot.cell, end.source << 16);
            }
            if (l.id == 0) {
                // Layout 4: the dissolve reveals what the surface last held, a picture of an earlier scene.
                EXPECT_TRUE(showcat::isBackground(picture.first)) << picture.first;
                EXPECT_NE(picture.first, first.id);
            }
        }

        // Twelve different characters in layouts 5, 7, 8 and 9 (4 + 4 + 4 or 1 + 11); eight in layout 6.
        if (scene.layout >= 5) {
            EXPECT_EQ(characters.size(), scene.layout == 6 ? 8u : 12u);
        }

        // Scene lengths in callbacks, from its first load to the next scene's; a wide change by rows
        // takes 20 more than one by dissolve.
        static constexpr uint32_t kLength[10] = {563, 527, 563, 361, 325, 526, 341, 526, 599, 599};
        EXPECT_EQ(scenes[si + 1].startTick - scene.startTick, kLength[scene.layout] + 20 * rowChanges);

        // Background scenes: Wait 100 after the fade-in and after each transition (which ends with a
        // Wait 2), then the fade to black (24 ticks) and black for 10 ticks and the next scene's Wait 1.
        if (scene.layout <= 4) {
            const size_t base = nextEnd - transitions.size();
            for (size_t i = 1; i < expected.size(); ++i) {
                const uint32_t previous = i == 1 ? first.tick + 24 : run.ends[base + i - 2].tick + 2;
                EXPECT_EQ(run.loads[scene.firstLoad + i].tick, previous + 100) << "load " << i;
            }
            EXPECT_EQ(scenes[si + 1].startTick, run.ends[nextEnd - 1].tick + 2 + 100 + 24 + 11);
        }
    }
}

// Every transition before the last scene is one of the complete scenes' own, and the wide changes
// use both of their kinds.
TEST_F(BuiltinShowCycles, NoTransitionBesidesTheScenesOwn) {
    size_t modelled = 0;
    for (size_t si = 0; si < completeScenes(); ++si) {
        size_t firstTransitionLoad = 0;
        modelled += SHOWTESTexpectedTransitions(scenes()[si].layout, &firstTransitionLoad).size();
    }
    const uint32_t endTick = scenes().back().startTick;
    std::set<int> wideKinds;
    size_t seen = 0;
    for (const ShowTransitionEnd& e : run().ends) {
        if (e.tick >= endTick) continue;
        ++seen;
        if (e.kind >= 4) wideKinds.insert(e.kind);
    }
    EXPECT_EQ(seen, modelled);
    EXPECT_EQ(wideKinds, (std::set<int>{4, 5}));
}

// The only debugger output is layout 4's missing picture, once a cycle; picture 221 is never loaded.
TEST_F(BuiltinShowCycles, OnlyLayout4sMissingPictureIsReported) {
    const uint32_t endTick = scenes().back().startTick;
    uint32_t missing = 0;
    for (const ShowLoad& l : run().loads) {
        EXPECT_NE(l.id, 221) << "tick " << l.tick;
        if (l.tick < endTick) missing += l.id == 0;
    }
    uint32_t debugLines = 0;
    for (uint32_t t = 1; t < endTick; ++t) debugLines += at(run(), t).debugLines;
    EXPECT_EQ(missing, 2u);
    EXPECT_EQ(debugLines, missing);
}

// Fade levels, two frames a level: the background fades in 20 to 240 and out 240 to 20, with black
// held between scenes; the characters fade in 0 to 220, one after the other, and out 240 to 20.
const std::vector<int32_t> kFadeIn = levels(20, 20, 12), kFadeOut = levels(240, -20, 12);

TEST_F(BuiltinShowCycles, BackgroundFadesInAndOutAroundEveryScene) {
    const ShowRun& run = this->run();
    const std::vector<ShowScene>& scenes = this->scenes();
    // The background sprite: faded segments between plain ones.
    std::vector<std::pair<uint32_t, std::vector<int32_t>>> segments;   // first tick, effect1 levels
    for (uint32_t t = 1; t <= run.ticks.size(); ++t) {
        const ShowSprite& b = at(run, t).boot;
        ASSERT_EQ(b.x, 0);
        ASSERT_EQ(b.y, 0);
        ASSERT_EQ(b.drawPriority, 0);
        if (b.flags == kPlain) continue;
        ASSERT_EQ(b.flags, kFade) << "tick " << t;
        ASSERT_EQ(b.effect2, 0) << "tick " << t;
        if (t == 1 || at(run, t - 1).boot.flags != kFade) segments.push_back({t, {}});
        segments.back().second.push_back(b.effect1);
    }
    ASSERT_GE(segments.size(), scenes.size());
    segments.resize(scenes.size());   // a fade-out the run's end cut off
    for (size_t i = 0; i < segments.size(); ++i) {
        SCOPED_TRACE("fade " + std::to_string(i));
        std::vector<int32_t> want = i == 0 ? std::vector<int32_t>{0} : kFadeOut;
        if (i > 0) want.insert(want.end(), 11, 0);   // black for 10 frames, then the next scene's Wait 1
        want.insert(want.end(), kFadeIn.begin(), kFadeIn.end());
        EXPECT_EQ(segments[i].second, want);
        // The scene's first picture arrives with the first level of its fade-in.
        EXPECT_EQ(segments[i].first + uint32_t(want.size() - kFadeIn.size()), scenes[i].startTick);
        EXPECT_EQ(at(run, scenes[i].startTick).boot.cell, run.loads[scenes[i].firstLoad].surface << 16);
    }
}

TEST_F(BuiltinShowCycles, CharactersFadeInOneAfterAnotherAndOutTogether) {
    const ShowRun& run = this->run();
    const std::vector<ShowScene>& scenes = this->scenes();
    // Character threads: one life per record between its first and last tick in the group.
    struct Life {
        uint32_t start = 0, last = 0;
        ShowSprite first;
        std::vector<std::pair<int32_t, int32_t>> visible;   // flags, effect1
        uint32_t hiddenBefore = 0, hiddenAfter = 0;
    };
    std::vector<Life> lives;
    std::map<const void*, size_t> open;
    for (uint32_t t = 1; t <= run.ticks.size(); ++t) {
        std::map<const void*, size_t> now;
        for (const ShowSprite& s : at(run, t).others) {
            auto it = open.find(s.record);
            size_t index;
            if (it == open.end()) {
                index = lives.size();
                lives.push_back(Life{t, t, s, {}, 0, 0});
            } else {
                index = it->second;
            }
            Life& life = lives[index];
            life.last = t;
            EXPECT_EQ(s.cell, life.first.cell);
            EXPECT_EQ(s.x, life.first.x);
            EXPECT_EQ(s.drawPriority, life.first.drawPriority);
            if (uint32_t(s.flags) & THR_VISIBLE) {
                EXPECT_EQ(life.hiddenAfter, 0u);
                life.visible.push_back({s.flags, s.effect1});
            } else {
                ++(life.visible.empty() ? life.hiddenBefore : life.hiddenAfter);
            }
            now[s.record] = index;
        }
        open = now;
    }
    size_t nextLife = 0;
    for (size_t si = 0; si + 1 < scenes.size(); ++si) {
        const ShowScene& scene = scenes[si];
        SCOPED_TRACE("scene layout " + std::to_string(scene.layout));
        const uint32_t end = scenes[si + 1].startTick;
        const size_t count = scene.layout <= 4 ? 0 : scene.layout <= 7 ? 4 : 1;
        uint32_t fadeOutStart = 0;
        for (size_t k = 0; k < count; ++k, ++nextLife) {
            ASSERT_LT(nextLife, lives.size());
            const Life& life = lives[nextLife];
            SCOPED_TRACE("character " + std::to_string(k));
            // Created with the scene's characters, two ticks after the background's fade-in.
            EXPECT_EQ(life.start, scene.startTick + 26);
            EXPECT_LT(life.last, end);
            static constexpr int32_t narrowX[4] = {-20, 94, 209, 324};
            const bool wide = scene.layout >= 8;
            EXPECT_EQ(life.first.cell, int32_t(0x30000 + 0x10000 * k));
            EXPECT_EQ(life.first.drawPriority, int32_t(100 + k));
            EXPECT_EQ(life.first.x, wide ? 20 : narrowX[k]);
            EXPECT_EQ(life.first.y, 0);
            EXPECT_EQ(life.hiddenBefore, wide ? 60u : 20u * uint32_t(k));
            EXPECT_EQ(life.hiddenAfter, 1u);   // the tick it ends in
            // In 0 to 220 scaled, hold at full alpha, out 240 to 20 scaled.
            const auto& v = life.visible;
            ASSERT_GT(v.size(), 48u);
            for (size_t i = 0; i < 24; ++i) {
                EXPECT_EQ(v[i], std::make_pair(kScaled, int32_t(20 * (i / 2)))) << i;
                EXPECT_EQ(v[v.size() - 24 + i], std::make_pair(kScaled, kFadeOut[i])) << i;
            }
            for (size_t i = 24; i < v.size() - 24; ++i) EXPECT_EQ(v[i].first, kAlpha) << i;
            const uint32_t out = life.start + life.hiddenBefore + uint32_t(v.size()) - 24;
            if (k == 0) fadeOutStart = out;
            EXPECT_EQ(out, fadeOutStart);   // flag 4 releases them all in one tick
        }
        if (count) {
            // After the last change: Wait 3 (narrow) or 2 (wide), Wait 5, flag 4 reset; Wait 5, fade to black.
            uint32_t lastEnd = 0;
            for (const ShowTransitionEnd& e : run.ends)
                if (e.tick < end) lastEnd = e.tick;
            EXPECT_EQ(fadeOutStart, lastEnd + (scene.layout >= 8 ? 2 : 3) + 5);
            EXPECT_EQ(end, fadeOutStart + 5 + 24 + 11);
        }
    }
    EXPECT_EQ(nextLife, size_t(std::count_if(lives.begin(), lives.end(), [&](const Life& l) {
                  return l.start < scenes.back().startTick;
              })));
}
}  // namespace
