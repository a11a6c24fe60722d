// gcp_expand.h - the decoders' shared state and the byte code's exact one-command step, used by the
// reference decoders and by the fast byte decoder for every command it does not take itself.
#pragma once
#include <cstdint>

#include "engine/graphics/gcp.h"

struct GcpExpander {
    const uint8_t* in;
    uint32_t pos, end;   // read position and container length
    uint8_t* out;        // n + GCP_SPARE bytes
    uint64_t written, n;

    bool take(uint32_t bytes) const { return uint64_t(pos) + bytes <= end; }
    // Bytes that may still be written: decoding stops before a unit once more than n bytes are
    // written, so the last unit may reach one unit past n (the spare bytes take it).
    uint64_t room(uint32_t unit) const { return (n - written) / unit * unit + unit; }
};

// Reads the decoded length and allocates the block (zero-filled when `zeroed`, else left as it
// is: the caller then clears every byte it does not write). False on a length no payload of this
// container could reach, or when the memory is not there.
bool GCPexpanderStart(GcpExpander& x, const uint8_t* container, uint32_t length, bool zeroed);

enum class GcpStep : uint8_t { More, Done, Corrupt };
// One byte-code command at x.pos, exactly as gcp.h's byte-code table says: only bytes below x.written are read
// from the output, only the command's own bytes are written. Done when the command ran past n.
GcpStep GCPstepBytes(GcpExpander& x);
