// show_catalogue.h - the show's picture catalogue and layout rows as the tests expect them, written
// out independently of the content tables.
#pragma once
#include <cstdint>

namespace showcat {

// Background scenes 0 to 4: the ids their rows name (0 = no picture).
inline constexpr int32_t kBackgroundRows[5][3] = {
    {211, 212, 217}, {213, 216, 222}, {214, 215, 218}, {219, 220, 221}, {223, 0, 264},
};
// Character rows: 0 and 1 narrow (336x480), 2 and 3 wide (600x480); entry k of rows 0/1 (and of 2/3)
// are two variants of one character.
inline constexpr int32_t kCharacterRows[4][12] = {
    {264, 267, 270, 273, 276, 279, 282, 285, 288, 291, 294, 297},
    {266, 269, 272, 275, 278, 281, 284, 287, 290, 293, 296, 299},
    {227, 230, 233, 236, 240, 243, 246, 249, 252, 255, 258, 261},
    {229, 231, 235, 238, 242, 245, 248, 251, 254, 257, 260, 263},
};
inline constexpr int32_t kSceneBackgrounds[3] = {300, 301, 302};

// Where a character id sits: row and entry, or row -1.
struct CharacterPlace {
    int row = -1, entry = -1;
};
inline CharacterPlace characterPlace(int32_t id) {
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 12; ++k)
            if (kCharacterRows[r][k] == id) return {r, k};
    return {};
}
inline bool isBackground(int32_t id) { return (id >= 211 && id <= 223) || (id >= 300 && id <= 302); }

// The scene cycle: the layouts in the order the show plays them.
inline constexpr int kCycle[10] = {0, 5, 1, 6, 2, 7, 3, 8, 4, 9};
// The jump table: SCRrandom(10) = e enters the cycle at this layout.
inline constexpr int kEntryLayout[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

}  // namespace showcat
