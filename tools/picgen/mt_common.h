// mt_common.h - ground and light effects shared by the wide motifs.
#pragma once
#include "fig_parts.h"

// A snow drift across the bottom of a wide canvas; its ends thin out to nothing.
void MTdrift(PGimage& img, const FGlight& L, float topY, uint32_t seed);
// A small heap of snow in front of a motif's foot.
void MTheap(PGimage& img, const FGlight& L, float cx, float topY, float halfWidth, uint32_t seed);
// A four-pointed star of light (over what is drawn, partly transparent at its rays).
void MTglint(PGimage& img, float x, float y, float size, PGrgb colour, float strength);
