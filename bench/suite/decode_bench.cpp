// decode_bench.cpp - the container decoder on the show's 64 pictures, in MB/s of decoded output, as
// a load runs it: copy of the stored container, unscramble, decode into a fresh block; memcpy of the
// same output bytes for scale.
#include <cstring>

#include "engine/graphics/gcp.h"
#include "frames.h"
#include "pictures.h"
#include "platform/resources.h"

// Times the decoding of the built-in pictures against a memcpy of the same decoded bytes.
// showPictures() finds and decodes the pictures on its first call and keeps the list for the rest
// of the run; showPictureBytes() and both benchmarks read that list. Each entry points at its
// stored container and owns a decoded copy, so the resource data must stay valid as long as the
// list is used.
const std::vector<ShowPicture>& showPictures() {
    static const std::vector<ShowPicture> pictures = [] {
        std::vector<ShowPicture> list;
        for (int32_t id = 200; id < 400; ++id) {
            const uint8_t* data = nullptr;
            uint32_t size = 0;
            if (!PLTfindResource("GCP", id, &data, &size)) continue;
            const uint32_t length = GCPresourceLength(data, size);
            // The length is rounded up to a multiple of four, 10 becoming 12. Unpacking works in
            // place, so it gets a copy and the stored bytes stay fit for later decoding.
            std::vector<uint8_t> buffer((length + 3) & ~3u);
            std::memcpy(buffer.data(), data, length);
            GcpBlock b = GCPunpack(buffer.data(), length);
            // A picture that fails to decode is left out, so it counts neither in the totals nor
            // in the timed loops.
            if (!b.data) continue;
            list.push_back({id, data, length, std::vector<uint8_t>(b.data, b.data + b.length)});
            GCPfree(b);
        }
        return list;
    }();
    return pictures;
}

int64_t showPictureBytes() {
    int64_t n = 0;
    for (const ShowPicture& p : showPictures()) n += int64_t(p.block.size());
    return n;
}

namespace {
void BM_DecodeShowPictures(benchmark::State& state) {
    const auto& pictures = showPictures();
    // Leaving here on an empty list also keeps the percentage at the end from dividing by zero.
    if (pictures.empty()) return state.SkipWithError("no built-in pictures");
    int64_t stored = 0;
    for (const ShowPicture& p : pictures) stored += p.length;
    std::vector<uint8_t> buffer;
    for (auto _ : state) {
        for (const ShowPicture& p : pictures) {
            // Refilled for each picture because GCPunpack changes the buffer. The vector keeps its
            // capacity, so reallocation stops once the largest picture has been through.
            buffer.assign(p.container, p.container + ((p.length + 3) & ~3u));
            GcpBlock b = GCPunpack(buffer.data(), p.length);
            benchmark::DoNotOptimize(b.data);
            GCPfree(b);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * showPictureBytes());
    state.counters["pictures"] = double(pictures.size());
    state.counters["stored%"] = 100.0 * double(stored) / double(showPictureBytes());
}
BENCHMARK(BM_DecodeShowPictures)->Name("decode/gcp/show-pictures")->Unit(benchmark::kMillisecond);

void BM_MemcpyShowPictures(benchmark::State& state) {
    const auto& pictures = showPictures();
    if (pictures.empty()) return state.SkipWithError("no built-in pictures");
    std::vector<uint8_t> out(1 << 21);
    for (auto _ : state)
        for (const ShowPicture& p : pictures) {
            // The buffer starts at 2,097,152 bytes and never shrinks, so any growth happens in the
            // first pass only.
            if (out.size() < p.block.size()) out.resize(p.block.size());
            std::memcpy(out.data(), p.block.data(), p.block.size());
            benchmark::ClobberMemory();
        }
    // The same byte total as in the decoding benchmark, so the two rates can be divided directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * showPictureBytes());
}
BENCHMARK(BM_MemcpyShowPictures)->Name("decode/memcpy/show-pictures")->Unit(benchmark::kMillisecond);
}  // namespace
