// bg_scenes.h - the background scenes, one function per picture id.
#pragma once
#include "pg_scene.h"

void PGscene211(PGimage& img);   // dawn over the snowfields
void PGscene212(PGimage& img);   // noon on the frozen lake
void PGscene213(PGimage& img);   // fir forest in falling snow
void PGscene214(PGimage& img);   // the village at dusk
void PGscene215(PGimage& img);   // aurora over the frozen lake
void PGscene216(PGimage& img);   // moonlit clearing
void PGscene217(PGimage& img);   // the high range at noon
void PGscene218(PGimage& img);   // sunset on the snowfield
void PGscene219(PGimage& img);   // thaw: meltwater and first flowers
void PGscene220(PGimage& img);   // birch grove in dawn mist
void PGscene221(PGimage& img);   // frozen waterfall
void PGscene222(PGimage& img);   // the village at night in snowfall
void PGscene223(PGimage& img);   // blue hour over a mountain lake
void PGscene300(PGimage& img);   // calm: pale dawn
void PGscene301(PGimage& img);   // calm: soft twilight
void PGscene302(PGimage& img);   // calm: spring morning
