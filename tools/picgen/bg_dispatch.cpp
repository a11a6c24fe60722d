// bg_dispatch.cpp - picture id to background scene.
#include "bg_scenes.h"
#include "pg_catalogue.h"

// Finds the picture id in a fixed table and runs the matching scene on the caller's image. An
// unlisted id leaves the image untouched without any report. The search does not stop at a match,
// so ids must stay unique.
void PGdrawBackground(int id, PGimage& img) {
    using Scene = void (*)(PGimage&);
    struct Row {
        int id;
        Scene scene;
    };
    static constexpr Row kScenes[] = {{211, PGscene211}, {212, PGscene212}, {213, PGscene213}, {214, PGscene214},
                                      {215, PGscene215}, {216, PGscene216}, {217, PGscene217}, {218, PGscene218},
                                      {219, PGscene219}, {220, PGscene220}, {221, PGscene221}, {222, PGscene222},
                                      {223, PGscene223}, {300, PGscene300}, {301, PGscene301}, {302, PGscene302}};
    for (const Row& r : kScenes)
        if (r.id == id) r.scene(img);
}
