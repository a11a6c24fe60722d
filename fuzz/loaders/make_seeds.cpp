// make_seeds.cpp - writes the loader fuzzer's seed corpus: well-formed BMP and CPS files of both depths,
// odd sizes and every container form, each behind the mode bytes that choose its extension and slot.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/loaders/sample_pictures.h"

using namespace fuzzing;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: loader_seeds DIR\n");
        return 2;
    }
    struct Seed {
        const char* name;
        uint8_t mode;   // bits 0-1 extension (0 bmp, 1 cps), bits 2-4 slot, bit 5 slot occupied first
        std::vector<uint8_t> file;
    };
    const std::vector<Seed> seeds = {
        {"bmp8", 0x00, sampleBmp(24, 16, 8)},
        {"bmp24_odd", 0x24, sampleBmp(13, 7, 24)},
        {"bmp24_wide", 0x04, sampleBmp(641, 2, 24)},
        {"cps24_stored", 0x01, sampleContainer(31, 5, 24, false, 1, 0)},
        {"cps24_bytes", 0x25, sampleContainer(17, 9, 24, true, 2, GCP_FLAG_BYTES)},
        {"cps8_words", 0x09, sampleContainer(40, 30, 8, true, 3, GCP_FLAG_WORDS)},
        {"cps8_best", 0x21, sampleContainer(64, 48, 8, false, 4)},
    };
    for (const Seed& s : seeds) {
        std::ofstream out(std::string(argv[1]) + "/" + s.name, std::ios::binary);
        out.put(static_cast<char>(s.mode));
        out.write(reinterpret_cast<const char*>(s.file.data()), std::streamsize(s.file.size()));
        if (!out) return 1;
    }
    return 0;
}
