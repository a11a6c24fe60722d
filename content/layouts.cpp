// layouts.cpp - the show's layout tables and the fill of a scene's picture list from them.
#include "content/layouts.h"

// Five rows of three background ids. The last row's third entry is the character table's first
// entry, which no layout reads; layout 3 clears its third id, so picture 221 is never shown.
constinit const int32_t SHOWbackgroundLayouts[15] = {
    211, 212, 217,
    213, 216, 222,
    214, 215, 218,
    219, 220, 221,
    223, 0, 264,
};

// Rows 0 and 1: narrow characters, first and second variants; rows 2 and 3: wide ones.
// Entry k of row 0 and row 1 (likewise rows 2 and 3) are two variants of one character.
constinit const int32_t SHOWcharacterTable[48] = {
    264, 267, 270, 273, 276, 279, 282, 285, 288, 291, 294, 297,
    266, 269, 272, 275, 278, 281, 284, 287, 290, 293, 296, 299,
    227, 230, 233, 236, 240, 243, 246, 249, 252, 255, 258, 261,
    229, 231, 235, 238, 242, 245, 248, 251, 254, 257, 260, 263,
};

namespace {

constexpr int kList = 100;        // the picture list: work[100..111]
constexpr int kBackground = 200;  // a character scene's background id
constexpr int kListSize = 12;

int32_t coin(const ShowScriptVariables& v) { return static_cast<int32_t>(v.random(200) / 100); }

const int32_t* characterRow(int32_t row) { return SHOWcharacterTable + kListSize * row; }

void shufflePasses(const ShowScriptVariables& v, int passes) {
    for (int p = 0; p < passes; ++p)
        for (int i = 0; i < kListSize; ++i) {
            int j = static_cast<int>(v.random(kListSize));
            int32_t t = v.work[kList + i];
            v.work[kList + i] = v.work[kList + j];
            v.work[kList + j] = t;
        }
}

void copyRow(const ShowScriptVariables& v, const int32_t* row) {
    for (int i = 0; i < kListSize; ++i) v.work[kList + i] = row[i];
}

// Each entry from row base or base + 1, by a fresh coin per entry.
void mixedRows(const ShowScriptVariables& v, int32_t base) {
    for (int i = 0; i < kListSize; ++i) v.work[kList + i] = characterRow(base + coin(v))[i];
}

}  // namespace

void SHOWfillPictureList(int32_t layout, const ShowScriptVariables& v) {
    switch (layout) {
    case 0: case 1: case 2:
        for (int i = 0; i < 3; ++i) v.work[kList + i] = SHOWbackgroundLayouts[3 * layout + i];
        v.work[kList + 3] = 0;
        break;
    case 3: case 4:
        for (int i = 0; i < 2; ++i) v.work[kList + i] = SHOWbackgroundLayouts[3 * layout + i];
        v.work[kList + 2] = 0;
        v.work[kList + 3] = 0;
        break;
    case 5:
        v.work[kBackground] = 300;
        copyRow(v, characterRow(coin(v)));
        shufflePasses(v, 12);
        break;
    case 6: {
        // Four characters of one variant row, then the same four from the other row; the last
        // four entries keep their shuffled indices (the scene never reads them).
        v.work[kBackground] = 301;
        int32_t c = coin(v);
        for (int i = 0; i < kListSize; ++i) v.work[kList + i] = i;
        shufflePasses(v, 12);
        for (int i = 0; i < 4; ++i) {
            int32_t k = v.work[kList + i];
            v.work[kList + i] = characterRow(c)[k];
            v.work[kList + 4 + i] = characterRow(1 - c)[k];
        }
        break;
    }
    case 7:
        v.work[kBackground] = 302;
        mixedRows(v, 0);
        shufflePasses(v, 24);
        break;
    case 8:
        v.work[kBackground] = 300;
        copyRow(v, characterRow(2 + coin(v)));
        shufflePasses(v, 12);
        break;
    case 9:
        v.work[kBackground] = 301;
        mixedRows(v, 2);
        shufflePasses(v, 24);
        break;
    default:  // anything else selects nothing
        break;
    }
}
