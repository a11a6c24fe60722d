// soak_pictures.cpp - writes a stand-in picture catalogue for the soak: DIR/GCP/<id>.cps for every
// picture the show loads, at the sizes its geometry assumes (backgrounds 640x480 without alpha, narrow
// characters 336x480 and wide ones 600x480 with alpha), packed as the built-in pictures are.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "content/layouts.h"
#include "fuzz/loaders/sample_pictures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soak_pictures DIR\n");
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "GCP";
    std::filesystem::create_directories(dir);
    std::set<int32_t> narrow, wide, backgrounds = {300, 301, 302};
    for (int i = 0; i < 48; ++i) (i < 24 ? narrow : wide).insert(SHOWcharacterTable[i]);
    for (int32_t id : SHOWbackgroundLayouts)
        if (id && !narrow.count(id) && !wide.count(id)) backgrounds.insert(id);
    int written = 0;
    auto write = [&](int32_t id, int w, bool alpha) {
        // Both depths, as the catalogue has them.
        const std::vector<uint8_t> c = fuzzing::sampleContainer(w, 480, id % 2 ? 8 : 24, alpha, uint32_t(id) * 2654435761u);
        std::ofstream out(dir / (std::to_string(id) + ".cps"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(c.data()), std::streamsize(c.size()));
        written += out ? 1 : 0;
    };
    for (int32_t id : backgrounds) write(id, 640, false);
    for (int32_t id : narrow) write(id, 336, true);
    for (int32_t id : wide) write(id, 600, true);
    std::printf("%d pictures in %s\n", written, dir.c_str());
    return written == int(backgrounds.size() + narrow.size() + wide.size()) ? 0 : 1;
}
