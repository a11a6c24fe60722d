// bg_dispatch.cpp - picture id to background scene.
#include "bg_scenes.h"
#include "pg_catalogue.h"

void PGdrawBackground(int id, PGimage& img) {
    switch (id) {
        case 211: PGscene211(img); break;
        default: {
            const PGrgb sky[] = {PGhex(0x334466), PGhex(0x99AACC)};
            PGskyGradient(img, sky, 2, 0, 480);
        }
    }
}



