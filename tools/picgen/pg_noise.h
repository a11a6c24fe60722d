// pg_noise.h - deterministic random numbers and gradient noise; every picture draws from fixed seeds.
#pragma once
#include <cstdint>

// A small counter-based generator (splitmix64): the same seed gives the same stream on every host.
struct PGrng {
    uint64_t state;
    explicit PGrng(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint32_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return uint32_t((z ^ (z >> 31)) >> 32);
    }
    float uniform() { return float(next() >> 8) * (1.0f / 16777216.0f); }   // [0, 1)
    float range(float a, float b) { return a + (b - a) * uniform(); }
    int below(int n) { return int(uint64_t(next()) * uint64_t(n) >> 32); }
    float signedUnit() { return uniform() * 2.0f - 1.0f; }
};

uint32_t PGhash(int32_t x, int32_t y, uint32_t seed);
float PGhashUnit(int32_t x, int32_t y, uint32_t seed);     // [0, 1)

// Gradient noise in about -1..1, smooth (quintic fade), lattice spacing 1.
float PGnoise2(float x, float y, uint32_t seed);
float PGnoise1(float x, uint32_t seed);
// Fractal sums normalised to about -1..1.
float PGfbm2(float x, float y, int octaves, uint32_t seed, float gain = 0.5f);
float PGfbm1(float x, int octaves, uint32_t seed, float gain = 0.5f);
// Ridged sum in 0..1: sharp crests where the noise crosses zero (mountain ridges, cracks).
float PGridged2(float x, float y, int octaves, uint32_t seed);
float PGridged1(float x, int octaves, uint32_t seed);
