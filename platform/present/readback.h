// readback.h - how far a picture a GPU drew and the program read back may lie from the plain
// rendering of the same views: the rule the GPU paths' checks (YUKIWARI_VERIFY) share.
#pragma once
#include <cstdint>

// `got` and `want` are width x height pixels (the top byte ignored). exact: every pixel equal (sharp
// at whole factors). Otherwise a sharp pixel equals the plain rendering at its place or one pixel
// beside (renderers round the ties differently), and a smooth one (smooth: the smooth filters) lies
// within smoothTolerance of it in every channel (GPUs weigh the taps finer than the plain
// rendering's 7-bit weights).
bool BLTreadBackMatches(const uint32_t* got, const uint32_t* want, int32_t width, int32_t height, bool exact, bool smooth,
                        int smoothTolerance);
