// zlib_bench.cpp - zlib's inflate on the same 64 picture blocks (deflated once at the default level),
// in MB/s of output, into a ready buffer. Built only when zlib is found.
#include <zlib.h>

#include "frames.h"
#include "pictures.h"

namespace {
void BM_InflateShowPictures(benchmark::State& state) {
    const auto& pictures = showPictures();
    if (pictures.empty()) return state.SkipWithError("no built-in pictures");
    std::vector<std::vector<uint8_t>> deflated;
    int64_t packed = 0;
    for (const ShowPicture& p : pictures) {
        uLongf size = compressBound(uLong(p.block.size()));
        std::vector<uint8_t> z(size);
        compress2(z.data(), &size, p.block.data(), uLong(p.block.size()), Z_DEFAULT_COMPRESSION);
        z.resize(size);
        packed += int64_t(size);
        deflated.push_back(std::move(z));
    }
    std::vector<uint8_t> out(1 << 21);
    for (auto _ : state)
        for (size_t i = 0; i < pictures.size(); ++i) {
            if (out.size() < pictures[i].block.size()) out.resize(pictures[i].block.size());
            uLongf size = uLongf(out.size());
            uncompress(out.data(), &size, deflated[i].data(), uLong(deflated[i].size()));
            benchmark::ClobberMemory();
        }
    state.SetBytesProcessed(int64_t(state.iterations()) * showPictureBytes());
    state.counters["stored%"] = 100.0 * double(packed) / double(showPictureBytes());
}
BENCHMARK(BM_InflateShowPictures)->Name("decode/zlib/show-pictures")->Unit(benchmark::kMillisecond);
}  // namespace
