// picgen_main.cpp - the picture generator's command line: containers, PNG views and the contact sheet.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include "pg_catalogue.h"
#include "pg_container.h"
#include "pg_sheet.h"

namespace {
int usage() {
    std::fprintf(stderr,
                 "usage: yukiwari-picgen [--out DIR] [--png DIR] [--contact-sheet FILE.png] [--sheet-width N]\n"
                 "                       [--only ID,ID,...]\n");
    return 2;
}

struct Timing {
    double draw = 0, pack = 0;   // summed over the pictures
};

// Draws (and with `pack`, packs) the wanted pictures on `jobs` threads. Each picture comes from its
// catalogue entry alone, so the result does not depend on the order or the number of threads.
Timing drawAll(const std::vector<int>& wanted, bool pack, int jobs, std::vector<PGpixels>& all,
               std::vector<std::vector<uint8_t>>& containers) {
    std::atomic<size_t> next{0};
    std::vector<Timing> timings(wanted.size());
    auto work = [&] {
        for (size_t k; (k = next.fetch_add(1)) < wanted.size();) {
            const size_t i = size_t(wanted[k]);
            auto t0 = std::chrono::steady_clock::now();
            all[i] = PGrender(PGcatalogue[i]);
            auto t1 = std::chrono::steady_clock::now();
            if (pack) containers[i] = PGcontainer(all[i]);
            timings[k].draw = std::chrono::duration<double>(t1 - t0).count();
            timings[k].pack = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
        }
    };
    std::vector<std::thread> threads;
    for (int j = 1; j < jobs; ++j) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
    Timing total;
    for (const Timing& t : timings) {
        total.draw += t.draw;
        total.pack += t.pack;
    }
    return total;
}
}  // namespace

int main(int argc, char** argv) {
    std::string outDir, pngDir, sheet;
    int sheetWidth = 1200;
    int jobs = int(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    std::vector<int> only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--out" && (v = value())) outDir = v;
        else if (a == "--png" && (v = value())) pngDir = v;
        else if (a == "--contact-sheet" && (v = value())) sheet = v;
        else if (a == "--sheet-width" && (v = value())) sheetWidth = std::atoi(v);
        else if (a == "--jobs" && (v = value()) && std::atoi(v) > 0) jobs = std::atoi(v);
        else if (a == "--only" && (v = value())) {
            for (const char* p = v; *p;) {
                only.push_back(std::atoi(p));
                while (*p && *p != ',') ++p;
                if (*p == ',') ++p;
            }
        } else return usage();
    }
    if (outDir.empty() && pngDir.empty() && sheet.empty()) return usage();
    auto start = std::chrono::steady_clock::now();
    std::vector<PGpixels> all(PG_COUNT);
    size_t packedBytes = 0;
    std::vector<int> wanted;
    for (int i = 0; i < PG_COUNT; ++i) {
        bool w = only.empty();
        for (int id : only) w = w || id == PGcatalogue[i].id;
        if (w) wanted.push_back(i);
    }
    std::vector<std::vector<uint8_t>> containers(PG_COUNT);
    const Timing timing = drawAll(wanted, !outDir.empty(), jobs, all, containers);
    for (int i : wanted) {
        const PGentry& e = PGcatalogue[i];
        if (!outDir.empty()) {
            const std::vector<uint8_t>& c = containers[size_t(i)];
            std::string path = outDir + "/" + std::to_string(e.id) + ".cps";
            FILE* f = c.empty() ? nullptr : std::fopen(path.c_str(), "wb");
            bool ok = f && std::fwrite(c.data(), 1, c.size(), f) == c.size();
            if (f) ok = std::fclose(f) == 0 && ok;
            if (!ok) {
                std::fprintf(stderr, "yukiwari-picgen : cannot write %s\n", path.c_str());
                return 1;
            }
            packedBytes += c.size();
        }
        if (!pngDir.empty()) {
            std::string path = pngDir + "/" + std::to_string(e.id) + ".png";
            if (!PGwritePng(path, all[size_t(i)])) {
                std::fprintf(stderr, "yukiwari-picgen : cannot write %s\n", path.c_str());
                return 1;
            }
            if (e.kind != PG_BACKGROUND) {
                // A view over a plain sky-to-snow backdrop, blended as the show blends it.
                PGpixels view{640, 480, false, std::vector<uint8_t>(640 * 480 * 3), {}};
                for (int y = 0; y < 480; ++y)
                    for (int x = 0; x < 640; ++x) {
                        float t = float(y) / 480.0f;
                        uint8_t* p = &view.rgb[size_t(y * 640 + x) * 3];
                        p[0] = uint8_t(70 + 120 * t);
                        p[1] = uint8_t(90 + 110 * t);
                        p[2] = uint8_t(140 + 90 * t);
                    }
                int x0 = e.kind == PG_WIDE ? 20 : 152;
                PGcompositeOver(view, all[size_t(i)], x0, 0);
                PGwritePng(pngDir + "/" + std::to_string(e.id) + "_view.png", view);
            }
        }
    }
    if (!sheet.empty() && !PGwriteContactSheet(sheet, all, sheetWidth)) {
        std::fprintf(stderr, "yukiwari-picgen : cannot write %s\n", sheet.c_str());
        return 1;
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!outDir.empty()) std::fprintf(stderr, "yukiwari-picgen : %zu bytes of containers\n", packedBytes);
    std::fprintf(stderr, "yukiwari-picgen : %.2f s (%d threads: drawing %.2f s, packing %.2f s)\n", secs, jobs,
                 timing.draw, timing.pack);
    return 0;
}
