// suite_main.cpp - the suite's entry: the machine's CPU and its SIMD flags, the pixel path in use and
// the sprite frame's alpha mix go into the context; then every benchmark runs.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/graphics/kernels_dispatch.h"
#include "frames.h"

void registerKernelBenchmarks();

namespace {
// "model name" and the SIMD part of "flags" from the first processor in /proc/cpuinfo.
void addCpuContext() {
    std::ifstream in("/proc/cpuinfo");
    std::string line, model, flags;
    while (std::getline(in, line) && (model.empty() || flags.empty())) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = line.substr(0, line.find_first_of(" \t"));
        if (key == "model" && line.rfind("model name", 0) == 0 && model.empty()) model = line.substr(colon + 2);
        if (key == "flags" && flags.empty()) {
            std::istringstream words(line.substr(colon + 1));
            for (std::string w; words >> w;)
                if (w.rfind("sse", 0) == 0 || w.rfind("ssse", 0) == 0 || w.rfind("avx", 0) == 0 || w == "fma" || w == "bmi2" || w == "erms")
                    flags += (flags.empty() ? "" : " ") + w;
        }
    }
    benchmark::AddCustomContext("cpu_model", model);
    benchmark::AddCustomContext("cpu_simd_flags", flags);
}

// --pixel_path=plain|sse2|avx2 routes the pix* calls (frames, the show) through one path; the
// per-path kernel benchmarks run every path regardless.
bool takePixelPath(int& argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--pixel_path=", 0) != 0) continue;
        const std::string name = arg.substr(13);
        const PixPath path = name == "plain" ? PixPath::Plain : name == "sse2" ? PixPath::Sse2 : PixPath::Avx2;
        if ((name != "plain" && name != "sse2" && name != "avx2") || !pixSelectPath(path)) {
            std::fprintf(stderr, "suite_bench: no pixel path '%s' here\n", name.c_str());
            return false;
        }
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    if (!takePixelPath(argc, argv)) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    addCpuContext();
    benchmark::AddCustomContext("pixel_path", pixKernelsActive().name);
    const AlphaMix mix = alphaMix(sharedFrames().sprite);
    char text[96];
    std::snprintf(text, sizeof text, "alpha 0: %.1f%%, 255: %.1f%%, other: %.1f%%", 100 * mix.clear, 100 * mix.opaque, 100 * mix.soft);
    benchmark::AddCustomContext("sprite_frame", text);
    registerKernelBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
