// show_trace_test.cpp - the compiled show run frame by frame by a model of the opcodes it uses,
// checked against the scene descriptions: cycle order, fades, transition steps, character threads.
#include <gtest/gtest.h>
#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include "tests/tools/asm/ref_eval.h"
#include "tools/asm/asm.h"

namespace {

struct Thread {
    int32_t m[65] = {};
    int id = 0;
    int createLabel = 0;
    bool freed = false;
};

struct Event {
    int frame, thread;
    enum Kind { Volume, Load, Step, Create } kind;
    int32_t a = 0, b = 0, c = 0, d = 0, e = 0;
};

struct Snap { int frame; uint32_t flags; int32_t effect1, cell, x, y, prio; };

struct Show {
    std::vector<uint8_t> img;
    RefState st;
    std::deque<Thread> threads;
    std::vector<Event> events;
    std::vector<std::vector<Snap>> snaps;  // per thread id
    std::deque<uint32_t> draws;            // results handed to random(), in order
    int frame = 0;
    bool fault = false;
    std::string why;

    uint32_t at(size_t off) const { return img[off] | img[off + 1] << 8 | img[off + 2] << 16 | static_cast<uint32_t>(img[off + 3]) << 24; }
    uint32_t label(uint32_t k) const { return at(4 + 4 * k); }
    uint16_t u16(size_t off) const { return static_cast<uint16_t>(img[off] | img[off + 1] << 8); }

    int32_t eval(Thread& t, uint32_t& p) {
        std::copy(t.m, t.m + 65, st.member);
        size_t len = 0;
        bool ok = false;
        int32_t v = REFevaluate(img.data() + p, img.size() - p, st, &len, &ok);
        std::copy(st.member, st.member + 65, t.m);
        if (!ok) { fault = true; why = "bad expression at " + std::to_string(p); }
        p += static_cast<uint32_t>(len);
        return v;
    }
    void record(Event::Kind k, const Thread& t, int32_t a, int32_t b = 0, int32_t c = 0, int32_t d = 0, int32_t e = 0) {
        events.push_back(Event{frame, t.id, k, a, b, c, d, e});
    }

    Thread& create(uint32_t labelNumber) {
        threads.emplace_back();
        Thread& t = threads.back();
        t.id = static_cast<int>(threads.size()) - 1;
        t.createLabel = static_cast<int>(labelNumber);
        t.m[8] = static_cast<int32_t>(label(labelNumber));
        t.m[35] = -1;
        snaps.emplace_back();
        return t;
    }

    // One slice: instructions until one yields.
    void slice(Thread& t) {
        for (int guard = 0; guard < 10000 && !fault; ++guard) {
            uint32_t pc = static_cast<uint32_t>(t.m[8]);
            uint32_t p = pc + 1;
            uint8_t op = img[pc];
            switch (op) {
            case 0xFE: t.m[8] = static_cast<int32_t>(p); { int32_t v = eval(t, p); t.m[7] = v; } t.m[8] = static_cast<int32_t>(p); break;
            case 0x01: {  // CreateThread group, slot, label: the new thread's first slice runs at once
                eval(t, p); eval(t, p);
                uint16_t l = u16(p); p += 2;
                t.m[8] = static_cast<int32_t>(p);
                Thread& n = create(l);
                record(Event::Create, t, l, n.id);
                slice(n);
                break;
            }
            case 0x03: t.m[0] = 0x08000000; return;  // End
            case 0x07: {  // Wait
                int32_t n = eval(t, p);
                if (t.m[6] != 0) --t.m[6]; else t.m[6] = n;
                if (t.m[6] != 0) return;
                t.m[8] = static_cast<int32_t>(p);
                break;
            }
            case 0x09: t.m[8] = static_cast<int32_t>(label(u16(p))); break;
            case 0x0A: { int32_t i = eval(t, p); t.m[8] = static_cast<int32_t>(label(u16(label(u16(p)) + 2 * static_cast<uint32_t>(i)))); break; }
            case 0x0C: {  // Branch
                uint8_t b = img[p++];
                bool c = eval(t, p) != 0;
                uint16_t l = u16(p); p += 2;
                t.m[8] = static_cast<int32_t>(c == (b != 0) ? label(l) : p);
                break;
            }
            case 0x0D:  // Call
                if (t.m[11] == 8) { fault = true; why = "call stack overflow"; return; }
                t.m[12 + t.m[11]++] = static_cast<int32_t>(p + 2);
                t.m[8] = static_cast<int32_t>(label(u16(p)));
                break;
            case 0x10:
                if (t.m[11] == 0) { fault = true; why = "return without call"; return; }
                t.m[8] = t.m[12 + --t.m[11]];
                break;
            case 0x11: {  // Loop
                uint16_t l = u16(p); p += 2;
                int32_t n = eval(t, p);
                if (t.m[10] != static_cast<int32_t>(pc)) { t.m[10] = static_cast<int32_t>(pc); t.m[9] = n; }
                if (t.m[9] != 0) --t.m[9];
                if (t.m[9] != 0) t.m[8] = static_cast<int32_t>(label(l));
                else { t.m[10] = 0; t.m[8] = static_cast<int32_t>(p); }
                break;
            }
            case 0x13: {  // FlagOnWait
                uint8_t b = img[p++];
                if (st.getFlag(eval(t, p)) == b) return;
                t.m[8] = static_cast<int32_t>(p);
                break;
            }
            case 0x14: case 0x15: { int32_t f = eval(t, p); st.setFlag(f, op == 0x14); t.m[8] = static_cast<int32_t>(p); break; }
            case 0x41: {  // SetWaveVolume: a recognisable picture list instead of the layout tables
                int32_t n = eval(t, p);
                for (int i = 0; i < 12; ++i) st.work[100 + i] = 1000 * (n + 1) + i;
                st.work[200] = 300 + n;
                record(Event::Volume, t, n);
                t.m[8] = static_cast<int32_t>(p);
                break;
            }
            case 0x46:
                record(Event::Step, t, st.work[4], st.work[5], st.work[1], st.work[8], st.work[9]);
                t.m[8] = static_cast<int32_t>(p);
                break;
            case 0x48: {  // LoadRandomCGfile surface, mode, label
                int32_t s = eval(t, p), mode = eval(t, p);
                uint16_t l = u16(p); p += 2;
                record(Event::Load, t, s, st.work[3], st.work[6], mode, l);
                t.m[7] = 0;
                t.m[8] = static_cast<int32_t>(p);
                break;
            }
            default: fault = true; why = "unexpected opcode " + std::to_string(op) + " at " + std::to_string(pc); return;
            }
        }
    }

    void step() {
        ++frame;
        size_t n = threads.size();
        for (size_t i = 0; i < n; ++i) {
            Thread& t = threads[i];
            if (t.freed) continue;
            if (t.m[0] & 0x08000000) { t.freed = true; continue; }
            slice(t);
        }
        for (const Thread& t : threads)
            if (!t.freed)
                snaps[static_cast<size_t>(t.id)].push_back(Snap{frame, static_cast<uint32_t>(t.m[0]), t.m[36], t.m[35], t.m[32], t.m[33], t.m[34]});
    }

    void start(uint32_t firstScene) {
        std::ifstream f(YUKIWARI_SOURCE_DIR "/content/script/show.yks", std::ios::binary);
        std::string src((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        AsmResult r = ASMassemble(src, "show.yks");
        ASSERT_TRUE(r.ok);
        img = r.image;
        draws.push_back(firstScene);
        st.random = [this](uint32_t n) {
            uint32_t v = draws.empty() ? 0 : draws.front();
            if (!draws.empty()) draws.pop_front();
            if (n == 2) draws.push_back(1 - v);  // the wide changes alternate kinds
            return v % n;
        };
        create(0);
    }
    // Runs until the given number of SetWaveVolume calls have happened, plus one frame.
    void runScenes(int scenes) {
        for (int guard = 0; guard < 100000 && !fault; ++guard) {
            int volumes = 0;
            for (const Event& e : events) volumes += e.kind == Event::Volume;
            if (volumes > scenes) return;
            step();
        }
    }
    // Events of the scene that starts at the n-th SetWaveVolume (main thread and its subthreads).
    std::vector<Event> scene(int n, Event::Kind kind, int* firstFrame = nullptr, int* lastFrame = nullptr) const {
        int seen = -1;
        std::vector<Event> out;
        for (const Event& e : events) {
            if (e.kind == Event::Volume) ++seen;
            if (seen == n && e.kind == Event::Volume && firstFrame) *firstFrame = e.frame;
            if (seen == n + 1 && e.kind == Event::Volume && lastFrame) *lastFrame = e.frame;
            if (seen == n && e.kind == kind) out.push_back(e);
        }
        return out;
    }
};

using Runs = std::vector<std::pair<int32_t, int>>;

// Runs of consecutive frames with one effect1, among one thread's frames with these flags.
Runs levels(const std::vector<Snap>& s, uint32_t flags, int from, int to) {
    Runs runs;
    int last = -2;
    for (const Snap& x : s) {
        if (x.frame < from || x.frame >= to || x.flags != flags) continue;
        if (!runs.empty() && runs.back().first == x.effect1 && x.frame == last + 1) ++runs.back().second;
        else runs.push_back({x.effect1, 1});
        last = x.frame;
    }
    return runs;
}
Runs ramp(int32_t from, int32_t to, int32_t by) {
    Runs r;
    for (int32_t v = from; by > 0 ? v <= to : v >= to; v += by) r.push_back({v, 2});
    return r;
}

// Steps of one transition run: consecutive frames, one kind, the given step numbers.
void expectSteps(const std::vector<Event>& steps, size_t first, int kind, int from, int count, int by) {
    ASSERT_GE(steps.size(), first + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Event& e = steps[first + static_cast<size_t>(i)];
        EXPECT_EQ(e.a, kind) << "step " << i;
        EXPECT_EQ(e.b, from + by * i) << "step " << i;
        if (i) {
            EXPECT_EQ(e.frame, steps[first + static_cast<size_t>(i) - 1].frame + 1);
        }
    }
}

TEST(ShowTrace, CycleOrderFromARandomStart) {
    Show s;
    s.start(5);
    s.runScenes(10);
    ASSERT_FALSE(s.fault) << s.why;
    std::vector<int32_t> order;
    for (const Event& e : s.events)
        if (e.kind == Event::Volume) order.push_back(e.a);
    EXPECT_EQ(order, (std::vector<int32_t>{5, 1, 6, 2, 7, 3, 8, 4, 9, 0, 5}));
}

TEST(ShowTrace, BackgroundScenes) {
    Show s;
    s.start(0);
    s.runScenes(9);
    ASSERT_FALSE(s.fault) << s.why;
    // Scene n of the cycle from layout 0 has layout {0,5,1,6,2,7,3,8,4,9}[n].
    struct Want { int scene; std::vector<std::tuple<int, int, int>> runs; };  // kind, first step, +1/-1
    const Want wants[] = {
        {0, {{0, 0, 1}, {0, 99, -1}}}, {2, {{2, 0, 1}, {1, 99, -1}}}, {4, {{0, 0, 1}, {0, 99, -1}}},
        {6, {{0, 99, -1}}}, {8, {{2, 0, 1}}},
    };
    for (const Want& w : wants) {
        int layout = w.scene / 2;
        SCOPED_TRACE("layout " + std::to_string(layout));
        int from = 0, to = 0;
        std::vector<Event> loads = s.scene(w.scene, Event::Load, &from, &to);
        std::vector<Event> steps = s.scene(w.scene, Event::Step);
        ASSERT_EQ(loads.size(), w.runs.size() + 1);
        for (size_t i = 0; i < loads.size(); ++i) {
            EXPECT_EQ(loads[i].b, 1000 * (layout + 1) + static_cast<int>(i));  // work[100], then work[work[7]]
            EXPECT_EQ(loads[i].c, 1);   // without alpha plane
            EXPECT_EQ(loads[i].d, 1);   // grid cells of the size at label 61
            EXPECT_EQ(loads[i].e, 61);
            EXPECT_EQ(loads[i].a, loads[0].a ^ static_cast<int32_t>(i % 2));  // the hidden surface of the pair
        }
        size_t k = 0;
        for (const auto& [kind, first, by] : w.runs) {
            int count = kind == 2 ? 64 : 100;
            expectSteps(steps, k, kind, first, count, by);
            for (size_t i = k; i < k + static_cast<size_t>(count); ++i) EXPECT_EQ(steps[i].c, steps[k].c);  // source work[1]
            k += static_cast<size_t>(count);
        }
        EXPECT_EQ(steps.size(), k);
        // The background sprite: fade in 20..240, two frames a level; fade out 240..20, black for 10.
        const std::vector<Snap>& boot = s.snaps[0];
        int shown = to;  // the first frame of the plain copy after the fade-in
        for (const Snap& x : boot)
            if (x.frame > loads[0].frame && x.flags == 0x20000000u) { shown = x.frame; break; }
        EXPECT_EQ(levels(boot, 0x20040000, loads[0].frame, shown), ramp(20, 240, 20));
        auto out = levels(boot, 0x20040000, steps.back().frame, to);
        ASSERT_EQ(out.size(), 13u);
        EXPECT_EQ(Runs(out.begin(), out.begin() + 12), ramp(240, 20, -20));
        EXPECT_EQ(out[12].first, 0);
        EXPECT_EQ(out[12].second, 10);  // the next scene starts in the frame after
    }
}

void checkCharacterThreads(const Show& s, int from, int to, const std::vector<std::tuple<int, int32_t, int32_t, int32_t, int>>& want) {
    std::vector<int> ids;
    for (const Event& e : s.events)
        if (e.kind == Event::Create && e.frame >= from && e.frame < to) ids.push_back(e.b);
    ASSERT_EQ(ids.size(), want.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        const auto& [lab, cell, prio, x, delay] = want[i];
        const Thread& t = s.threads[static_cast<size_t>(ids[i])];
        EXPECT_EQ(t.createLabel, lab);
        const std::vector<Snap>& sn = s.snaps[static_cast<size_t>(ids[i])];
        ASSERT_FALSE(sn.empty());
        EXPECT_EQ(sn[0].cell, cell);
        EXPECT_EQ(sn[0].prio, prio);
        EXPECT_EQ(sn[0].x, x);
        EXPECT_EQ(sn[0].y, 0);
        int hidden = 0;
        while (hidden < static_cast<int>(sn.size()) && sn[static_cast<size_t>(hidden)].flags == 0) ++hidden;
        EXPECT_EQ(hidden, delay) << "label " << lab;
        auto in = levels(sn, 0x20004000, 0, sn[static_cast<size_t>(hidden)].frame + 30);
        EXPECT_EQ(in, ramp(0, 220, 20)) << "label " << lab;
        EXPECT_EQ(sn.back().flags, 0x08000000u) << "ends itself";
        auto out = levels(sn, 0x20004000, sn[static_cast<size_t>(hidden)].frame + 30, to + 1000);
        EXPECT_EQ(out, ramp(240, 20, -20)) << "label " << lab;
    }
}

TEST(ShowTrace, NarrowCharacterScenes) {
    Show s;
    s.start(0);
    s.runScenes(6);
    ASSERT_FALSE(s.fault) << s.why;
    for (int scene : {1, 3, 5}) {  // layouts 5, 6, 7
        int layout = scene == 1 ? 5 : scene == 3 ? 6 : 7;
        SCOPED_TRACE("layout " + std::to_string(layout));
        int from = 0, to = 0;
        std::vector<Event> loads = s.scene(scene, Event::Load, &from, &to);
        std::vector<Event> steps = s.scene(scene, Event::Step);
        int replacements = layout == 6 ? 4 : 8;
        ASSERT_EQ(loads.size(), 5u + static_cast<size_t>(replacements));
        EXPECT_EQ(loads[0].b, 300 + layout);  // the background from work[200]
        EXPECT_EQ(loads[0].c, 1);
        for (int i = 0; i < 4; ++i) {  // four characters with alpha into surfaces 3 to 6
            EXPECT_EQ(loads[1 + static_cast<size_t>(i)].a, 3 + i);
            EXPECT_EQ(loads[1 + static_cast<size_t>(i)].b, 1000 * (layout + 1) + i);
            EXPECT_EQ(loads[1 + static_cast<size_t>(i)].c, 0);
            EXPECT_EQ(loads[1 + static_cast<size_t>(i)].d, 0);
        }
        ASSERT_EQ(steps.size(), 42u * static_cast<size_t>(replacements));
        for (int r = 0; r < replacements; ++r) {
            const Event& load = loads[5 + static_cast<size_t>(r)];
            EXPECT_EQ(load.a, 9);
            EXPECT_EQ(load.b, 1000 * (layout + 1) + 4 + r);
            EXPECT_EQ(load.c, 0);
            expectSteps(steps, 42 * static_cast<size_t>(r), 3, 0, 42, 1);
            EXPECT_EQ(steps[42 * static_cast<size_t>(r)].d, 9);       // from surface 9
            EXPECT_EQ(steps[42 * static_cast<size_t>(r)].e, 3 + r % 4);  // into 3, 4, 5, 6 in turn
        }
        checkCharacterThreads(s, from, to, {{33, 0x30000, 100, -20, 0}, {36, 0x40000, 101, 94, 20},
                                            {39, 0x50000, 102, 209, 40}, {42, 0x60000, 103, 324, 60}});
        // Replacements wait until the last character is in; the characters leave after the last one.
        int lastIn = 0;
        for (const Event& e : s.events)
            if (e.kind == Event::Create && e.frame >= from && e.frame < to && e.a == 42)
                for (const Snap& x : s.snaps[static_cast<size_t>(e.b)])
                    if (x.flags == 0x20008000u && !lastIn) lastIn = x.frame;
        EXPECT_GT(steps.front().frame, lastIn);
    }
}

TEST(ShowTrace, WideCharacterScenes) {
    Show s;
    s.start(0);
    s.runScenes(10);
    ASSERT_FALSE(s.fault) << s.why;
    for (int scene : {7, 9}) {  // layouts 8, 9
        int layout = scene == 7 ? 8 : 9;
        SCOPED_TRACE("layout " + std::to_string(layout));
        int from = 0, to = 0;
        std::vector<Event> loads = s.scene(scene, Event::Load, &from, &to);
        std::vector<Event> steps = s.scene(scene, Event::Step);
        ASSERT_EQ(loads.size(), 13u);
        EXPECT_EQ(loads[0].b, 300 + layout);
        EXPECT_EQ(loads[1].a, 3);
        EXPECT_EQ(loads[1].b, 1000 * (layout + 1));
        size_t k = 0;
        for (int c = 0; c < 11; ++c) {
            const Event& load = loads[2 + static_cast<size_t>(c)];
            EXPECT_EQ(load.a, 4);
            EXPECT_EQ(load.b, 1000 * (layout + 1) + 1 + c);
            ASSERT_LT(k, steps.size());
            bool dissolve = steps[k].a == 5;
            int count = dissolve ? 30 : 50;
            expectSteps(steps, k, dissolve ? 5 : 4, 0, count, 1);
            EXPECT_EQ(steps[k].d, 4);
            EXPECT_EQ(steps[k].e, 3);
            k += static_cast<size_t>(count);
        }
        EXPECT_EQ(k, steps.size());
        checkCharacterThreads(s, from, to, {{24, 0x30000, 100, 20, 60}});
    }
}

}  // namespace
