// main.cpp - yukiwari-pack: a PNG into a CPS container (depth 24 or 8, optional alpha plane) and back.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/graphics/gcp.h"
#include "png_io.h"

namespace {
// Converts one picture per run between PNG and a CPS container. Packing reads the PNG, builds an
// uncompressed picture block, optionally saves that block, then compresses it and writes the
// container. Unpacking goes the other way: it opens the container, has the block described as a
// picture, converts the rows to 32-bit pixels and writes a PNG. Both directions report failures on
// stderr and return the exit status, 0 or 1, while main answers a bad command line with the usage
// text and 2.
const char* const USAGE =
    "usage: yukiwari-pack [--depth 8|24] [--alpha] [--code auto|stored|bytes|words] [--block FILE] IN.png -o OUT.cps\n"
    "       yukiwari-pack --unpack IN.cps -o OUT.png\n"
    "  --depth 8   a palette when the picture has 256 colours or fewer (else 24 bits)\n"
    "  --alpha     append the PNG's alpha channel as the alpha plane\n"
    "  --code      force a form; auto takes the smallest of byte code, word code and stored\n"
    "  --block     also write the uncompressed picture block\n";

bool readFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// The flags of a scrambled container: the word at offset 4 holds version and flags.
uint16_t containerFlags(const std::vector<uint8_t>& c) {
    // Joins four bytes, low byte first, so c must hold at least 8 bytes.
    const uint32_t stored = uint32_t(c[4]) | uint32_t(c[5]) << 8 | uint32_t(c[6]) << 16 | uint32_t(c[7]) << 24;
    // The stored word has the container size and a constant added to it; subtracting both modulo
    // 2^32 restores it. The flags are its upper half: a restored 0x00020001 gives flags 2.
    return uint16_t((stored - uint32_t(c.size()) - GCP_SCRAMBLE_K) >> 16);
}

const char* codeName(uint16_t flags) {
    return flags & GCP_FLAG_BYTES ? "byte code" : flags & GCP_FLAG_WORDS ? "word code" : "stored";
}

int pack(const std::string& in, const std::string& out, int depth, bool alpha, int code, const std::string& blockPath) {
    PngPicture png;
    std::string error;
    if (!PNGread(in, png, error)) {
        std::fprintf(stderr, "yukiwari-pack: %s: %s\n", in.c_str(), error.c_str());
        return 1;
    }
    std::vector<uint8_t> alphaPlane;
    if (alpha) {
        alphaPlane.reserve(png.pixels.size());
        // Alpha is the top byte of a pixel: 0x80123456 gives 0x80. The plane keeps the pixel
        // order, top row first and without padding.
        for (uint32_t v : png.pixels) alphaPlane.push_back(uint8_t(v >> 24));
    }
    // Receives the depth really used, which differs from the request when 8 was asked for and the
    // picture has too many colours for a palette.
    int used = 0;
    std::vector<uint8_t> block = GCPmakePictureBlock(png.pixels.data(), png.width, png.height, depth,
                                                     alpha ? alphaPlane.data() : nullptr, &used);
    if (block.empty()) {
        std::fprintf(stderr, "yukiwari-pack: %s: %dx%d cannot be stored (1 to 65535 pixels each way)\n", in.c_str(), png.width, png.height);
        return 1;
    }
    if (used != depth) std::fprintf(stderr, "yukiwari-pack: %s: more than 256 colours, stored at depth 24\n", in.c_str());
    // The block is saved before compression, so the file remains even if packing then fails.
    if (!blockPath.empty() && !writeFile(blockPath, block)) {
        std::fprintf(stderr, "yukiwari-pack: cannot write %s\n", blockPath.c_str());
        return 1;
    }
    // code is -1 for the automatic choice, 0 for stored, or one of the GCP_FLAG values.
    std::vector<uint8_t> container = GCPpack(block.data(), uint32_t(block.size()), code);
    if (container.empty()) {
        std::fprintf(stderr, "yukiwari-pack: %s: the word code needs an even block\n", in.c_str());
        return 1;
    }
    if (!writeFile(out, container)) {
        std::fprintf(stderr, "yukiwari-pack: cannot write %s\n", out.c_str());
        return 1;
    }
    // The percentage is container size over block size, so 50.0% means half; an empty block has
    // already been turned away, which rules out a division by zero.
    std::printf("%s: %dx%d depth %d%s, block %zu bytes -> %s %zu bytes (%s, %.1f%%)\n", in.c_str(), png.width, png.height,
                used, alpha ? " + alpha" : "", block.size(), out.c_str(), container.size(), codeName(containerFlags(container)),
                100.0 * double(container.size()) / double(block.size()));
    return 0;
}

int unpack(const std::string& in, const std::string& out) {
    std::vector<uint8_t> bytes;
    if (!readFile(in, bytes) || bytes.size() > 0xFFFFFFF0u) {
        std::fprintf(stderr, "yukiwari-pack: cannot read %s\n", in.c_str());
        return 1;
    }
    const uint32_t length = uint32_t(bytes.size());
    bytes.resize((length + 3) & ~3u);
    GcpBlock block = GCPunpack(bytes.data(), length);
    PictureDescription picture;
    // The alpha plane is optional: take it when the block holds one.
    const bool alpha = block.data && GCPdescribeBlock(block.data, block.length, true, picture);
    if (!block.data || (!alpha && !GCPdescribeBlock(block.data, block.length, false, picture))) {
        GCPfree(block);
        std::fprintf(stderr, "yukiwari-pack: %s: not a CPS picture of depth 8 or 24\n", in.c_str());
        return 1;
    }
    PngPicture png;
    png.width = picture.width;
    png.height = picture.height;
    png.hasAlpha = alpha;
    png.pixels.assign(size_t(png.width) * size_t(png.height), 0);
    GCPpictureToRgb(picture, png.pixels.data());
    if (alpha)
        for (size_t k = 0; k < png.pixels.size(); ++k) png.pixels[k] |= uint32_t(picture.alpha[k]) << 24;
    else
        for (uint32_t& v : png.pixels) v |= 0xFF000000u;
    GCPfree(block);
    std::string error;
    if (!PNGwrite(out, png, error)) {
        std::fprintf(stderr, "yukiwari-pack: %s: %s\n", out.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    std::string in, out, blockPath;
    int depth = 24, code = -1;
    bool alpha = false, unpacking = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that needs a value but comes last matches no branch and ends in the usage
        // text.
        const bool hasValue = i + 1 < argc;
        if (a == "--depth" && hasValue) {
            // Text that is not a number gives 0, which the check after the loop rejects.
            depth = std::atoi(argv[++i]);
        } else if (a == "--alpha") {
            alpha = true;
        } else if (a == "--unpack") {
            unpacking = true;
        } else if (a == "--code" && hasValue) {
            const std::string c = argv[++i];
            // -2 marks an unknown form and is rejected after the loop, while -1 asks for the
            // automatic choice.
            code = c == "stored" ? 0 : c == "bytes" ? GCP_FLAG_BYTES : c == "words" ? GCP_FLAG_WORDS : c == "auto" ? -1 : -2;
        } else if (a == "--block" && hasValue) {
            blockPath = argv[++i];
        } else if (a == "-o" && hasValue) {
            out = argv[++i];
        } else if (a == "-h" || a == "--help") {
            std::fputs(USAGE, stdout);
            return 0;
        } else if (!a.empty() && a[0] != '-' && in.empty()) {
            in = a;
        } else {
            std::fputs(USAGE, stderr);
            return 2;
        }
    }
    if (in.empty() || out.empty() || (depth != 8 && depth != 24) || code == -2) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    // Unpacking uses only the two paths, yet --depth and --code have been checked all the same.
    return unpacking ? unpack(in, out) : pack(in, out, depth, alpha, code, blockPath);
}
