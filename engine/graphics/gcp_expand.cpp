// gcp_expand.cpp - the byte code and the word code decoders, command by command as gcp.h's tables
// say, bounded on the input and the output; the byte code's is the reference for the fast one.
#include "engine/graphics/gcp_expand.h"

#include <cstdlib>
#include <cstring>

namespace {
uint32_t loadWord(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint32_t loadHalf(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

// No command yields more than 8193 bytes of output per payload byte it consumes (the word fill:
// 4 bytes for 32770), so a longer decoded length could never be reached: reject it before
// allocating rather than after running out of payload.
constexpr uint64_t MAX_EXPANSION = 8193;

// out[at + k] = out[at - period + k] for k < count, copied forward as unit-by-unit copies would:
// the region behind `at` repeats with the period, so doubling block copies give the same bytes.
void replicate(uint8_t* out, uint64_t at, uint64_t period, uint64_t count) {
    const uint8_t* from = out + at - period;
    uint8_t* to = out + at;
    if (period >= count) {
        std::memcpy(to, from, count);
        return;
    }
    uint64_t done = 0, span = period;
    while (done < count) {
        uint64_t c = span < count - done ? span : count - done;
        std::memcpy(to + done, from, c);
        done += c;
        span = done + period;
    }
}

GcpBlock fail(GcpExpander& x) {
    std::free(x.out);
    return {};
}
}  // namespace

bool GCPexpanderStart(GcpExpander& x, const uint8_t* container, uint32_t length, bool zeroed) {
    x.n = loadWord(container + 8);
    x.out = nullptr;
    if (x.n > uint64_t(length - GCP_HEADER_SIZE) * MAX_EXPANSION) return false;
    x.out = static_cast<uint8_t*>(zeroed ? std::calloc(x.n + GCP_SPARE, 1) : std::malloc(x.n + GCP_SPARE));
    x.in = container;
    x.pos = GCP_HEADER_SIZE;
    x.end = length;
    x.written = 0;
    return x.out != nullptr;
}

GcpStep GCPstepBytes(GcpExpander& x) {
    if (!x.take(1)) return GcpStep::Corrupt;
    const uint32_t c = x.in[x.pos++];
    const uint64_t room = x.room(1);
    uint64_t count = 0, done = 0;
    switch (c >> 6) {
    case 0: {   // literal run
        count = (c & 0x1F) + 1;
        if (c & 0x20) {
            if (!x.take(1)) return GcpStep::Corrupt;
            count += uint64_t(x.in[x.pos++]) << 5;
        }
        done = count < room ? count : room;
        if (!x.take(uint32_t(done))) return GcpStep::Corrupt;
        std::memcpy(x.out + x.written, x.in + x.pos, done);
        x.pos += uint32_t(done);
        break;
    }
    case 1: {   // repeated pattern
        const uint32_t plen = (c & 0x3F) + 2;
        if (!x.take(1)) return GcpStep::Corrupt;
        count = uint64_t(plen) * (uint64_t(x.in[x.pos++]) + 1);
        done = count < room ? count : room;
        const uint32_t read = uint32_t(done < plen ? done : plen);
        if (!x.take(read)) return GcpStep::Corrupt;
        std::memcpy(x.out + x.written, x.in + x.pos, read);
        if (done > read) replicate(x.out, x.written + read, plen, done - read);
        x.pos += plen;
        break;
    }
    case 2: {   // back-reference
        if (!x.take(1)) return GcpStep::Corrupt;
        const uint64_t distance = (uint64_t(c & 3) << 8) + x.in[x.pos++] + 1;
        if (distance > x.written) return GcpStep::Corrupt;
        count = ((c >> 2) & 0x0F) + 2;
        done = count < room ? count : room;
        replicate(x.out, x.written, distance, done);
        break;
    }
    default: {   // fill
        count = (c & 0x1F) + 2;
        if (c & 0x20) {
            if (!x.take(1)) return GcpStep::Corrupt;
            count += uint64_t(x.in[x.pos++]) << 5;
        }
        if (!x.take(1)) return GcpStep::Corrupt;
        const uint8_t value = x.in[x.pos++];
        done = count < room ? count : room;
        std::memset(x.out + x.written, value, done);
        break;
    }
    }
    x.written += done;
    return done < count ? GcpStep::Done : GcpStep::More;   // ran past the end: the overrun unit ends it
}

GcpBlock GCPexpandBytesExact(const uint8_t* container, uint32_t length) {
    GcpExpander x{};
    if (!GCPexpanderStart(x, container, length, true)) return fail(x);
    while (x.written < x.n) {
        const GcpStep step = GCPstepBytes(x);
        if (step == GcpStep::Corrupt) return fail(x);
        if (step == GcpStep::Done) break;
    }
    return GcpBlock{x.out, uint32_t(x.n)};
}

GcpBlock GCPexpandWords(const uint8_t* container, uint32_t length) {
    GcpExpander x{};
    if (!GCPexpanderStart(x, container, length, true)) return fail(x);
    while (x.written < x.n) {
        if (!x.take(2)) return fail(x);
        const uint32_t w = loadHalf(x.in + x.pos);
        x.pos += 2;
        const uint64_t room = x.room(2);   // in bytes, always even
        uint64_t count = 0, done = 0;      // in bytes
        switch (w >> 14) {
        case 0: {   // literal run
            count = uint64_t((w & 0x3FFF) + 1) * 2;
            done = count < room ? count : room;
            if (!x.take(uint32_t(done))) return fail(x);
            std::memcpy(x.out + x.written, x.in + x.pos, done);
            x.pos += uint32_t(done);
            break;
        }
        case 1: {   // repeated pattern
            const uint32_t plen = (((w >> 9) & 0x1F) + 2) * 2;
            count = uint64_t(plen) * ((w & 0x1FF) + 1);
            done = count < room ? count : room;
            const uint32_t read = uint32_t(done < plen ? done : plen);
            if (!x.take(read)) return fail(x);
            std::memcpy(x.out + x.written, x.in + x.pos, read);
            if (done > read) replicate(x.out, x.written + read, plen, done - read);
            x.pos += plen;
            break;
        }
        case 2: {   // back-reference
            const uint64_t distance = (uint64_t(w & 0x3FF) + 1) * 2;
            if (distance > x.written) return fail(x);
            count = uint64_t(((w >> 10) & 0x0F) + 2) * 2;
            done = count < room ? count : room;
            replicate(x.out, x.written, distance, done);
            break;
        }
        default: {   // fill
            count = uint64_t((w & 0x3FFF) + 2) * 2;
            if (!x.take(2)) return fail(x);
            const uint8_t lo = x.in[x.pos], hi = x.in[x.pos + 1];
            x.pos += 2;
            done = count < room ? count : room;
            uint8_t* to = x.out + x.written;
            to[0] = lo;
            to[1] = hi;
            if (done > 2) replicate(x.out, x.written + 2, 2, done - 2);
            break;
        }
        }
        x.written += done;
        if (done < count) break;
    }
    return GcpBlock{x.out, uint32_t(x.n)};
}
