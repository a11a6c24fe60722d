// mt_flowers.h - the later flower motifs (hellebores, squills, pussy willow).
#pragma once
#include "pg_image.h"

void MThellebores(PGimage& img, int variant);
void MTsquills(PGimage& img, int variant);
void MTwillow(PGimage& img, int variant);
