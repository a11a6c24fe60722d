// chars.h - the twelve narrow snow figures and the twelve wide motifs, one function each.
#pragma once
#include "fig_parts.h"

// Narrow figures on a 336x480 canvas, standing on a snow mound at the bottom.
void FGsnowman(PGimage& img, int variant);       // 0: top hat, striped scarf, twig arms
void FGsnowRabbit(PGimage& img, int variant);    // 1: leaf ears, berry eyes
void FGsnowOwl(PGimage& img, int variant);       // 2: round owl in a knitted cap
void FGsnowChild(PGimage& img, int variant);     // 3: bobble hat and mittens
void FGsnowCat(PGimage& img, int variant);       // 4
void FGsnowBear(PGimage& img, int variant);      // 5: earmuffs
void FGsnowFox(PGimage& img, int variant);       // 6
void FGlanternMan(PGimage& img, int variant);    // 7: bucket hat, a lantern on a twig
void FGsnowBird(PGimage& img, int variant);      // 8: round long-tailed bird on a stump
void FGsnowDeer(PGimage& img, int variant);      // 9: twig antlers, berry nose
void FGsnowDog(PGimage& img, int variant);       // 10
void FGsnowMaiden(PGimage& img, int variant);    // 11: flower wreath, a snowdrop in hand

// Wide motifs on a 600x480 canvas.
void MTcrystal(PGimage& img, int kind, int variant);   // six-fold snow crystals, kinds 0..5
void MTflower(PGimage& img, int kind, int variant);    // early-spring flowers, kinds 0..5
