// readback.cpp - the tolerance of the GPU paths' read-back checks.
#include "platform/present/readback.h"

#include <algorithm>
#include <cstdlib>

namespace {
bool channelsWithin(uint32_t a, uint32_t b, int tolerance) {
    for (int c = 0; c < 24; c += 8)
        if (std::abs(static_cast<int>((a >> c) & 0xFF) - static_cast<int>((b >> c) & 0xFF)) > tolerance) return false;
    return true;
}
}  // namespace

bool BLTreadBackMatches(const uint32_t* got, const uint32_t* want, int32_t width, int32_t height, bool exact, bool smooth,
                        int smoothTolerance) {
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t g = got[static_cast<size_t>(y) * width + x] & 0xFFFFFFu;
            const uint32_t w = want[static_cast<size_t>(y) * width + x] & 0xFFFFFFu;
            if (g == w) continue;
            if (exact) return false;
            if (smooth) {
                if (!channelsWithin(g, w, smoothTolerance)) return false;
                continue;
            }
            bool beside = false;
            for (int32_t j = std::max(y - 1, 0); j <= std::min(y + 1, height - 1) && !beside; ++j)
                for (int32_t i = std::max(x - 1, 0); i <= std::min(x + 1, width - 1) && !beside; ++i)
                    beside = (want[static_cast<size_t>(j) * width + i] & 0xFFFFFFu) == g;
            if (!beside) return false;
        }
    return true;
}
