// regress_main.cpp - feeds every saved input of one kind (or the files given) to the entry its fuzz target uses, in name
// order and in one process as the fuzzer does; a crash, an abort or a hang (the test's timeout) fails.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR-OR-FILE...\n", argv[0]);
        return 2;
    }
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const fs::path given = fs::absolute(argv[i]);
        if (fs::is_regular_file(given)) {
            files.push_back(given);
            continue;
        }
        std::error_code e;
        for (fs::recursive_directory_iterator it(given, e), end; !e && it != end; it.increment(e))
            if (it->is_regular_file() && it->path().extension() != ".md") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    // Read everything first: the entries work in a directory of their own.
    std::vector<std::vector<uint8_t>> inputs;
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (size_t i = 0; i < files.size(); ++i) {
        std::printf("%s (%zu bytes)\n", files[i].filename().c_str(), inputs[i].size());
        std::fflush(stdout);
        // A copy of exactly the input's size, so that a read past its end is a read past an allocation.
        std::vector<uint8_t> copy(inputs[i]);
        LLVMFuzzerTestOneInput(copy.data(), copy.size());
    }
    std::printf("%zu inputs\n", files.size());
    return 0;
}
