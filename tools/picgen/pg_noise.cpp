// pg_noise.cpp - integer hashing and the gradient-noise lattice behind every texture.
#include "pg_noise.h"
#include <cmath>

namespace {
// Sixteen unit gradients around the circle.
constexpr float kGrad[16][2] = {
    {1.0f, 0.0f}, {0.9239f, 0.3827f}, {0.7071f, 0.7071f}, {0.3827f, 0.9239f},
    {0.0f, 1.0f}, {-0.3827f, 0.9239f}, {-0.7071f, 0.7071f}, {-0.9239f, 0.3827f},
    {-1.0f, 0.0f}, {-0.9239f, -0.3827f}, {-0.7071f, -0.7071f}, {-0.3827f, -0.9239f},
    {0.0f, -1.0f}, {0.3827f, -0.9239f}, {0.7071f, -0.7071f}, {0.9239f, -0.3827f}};

// The first and second derivatives are zero at 0 and 1, so neighbouring cells join without visible
// creases.
inline float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

uint32_t PGhash(int32_t x, int32_t y, uint32_t seed) {
    // Coordinates are converted to unsigned first, so negative cells wrap in a defined way and the
    // multiplications cannot overflow as signed values would.
    uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float PGhashUnit(int32_t x, int32_t y, uint32_t seed) {
    // Keeps the top 24 bits, which a float holds exactly. Converting all 32 could round up to 1.0
    // and break the half-open range.
    return float(PGhash(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float PGnoise2(float x, float y, uint32_t seed) {
    // Floor, not a plain cast, keeps cells continuous below zero: -0.25 belongs to cell -1 with
    // offset 0.75.
    float fx = std::floor(x), fy = std::floor(y);
    int32_t ix = int32_t(fx), iy = int32_t(fy);
    float dx = x - fx, dy = y - fy;
    auto corner = [&](int32_t cx, int32_t cy, float ox, float oy) {
        const float* g = kGrad[PGhash(ix + cx, iy + cy, seed) & 15];
        return g[0] * ox + g[1] * oy;
    };
    float u = fade(dx), v = fade(dy);
    float a = lerp(corner(0, 0, dx, dy), corner(1, 0, dx - 1, dy), u);
    float b = lerp(corner(0, 1, dx, dy - 1), corner(1, 1, dx - 1, dy - 1), u);
    // With unit gradients the raw value peaks near 0.707, in the cell centre, so this factor
    // stretches it to about 1. At lattice points the noise is 0.
    return lerp(a, b, v) * 1.41f;
}

float PGnoise1(float x, uint32_t seed) {
    float fx = std::floor(x);
    int32_t ix = int32_t(fx);
    float d = x - fx;
    float g0 = PGhashUnit(ix, 0, seed) * 2.0f - 1.0f;
    float g1 = PGhashUnit(ix + 1, 0, seed) * 2.0f - 1.0f;
    // The steepest slopes meet at 0.5 halfway between lattice points, hence the doubling.
    return lerp(g0 * d, g1 * (d - 1.0f), fade(d)) * 2.0f;
}

float PGfbm2(float x, float y, int octaves, uint32_t seed, float gain) {
    float sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave gets its own seed. Dividing by the summed amplitudes keeps the range
        // whatever the gain; three octaves at 0.5 divide by 1.75. octaves must be at least 1.
        sum += amp * PGnoise2(x, y, seed + uint32_t(i) * 101u);
        norm += amp;
        amp *= gain;
        // A rotation between octaves hides the lattice axes.
        float nx = x * 1.6f - y * 1.2f, ny = x * 1.2f + y * 1.6f;
        x = nx + 17.3f;
        y = ny - 9.1f;
    }
    return sum / norm;
}

float PGfbm1(float x, int octaves, uint32_t seed, float gain) {
    float sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * PGnoise1(x, seed + uint32_t(i) * 131u);
        norm += amp;
        amp *= gain;
        x = x * 2.03f + 5.7f;
    }
    return sum / norm;
}

float PGridged2(float x, float y, int octaves, uint32_t seed) {
    float sum = 0, amp = 1, norm = 0, weight = 1;
    for (int i = 0; i < octaves; ++i) {
        float n = 1.0f - std::fabs(PGnoise2(x, y, seed + uint32_t(i) * 71u));
        // The squared ridge is scaled by the previous octave's result, so detail gathers on
        // crests: noise of 0.5 gives 0.25, which then limits the next octave to 0.25.
        n *= n * weight;
        weight = n < 1.0f ? n : 1.0f;
        sum += amp * n;
        norm += amp;
        amp *= 0.5f;
        float nx = x * 1.6f - y * 1.2f, ny = x * 1.2f + y * 1.6f;
        x = nx + 3.1f;
        y = ny + 11.7f;
    }
    return sum / norm;
}

float PGridged1(float x, int octaves, uint32_t seed) {
    float sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        float n = 1.0f - std::fabs(PGnoise1(x, seed + uint32_t(i) * 53u));
        sum += amp * n * n;
        norm += amp;
        amp *= 0.5f;
        x = x * 2.07f + 1.3f;
    }
    return sum / norm;
}
