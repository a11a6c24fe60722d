// main.cpp - the yukiwari-asm command line: assemble a source file, or disassemble an image.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "tools/asm/asm.h"

namespace {

// Converts one whole file in memory, from source to image or, with --disasm, back to text. main
// parses the arguments and reads the input, and it writes the result only once conversion has
// succeeded, so a faulty source leaves an existing output file as it was. The exit status is 0 on
// success, 1 when reading, converting or writing fails, and 2 for a bad command line.
int usage() {
    std::fputs("usage: yukiwari-asm SOURCE -o IMAGE.sc3\n"
               "       yukiwari-asm --disasm IMAGE.sc3 [-o SOURCE]\n", stderr);
    return 2;
}

bool readFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !f.bad();
}

bool writeFile(const std::string& path, const void* data, size_t size) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
    bool disasm = false;
    std::string input, output;
    for (int i = 1; i < argc; ++i) {
        // A trailing "-o" without a value fails the second test and ends in usage(). A lone "-" is
        // taken as an input name, since its second character is the terminating zero.
        if (std::strcmp(argv[i], "--disasm") == 0) disasm = true;
        else if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) output = argv[++i];
        else if (argv[i][0] == '-' && argv[i][1]) return usage();
        else if (input.empty()) input = argv[i];
        else return usage();
    }
    // Only disassembly may go without -o, because its text can go to stdout.
    if (input.empty() || (!disasm && output.empty())) return usage();

    std::vector<uint8_t> data;
    if (!readFile(input, data)) {
        std::fprintf(stderr, "yukiwari-asm: cannot read '%s'\n", input.c_str());
        return 1;
    }
    if (disasm) {
        DisasmResult r = ASMdisassemble(data.data(), data.size());
        if (!r.ok) {
            std::fprintf(stderr, "%s: invalid image: %s\n", input.c_str(), r.error.c_str());
            return 1;
        }
        if (output.empty()) {
            std::fwrite(r.text.data(), 1, r.text.size(), stdout);
        } else if (!writeFile(output, r.text.data(), r.text.size())) {
            std::fprintf(stderr, "yukiwari-asm: cannot write '%s'\n", output.c_str());
            return 1;
        }
        return 0;
    }
    // src borrows the bytes of data, so data must stay unchanged while the assembler runs.
    std::string_view src(reinterpret_cast<const char*>(data.data()), data.size());
    AsmResult r = ASMassemble(src, input);
    if (!r.ok) {
        for (const std::string& e : r.errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }
    if (!writeFile(output, r.image.data(), r.image.size())) {
        std::fprintf(stderr, "yukiwari-asm: cannot write '%s'\n", output.c_str());
        return 1;
    }
    return 0;
}
