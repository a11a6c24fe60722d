// sc3.h - a tiny SC3 image builder for the script tests: label table, code bytes, expression tokens.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/script/dispatch.h"
#include "engine/script/expr.h"
#include "engine/script/image.h"
#include "engine/script/opcodes.h"
#include "engine/script/script.h"
#include "engine/script/threads.h"
#include "platform/debug.h"
#include "platform/headless/headless.h"
#include "engine/graphics/surface.h"
#include "platform/resources.h"

using Bytes = std::vector<uint8_t>;

inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Number token in its shortest form (the skipped last byte is 0).
inline Bytes N(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    if (v >= -16 && v <= 15) return {static_cast<uint8_t>(0x80 | (u & 0x1F)), 0};
    if (v >= -4096 && v <= 4095) return {static_cast<uint8_t>(0xA0 | ((u >> 8) & 0x1F)), static_cast<uint8_t>(u), 0};
    if (v >= -1048576 && v <= 1048575)
        return {static_cast<uint8_t>(0xC0 | ((u >> 16) & 0x1F)), static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), 0};
    return {0xE0, static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24), 0};
}
inline Bytes O(uint8_t code, uint8_t priority) { return {code, priority}; }
// An expression: tokens, then its 0 byte.
inline Bytes E(std::initializer_list<Bytes> tokens) {
    Bytes out = cat(tokens);
    out.push_back(0);
    return out;
}
inline Bytes EN(int32_t v) { return E({N(v)}); }
inline Bytes W(int32_t i, uint8_t priority = 10) { return cat({O(EX_WORK, priority), N(i)}); }
// work[i] <op>= rhs tokens
inline Bytes setWork(int32_t i, std::initializer_list<Bytes> rhs, uint8_t op = EX_ASSIGN) {
    Bytes out = cat({W(i), O(op, 0)});
    for (const Bytes& r : rhs) out.insert(out.end(), r.begin(), r.end());
    out.push_back(0);
    return out;
}
inline Bytes stmt(const Bytes& expression) { return cat({{OP_STATEMENT}, expression}); }
inline Bytes L(uint16_t label) { return {static_cast<uint8_t>(label), static_cast<uint8_t>(label >> 8)}; }
inline Bytes B(uint8_t b) { return {b}; }
inline Bytes op(uint8_t code, std::initializer_list<Bytes> operands = {}) {
    Bytes out;
    out.push_back(code);
    for (const Bytes& p : operands)
        for (uint8_t b : p) out.push_back(b);   // byte by byte: GCC 12 misreads a range insert here
    return out;
}
// work[i] += 1 as a statement: the usual counter in these tests.
inline Bytes bump(int32_t i) { return stmt(setWork(i, {}, EX_INC)); }
// An operand that records its evaluation: work[20] = work[20] * 10 + digit. Its value is the new
// work[20], so operands traced 1, 2, 3 in order have the values 1, 12, 123.
inline Bytes trace(int32_t digit) {
    return E({O(EX_WORK, 10), N(20), O(EX_ASSIGN, 0), O(EX_WORK, 30), N(20), O(EX_MUL, 20), N(10), O(EX_ADD, 10), N(digit)});
}

// Image with `labels` label-table entries; place(k) points label k at the current end.
struct Sc3 {
    Bytes bytes;
    explicit Sc3(int labels) : bytes(4 + 4 * static_cast<size_t>(labels), 0) {
        bytes[0] = 'S', bytes[1] = 'C', bytes[2] = '3';
    }
    Sc3& place(int k) { return placeAt(k, static_cast<uint32_t>(bytes.size())); }
    Sc3& placeAt(int k, uint32_t offset) {
        for (int b = 0; b < 4; ++b) bytes[4 + 4 * k + b] = static_cast<uint8_t>(offset >> (8 * b));
        return *this;
    }
    Sc3& operator<<(const Bytes& b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    Sc3& text(const std::string& s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        bytes.push_back(0);
        return *this;
    }
};

// Engine state back to process start, resources and the debug channel cleared.
class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        HLinstall(HeadlessConfig{});   // graphics opcodes reach real surfaces
        for (int i = 0; i < WGL_SURFACES; ++i) WGLreleaseSurface(i);
        SCRresetState();
        PLTresourceClearAdded();
        PLTdebugCapture(true);
        PLTdebugClear();
    }
    void TearDown() override {
        SCRresetState();
        PLTresourceClearAdded();
        PLTdebugCapture(false);
    }
    // Resource `id` holds the image; loaded into `slot`.
    static void load(const Sc3& image, int32_t slot, int32_t id = 900) {
        PLTresourceAdd("SCRIPT", id + slot, image.bytes.data(), static_cast<uint32_t>(image.bytes.size()));
        ASSERT_EQ(SCRloadResource(id + slot, slot), 1);
    }
    // Engine reset with the image as the boot script in slot 0; returns the boot thread.
    static ScriptThread* boot(const Sc3& image, int32_t id = 800) {
        PLTresourceAdd("SCRIPT", id, image.bytes.data(), static_cast<uint32_t>(image.bytes.size()));
        EXPECT_EQ(SCRreset(id, 0), 1);
        SCRrandomState = 1;
        PLTdebugClear();
        return SCRgroupFirst(0);
    }
    static std::vector<std::string> debugLines() {
        std::vector<std::string> out;
        for (size_t i = 0; i < PLTdebugCount(); ++i) out.emplace_back(PLTdebugEntry(i));
        return out;
    }
    static bool logged(const std::string& line) {
        for (const std::string& s : debugLines())
            if (s == line) return true;
        return false;
    }
    static int count(int32_t group) {
        int n = 0;
        for (ScriptThread* t = SCRgroupFirst(group); t; t = SCRgroupNext(t)) ++n;
        return n;
    }
};

// A thread in `group` at label `label` of `slot`, with the start members, not yet run.
inline ScriptThread* spawn(int32_t group, uint16_t label, int32_t slot = 0) {
    ScriptThread* t = SCRallocThread(group);
    if (!t) return nullptr;
    t->m[MEM_slot] = slot;
    t->m[MEM_pc] = static_cast<int32_t>(SCRlabelAddress(slot, label));
    SCRsetStartMembers(t);
    return t;
}
inline int32_t ref(const ScriptThread* t) { return static_cast<int32_t>(SCRthreadRef(t)); }
