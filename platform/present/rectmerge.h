// rectmerge.h - fewer, larger window copies: the rectangles a present by change wrote, joined into
// boxes wherever copying the unchanged pixels between them costs less than the copies it saves.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/surfacebits.h"

// Replaces `rects` by boxes that cover every one of them. A box of n rectangles (that do not
// overlap) holds at most (n - 1) * perCopyPixels pixels that none of them covers: the price of one
// copy call, in pixels copied, is what each join may spend. Empty rectangles are dropped. The boxes keep the image's
// pixels exactly as the separate copies would show them, since every pixel outside the written
// rectangles already shows what the image holds.
void BLTmergeRects(std::vector<Rect>* rects, int64_t perCopyPixels);
