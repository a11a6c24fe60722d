// chars_dispatch.cpp - character number and variant to drawing.
#include "chars.h"
#include "pg_catalogue.h"

// Turns a character number into a drawing call, by table for narrow pictures and by range for wide
// ones, and passes the variant on unchanged.
void PGdrawNarrow(int k, int variant, PGimage& img) {
    using Draw = void (*)(PGimage&, int);
    static constexpr Draw kDraw[12] = {FGsnowman, FGsnowRabbit, FGsnowOwl,    FGsnowChild, FGsnowCat,  FGsnowBear,
                                       FGsnowFox, FGlanternMan, FGsnowBird,  FGsnowDeer,  FGsnowDog,  FGsnowMaiden};
    if (k >= 0 && k < 12) kDraw[k](img, variant);
}

void PGdrawWide(int k, int variant, PGimage& img) {
    // The second family is renumbered from zero: k = 8 reaches MTflower as 2.
    if (k < 6) MTcrystal(img, k, variant);
    else if (k < 12) MTflower(img, k - 6, variant);
}
