// gcp_bench.cpp - container decoding (MB/s of output) on realistic pictures, memcpy of the same bytes, and the encoder.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/graphics/gcp.h"

namespace {
// Times the unpacking and packing of synthetic 640x480 pictures. picture() builds one picture
// block, GCPpack turns it into a container, and decode() and decodeOn() expand that container
// again and again, the first with unscrambling inside the timing and the second with it done
// beforehand. Rates count bytes of the decoded block, so the decoders, the memcpy yardstick and
// the packer can be compared on one scale.
constexpr int W = 640, H = 480;

// A show-like background: sky gradient, rolling hills, a sun and slight grain; and a character-like
// sprite: soft-edged body on a transparent margin with an alpha plane.
std::vector<uint8_t> picture(bool sprite) {
    // Fixed seeds give the same picture on every run, so timings and packed sizes stay comparable.
    std::mt19937 rng(sprite ? 2 : 1);
    std::vector<uint32_t> px(size_t(W) * H);
    std::vector<uint8_t> alpha(size_t(W) * H);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            uint32_t r, g, b;
            // Two sine waves keep the horizon between rows 275 and 385: 330 - 40 - 15 and 330 + 40
            // + 15.
            const double hill = 330 + 40 * std::sin(x * 0.013) + 15 * std::sin(x * 0.041 + 1);
            if (y < hill) {
                r = uint32_t(120 + y / 6), g = uint32_t(160 + y / 5), b = uint32_t(235 - y / 8);
            } else {
                r = uint32_t(60 + (x * 7 + y * 3) % 20), g = uint32_t(120 + y / 10), b = 70;
            }
            const int dx = x - 500, dy = y - 90;
            if (dx * dx + dy * dy < 45 * 45) r = 255, g = 240, b = 200;
            // One draw per pixel adds the same 0 to 2 to all three channels. It breaks up runs of
            // equal pixels, which makes the data harder to pack.
            const uint32_t grain = rng() % 3;
            px[size_t(y) * W + x] = (r + grain) << 16 | (g + grain) << 8 | (b + grain);
            // Distance to the nearest of the left, right and top limits; there is no bottom limit,
            // so the body reaches the last row. At y = 240, x = 119 gives -1 and alpha 0, x = 130
            // gives 10 and alpha 160, and x = 136 gives 16 and alpha 255.
            const int edge = std::min({x - 120, 520 - x, y - 40});
            alpha[size_t(y) * W + x] = uint8_t(edge < 0 ? 0 : edge < 16 ? 16 * edge : 255);
        }
    }
    return GCPmakePictureBlock(px.data(), W, H, 24, sprite ? alpha.data() : nullptr);
}

void decode(benchmark::State& state, bool sprite, int flags) {
    const std::vector<uint8_t> block = picture(sprite);
    const std::vector<uint8_t> container = GCPpack(block.data(), uint32_t(block.size()), flags);
    std::vector<uint8_t> buffer(container.size() + 4);
    for (auto _ : state) {
        std::memcpy(buffer.data(), container.data(), container.size());   // unpacking unscrambles in place
        GcpBlock b = GCPunpack(buffer.data(), uint32_t(container.size()));
        benchmark::DoNotOptimize(b.data);
        GCPfree(b);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(block.size()));
    // Packed size as a percentage of the decoded size: 300,000 bytes for a block of 1,200,000
    // shows as 25.
    state.counters["ratio%"] = 100.0 * double(container.size()) / double(block.size());
}

void BM_DecodeBackgroundBytes(benchmark::State& s) { decode(s, false, GCP_FLAG_BYTES); }
void BM_DecodeBackgroundWords(benchmark::State& s) { decode(s, false, GCP_FLAG_WORDS); }
void BM_DecodeSpriteBytes(benchmark::State& s) { decode(s, true, GCP_FLAG_BYTES); }
void BM_DecodeSpriteWords(benchmark::State& s) { decode(s, true, GCP_FLAG_WORDS); }

// Each byte code decoder on the unscrambled sprite container: the exact one and the block ones.
void decodeOn(benchmark::State& state, GcpBytesPath path) {
    // Checked first, so that a path this processor lacks is reported as skipped and never reaches
    // GCPexpandBytesOn.
    if (!GCPbytesPathAvailable(path)) return state.SkipWithError("not on this CPU");
    const std::vector<uint8_t> block = picture(true);
    std::vector<uint8_t> container = GCPpack(block.data(), uint32_t(block.size()), GCP_FLAG_BYTES);
    const uint32_t length = uint32_t(container.size());
    // Pads the buffer to a multiple of four, 10 bytes becoming 12, while length keeps the true
    // size for the calls below. The resize may move the storage, so it has to come before data()
    // is taken.
    container.resize((length + 3) & ~3u);
    // Done once, outside the timing, so the loop measures expansion with the block's allocation
    // and release, but no copy or unscrambling.
    GCPunscramble(container.data(), length);
    for (auto _ : state) {
        GcpBlock b = GCPexpandBytesOn(path, container.data(), length);
        benchmark::DoNotOptimize(b.data);
        GCPfree(b);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(block.size()));
}
void BM_DecodeSpriteExact(benchmark::State& s) { decodeOn(s, GcpBytesPath::Exact); }
void BM_DecodeSpriteBlocks16(benchmark::State& s) { decodeOn(s, GcpBytesPath::Blocks16); }
void BM_DecodeSpriteBlocks32(benchmark::State& s) { decodeOn(s, GcpBytesPath::Blocks32); }

// The decoded block's size copied by memcpy into a fresh allocation, as the decoder's output is.
void BM_MemcpySameBytes(benchmark::State& state) {
    const std::vector<uint8_t> block = picture(true);
    for (auto _ : state) {
        // Allocation and release stay inside the loop because the decoders also hand out a new
        // block per call. Reusing one buffer would make memcpy look faster by comparison.
        auto* out = static_cast<uint8_t*>(std::calloc(block.size() + GCP_SPARE, 1));
        std::memcpy(out, block.data(), block.size());
        benchmark::DoNotOptimize(out);
        std::free(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(block.size()));
}

void BM_PackSprite(benchmark::State& state) {
    const std::vector<uint8_t> block = picture(true);
    // No flags are passed, so the packer's default applies. The returned vector is destroyed in
    // each iteration, and its release is part of the time.
    for (auto _ : state) benchmark::DoNotOptimize(GCPpack(block.data(), uint32_t(block.size())));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(block.size()));
}
}  // namespace

BENCHMARK(BM_DecodeBackgroundBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBackgroundWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeSpriteBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeSpriteWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeSpriteExact)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeSpriteBlocks16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeSpriteBlocks32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackSprite)->Unit(benchmark::kMillisecond);
