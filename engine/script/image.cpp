// image.cpp - script slots and the image table: resource and file loads, label lookups, release.
#include "engine/script/image.h"
#include "engine/script/dispatch.h"
#include "engine/graphics/surface.h"

#include <cstring>

#include "engine/files/fileio.h"
#include "engine/script/report.h"
#include "platform/debug.h"
#include "platform/resources.h"

namespace {
// Entries are handed out round-robin so that a dead entry is reused as late as possible: a thread
// left in a replaced file image is refused for the next 240-odd loads, not handed new bytes at once.
int takeEntry(const uint8_t* bytes, uint8_t* owned, uint32_t size) {
    for (int k = 0; k < SCR_IMAGE_ENTRIES; ++k) {
        int e = (SCRengine.nextEntry + k) % SCR_IMAGE_ENTRIES;
        if (SCRimages[e].bytes) continue;
        SCRimages[e] = ScriptImage{bytes, owned, size};
        SCRengine.nextEntry = (e + 1) % SCR_IMAGE_ENTRIES;
        return e;
    }
    return -1;
}

// Resource memory is shared: the same bytes keep one entry, so equal places give equal addresses.
int resourceEntry(const uint8_t* bytes, uint32_t size) {
    for (int e = 0; e < SCR_IMAGE_ENTRIES; ++e)
        if (SCRimages[e].bytes == bytes && !SCRimages[e].owned && SCRimages[e].size == size) return e;
    return takeEntry(bytes, nullptr, size);
}

// A file image dies with its slot's next load: its buffer is freed and its addresses are refused.
void dropFileImage(ScriptSlot& s) {
    if (s.entry >= 0 && !s.fromResource) {
        ScriptImage& im = SCRimages[s.entry];
        // Rect tables of cell layouts point into images; none may outlive the bytes it reads.
        WGLforgetCellTables(im.owned, im.size);
        fileFree(im.owned);
        im = ScriptImage{};
        s.entry = -1;
    }
}

bool badSlot(const char* who, int32_t slot) {
    if (slot >= 0 && slot < SCR_SLOTS) return false;
    SCRreport(who, "Bad slot\n");
    return true;
}

void copyName(char* to, const char* from) {
    size_t n = std::strlen(from);
    if (n >= SCR_PATH_BYTES) n = SCR_PATH_BYTES - 1;
    std::memcpy(to, from, n);
    to[n] = 0;
}
}  // namespace

int SCRloadResource(int32_t resourceId, int32_t slot, uint32_t* label0) {
    if (badSlot("SCRloadResource", slot)) return 0;
    ScriptSlot& s = SCRslots[slot];
    dropFileImage(s);
    s.fromResource = true;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!PLTfindResource("SCRIPT", resourceId, &data, &size)) {
        PLTdebugOutput("SCRloadResource : Resource not found\n");
        return 0;
    }
    if (!data || size == 0) return 0;   // found but gives nothing: no message
    if (size >= SCR_IMAGE_SPAN) {
        PLTdebugOutput("SCRloadResource : Image too large\n");
        return 0;
    }
    int e = resourceEntry(data, size);
    if (e < 0) {
        PLTdebugOutput("SCRloadResource : Image table full\n");
        return 0;
    }
    s.entry = e;
    if (label0) *label0 = SCRlabelAddress(slot, 0);
    return 1;
}

int SCRloadFile(const char* path, int32_t slot, uint32_t* label0) {
    if (badSlot("SCRloadFile", slot)) return 0;
    dropFileImage(SCRslots[slot]);   // the old buffer goes before the new one is read
    uint32_t size = 0;
    uint8_t* buffer = fileReadAll(path, &size);
    SCRchargeUnits(size / SCR_BYTES_PER_UNIT);   // the step pays for the read (ScriptLoad)
    return SCRadoptFileImage(path, slot, buffer, size, label0);
}

int SCRadoptFileImage(const char* path, int32_t slot, uint8_t* buffer, uint32_t size, uint32_t* label0) {
    if (badSlot("SCRloadFile", slot)) {
        if (buffer) fileFree(buffer);
        return 0;
    }
    ScriptSlot& s = SCRslots[slot];
    dropFileImage(s);
    copyName(s.name, path);
    s.fromResource = false;
    s.entry = -1;   // a resource image held before is module memory: replaced, never freed
    if (!buffer) {
        PLTdebugOutput("SCRloadFile : Cannot read file\n");
        return 0;
    }
    if (size == 0 || size >= SCR_IMAGE_SPAN) {
        fileFree(buffer);
        PLTdebugOutput(size == 0 ? "SCRloadFile : Empty file\n" : "SCRloadFile : Image too large\n");
        return 0;
    }
    int e = takeEntry(buffer, buffer, size);
    if (e < 0) {
        fileFree(buffer);
        PLTdebugOutput("SCRloadFile : Image table full\n");
        return 0;
    }
    s.entry = e;
    if (label0) *label0 = SCRlabelAddress(slot, 0);
    return 1;
}

uint32_t SCRlabelAddress(int32_t slot, uint32_t label) {
    if (badSlot("SCRlabelAddress", slot)) return 0;
    int e = SCRslots[slot].entry;
    if (e < 0 || !SCRimages[e].bytes) return 0;
    const ScriptImage& im = SCRimages[e];
    // The table is not bounded by a stored count; the image's size bounds it instead.
    uint64_t at = 4 + 4 * static_cast<uint64_t>(label);
    if (at + 4 > im.size) {
        PLTdebugOutput("SCRlabelAddress : Label out of range\n");
        return 0;
    }
    const uint8_t* p = im.bytes + at;
    uint32_t offset = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
    if (offset >= im.size) {
        PLTdebugOutput("SCRlabelAddress : Label out of range\n");
        return 0;
    }
    return SCRimageAddress(e, offset);
}

int SCRimagePath(const char* who, const char* dir, uint32_t address, char* out) {
    uint32_t available = 0;
    const uint8_t* text = SCRimageSpan(address, &available);
    const void* zero = text ? std::memchr(text, 0, available) : nullptr;
    if (!zero) {
        SCRreport(who, "Bad file name\n");
        return 0;
    }
    size_t dirLength = std::strlen(dir);
    size_t nameLength = static_cast<const uint8_t*>(zero) - text;
    if (dirLength + 1 + nameLength + 1 > SCR_PATH_BYTES) {   // refused, not cut: a cut name is another file
        SCRreport(who, "File name too long\n");
        return 0;
    }
    std::memcpy(out, dir, dirLength);
    out[dirLength] = '\\';
    std::memcpy(out + dirLength + 1, text, nameLength);
    out[dirLength + 1 + nameLength] = 0;
    return 1;
}

void SCRreleaseSlots() {
    for (ScriptSlot& s : SCRslots) {
        dropFileImage(s);
        s.name[0] = 0;
    }
}

void SCRclearImages() {
    SCRreleaseSlots();
    for (ScriptSlot& s : SCRslots) s = ScriptSlot{{}, -1, false};
    for (ScriptImage& im : SCRimages) {
        if (im.owned) {
            WGLforgetCellTables(im.owned, im.size);
            fileFree(im.owned);
        }
        im = ScriptImage{};
    }
    SCRengine.nextEntry = 0;
}
