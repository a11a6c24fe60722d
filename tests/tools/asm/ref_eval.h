// ref_eval.h - a reference model of the expression evaluator for the assembler's tests: it decodes
// tokens and reduces them pass by pass exactly as the engine's evaluator is specified to.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

struct RefState {
    int32_t work[1024] = {};
    uint32_t flags[32] = {};
    int32_t member[65] = {};
    // Pure stand-ins for what the model has no engine for; tests may replace random.
    std::function<uint32_t(uint32_t)> random = [](uint32_t n) { return n <= 1 ? 0u : (n * 2654435761u >> 7) % n; };
    std::map<std::pair<int32_t, int32_t>, int32_t> peek32, field32;  // stores through 42 and 46

    int32_t getFlag(int32_t i) const { return static_cast<int32_t>((flags[(i >> 5) & 31] >> (i & 31)) & 1); }
    void setFlag(int32_t i, int32_t v) {
        uint32_t bit = 1u << (i & 31);
        if (v) flags[(i >> 5) & 31] |= bit; else flags[(i >> 5) & 31] &= ~bit;
    }
};

// Arithmetic shared by the model and the tests' C++ evaluation.
int32_t REFdiv(int32_t a, int32_t b);
int32_t REFmod(int32_t a, int32_t b);
int32_t REFbinary(int code, int32_t a, int32_t b);
int32_t REFlabel(int32_t slot, int32_t n);  // stand-in label address: slot * 65536 + n + 1000000
int32_t REFpeek(const RefState& s, int32_t a, int32_t b);
int32_t REFfield(const RefState& s, int32_t a, int32_t b);

// Evaluates the expression at p; len gets the bytes read. ok is false for a malformed expression.
int32_t REFevaluate(const uint8_t* p, size_t size, RefState& s, size_t* len = nullptr, bool* ok = nullptr);
