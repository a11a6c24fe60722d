// pg_catalogue.h - the 64 built-in pictures: ids, kinds, sizes and which drawing makes each.
#pragma once
#include "pg_image.h"
#include "pg_output.h"

enum PGkind { PG_BACKGROUND, PG_NARROW, PG_WIDE };

struct PGentry {
    int id;
    PGkind kind;
    int index;     // background number 0..15, or the character k (0..11) of its row pair
    int variant;   // 0 or 1: the two variants of one character
};

inline constexpr int PG_COUNT = 64;
extern const PGentry PGcatalogue[PG_COUNT];

int PGwidth(PGkind kind);
int PGheight(PGkind kind);
const PGentry* PGfind(int id);

// Draws the picture on a fresh canvas and quantises it (alpha plane for characters).
PGpixels PGrender(const PGentry& e);

// The drawings, one family per file group.
void PGdrawBackground(int id, PGimage& img);
void PGdrawNarrow(int k, int variant, PGimage& img);
void PGdrawWide(int k, int variant, PGimage& img);
