// zlib_bench.cpp - zlib's inflate on the same 64 picture blocks (deflated once at the default level),
// in MB/s of output, into a ready buffer; and inflate against the container decoder in turn. Built
// only when zlib is found.
#include <zlib.h>

#include <cstring>

#include "engine/graphics/gcp.h"
#include "frames.h"
#include "pictures.h"

namespace {
struct Deflated {
    std::vector<std::vector<uint8_t>> blocks;
    int64_t bytes = 0;
};
const Deflated& deflated() {
    static const Deflated d = [] {
        Deflated out;
        for (const ShowPicture& p : showPictures()) {
            uLongf size = compressBound(uLong(p.block.size()));
            std::vector<uint8_t> z(size);
            compress2(z.data(), &size, p.block.data(), uLong(p.block.size()), Z_DEFAULT_COMPRESSION);
            z.resize(size);
            out.bytes += int64_t(size);
            out.blocks.push_back(std::move(z));
        }
        return out;
    }();
    return d;
}

void inflateAll(std::vector<uint8_t>& out) {
    const auto& pictures = showPictures();
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (out.size() < pictures[i].block.size()) out.resize(pictures[i].block.size());
        uLongf size = uLongf(out.size());
        uncompress(out.data(), &size, deflated().blocks[i].data(), uLong(deflated().blocks[i].size()));
        benchmark::ClobberMemory();
    }
}

void BM_InflateShowPictures(benchmark::State& state) {
    if (showPictures().empty()) return state.SkipWithError("no built-in pictures");
    std::vector<uint8_t> out(1 << 21);
    deflated();   // deflating the pictures is set-up, not part of the first inflate
    for (auto _ : state) inflateAll(out);
    state.SetBytesProcessed(int64_t(state.iterations()) * showPictureBytes());
    state.counters["stored%"] = 100.0 * double(deflated().bytes) / double(showPictureBytes());
}
BENCHMARK(BM_InflateShowPictures)->Name("decode/zlib/show-pictures")->Unit(benchmark::kMillisecond);

// Inflate and the container decoder in turn on the same pictures: `ratio` is how many times faster
// the container decoder is, in MB/s of the same output.
void BM_DecodePair(benchmark::State& state) {
    if (showPictures().empty()) return state.SkipWithError("no built-in pictures");
    std::vector<uint8_t> out(1 << 21), buffer;
    deflated();   // deflating the pictures is set-up, not part of the first inflate
    runPair(state, [&] { inflateAll(out); }, [&] {
        for (const ShowPicture& p : showPictures()) {
            buffer.assign(p.container, p.container + ((p.length + 3) & ~3u));
            GcpBlock b = GCPunpack(buffer.data(), p.length);
            benchmark::DoNotOptimize(b.data);
            GCPfree(b);
        }
    });
}
BENCHMARK(BM_DecodePair)->Name("pair/zlib-vs-gcp/show-pictures")->MinTime(2)->Unit(benchmark::kMillisecond);
}  // namespace
