// ref_eval.cpp - the reference evaluator model: token decoding, passes, assignment order.
#include "tests/tools/asm/ref_eval.h"
#include <vector>

namespace {

constexpr int kNum = -1;
struct Tok { int32_t value; int prio; int code; };

bool infix(int c) { return (c >= 1 && c <= 10) || (c >= 12 && c <= 17); }

struct Model {
    std::vector<Tok> t;
    RefState& s;
    bool ok = true;

    int32_t& memberRef(int32_t i) { return s.member[static_cast<uint32_t>(i) % 65]; }

    void reduce(size_t i) {
        int c = t[i].code;
        if (infix(c)) {
            if (i == 0 || i + 1 >= t.size()) { ok = false; return; }
            t[i - 1].value = REFbinary(c, t[i - 1].value, t[i + 1].value);
            t.erase(t.begin() + static_cast<long>(i), t.begin() + static_cast<long>(i) + 2);
            return;
        }
        if (c == 11 || c == 40 || c == 41 || c == 43 || c == 45 || c == 51) {
            if (i + 1 >= t.size()) { ok = false; return; }
            int32_t a = t[i + 1].value, v = 0;
            switch (c) {
            case 11: v = ~a; break;
            case 40: v = s.work[a & 1023]; break;
            case 41: v = s.getFlag(a); break;
            case 43: v = REFlabel(0, a); break;
            case 45: v = memberRef(a); break;
            case 51: v = static_cast<int32_t>(s.random(static_cast<uint32_t>(a))); break;
            }
            t[i] = Tok{v, 0, kNum};
            t.erase(t.begin() + static_cast<long>(i) + 1);
            return;
        }
        if (c == 42 || c == 44 || c == 46) {
            if (i + 2 >= t.size()) { ok = false; return; }
            int32_t a = t[i + 1].value, b = t[i + 2].value;
            int32_t v = c == 42 ? REFpeek(s, a, b) : c == 44 ? REFlabel(a, b) : REFfield(s, a, b);
            t[i] = Tok{v, 0, kNum};
            t.erase(t.begin() + static_cast<long>(i) + 1, t.begin() + static_cast<long>(i) + 3);
        }
    }

    // Positions [first, limit) as the list stands when each is reached.
    bool pass(size_t first, size_t limit) {
        size_t before = t.size();
        int m = 0;
        for (size_t i = first; i < limit && i < t.size(); ++i) m = t[i].prio > m ? t[i].prio : m;
        if (m == 0) return false;
        for (size_t i = first; i < limit && i < t.size(); ++i)
            if (t[i].prio == m) reduce(i);
        return t.size() != before;
    }
};

}  // namespace

int32_t REFdiv(int32_t a, int32_t b) {
    if (b == 0) return 0x7FFFFFFF;
    if (a == INT32_MIN && b == -1) return INT32_MIN;
    return a / b;
}
int32_t REFmod(int32_t a, int32_t b) {
    if (b == 0) return 0x7FFFFFFF;
    if (b == -1) return 0;
    return a % b;
}
int32_t REFbinary(int code, int32_t a, int32_t b) {
    uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
    switch (code) {
    case 1: return static_cast<int32_t>(ua * ub);
    case 2: return REFdiv(a, b);
    case 3: return static_cast<int32_t>(ua + ub);
    case 4: return static_cast<int32_t>(ua - ub);
    case 5: return REFmod(a, b);
    case 6: return static_cast<int32_t>(ua << (ub & 31));
    case 7: return a >> (ub & 31);
    case 8: return a & b;
    case 9: return a ^ b;
    case 10: return a | b;
    case 12: return a == b;
    case 13: return a != b;
    case 14: return a <= b;
    case 15: return a >= b;
    case 16: return a < b;
    case 17: return a > b;
    }
    return 0;
}
int32_t REFlabel(int32_t slot, int32_t n) {
    return static_cast<int32_t>(static_cast<uint32_t>(slot) * 65536u + static_cast<uint32_t>(n) + 1000000u);
}
int32_t REFpeek(const RefState& s, int32_t a, int32_t b) {
    auto it = s.peek32.find({a, b});
    return it != s.peek32.end() ? it->second : static_cast<int32_t>(static_cast<uint32_t>(a) * 7u + static_cast<uint32_t>(b));
}
int32_t REFfield(const RefState& s, int32_t a, int32_t b) {
    auto it = s.field32.find({a, b});
    return it != s.field32.end() ? it->second : static_cast<int32_t>(static_cast<uint32_t>(a) * 11u - static_cast<uint32_t>(b));
}

int32_t REFevaluate(const uint8_t* p, size_t size, RefState& s, size_t* len, bool* okOut) {
    Model m{{}, s};
    size_t i = 0;
    bool ok = true;
    for (;;) {
        if (i >= size) { ok = false; break; }
        uint8_t b = p[i];
        if (b == 0) { ++i; break; }
        static constexpr size_t kLength[4] = {2, 3, 4, 6};
        if ((b & 0x80) ? size - i < kLength[(b >> 5) & 3] : size - i < 2) { ok = false; break; }
        if (b & 0x80) {
            int32_t v;
            switch (b & 0x60) {
            case 0x00: v = b & 0x1F; if (b & 0x10) v -= 32; i += 2; break;
            case 0x20: v = (b & 0x1F) * 256 + p[i + 1]; if (b & 0x10) v -= 8192; i += 3; break;
            case 0x40: v = (b & 0x1F) * 65536 + (p[i + 1] | p[i + 2] << 8); if (b & 0x10) v -= 2097152; i += 4; break;
            default: v = static_cast<int32_t>(p[i + 1] | p[i + 2] << 8 | p[i + 3] << 16 | static_cast<uint32_t>(p[i + 4]) << 24); i += 6; break;
            }
            m.t.push_back(Tok{v, 0, kNum});
        } else {
            int code = b, prio = p[i + 1];
            if (code >= 47 && code <= 50) m.t.push_back(Tok{0, 0, kNum});  // no key, pointer or defined value here
            else m.t.push_back(Tok{0, prio, code});
            i += 2;
        }
    }
    if (len) *len = i;
    int32_t result = 0;
    size_t p0 = m.t.size();
    for (size_t k = 0; k < m.t.size(); ++k)
        if (m.t[k].code >= 20 && m.t[k].code <= 33) { p0 = k; break; }
    if (m.t.empty()) {
        ok = false;
    } else if (p0 == m.t.size()) {
        while (m.t.size() > 1)
            if (!m.pass(0, m.t.size())) break;
        ok = ok && m.t.size() == 1 && m.t[0].code == kNum;
        result = m.t[0].value;
    } else {
        while (m.t.size() - (p0 + 1) > 1)
            if (!m.pass(p0 + 1, m.t.size())) break;
        int32_t r = p0 + 1 < m.t.size() ? m.t[p0 + 1].value : 0;
        while (m.t.size() > 1)
            if (!m.pass(1, p0)) break;
        size_t op = 0;
        for (size_t k = 0; k < m.t.size(); ++k)
            if (m.t[k].code >= 20 && m.t[k].code <= 33) { op = k; break; }
        int kind = m.t[0].code;
        int32_t i1 = m.t.size() > 1 ? m.t[1].value : 0, j1 = m.t.size() > 2 ? m.t[2].value : 0;
        int32_t v = 0;
        switch (kind) {
        case 40: v = s.work[i1 & 1023]; break;
        case 41: v = s.getFlag(i1); break;
        case 42: v = REFpeek(s, i1, j1); break;
        case 45: v = m.memberRef(i1); break;
        case 46: v = REFfield(s, i1, j1); break;
        default: ok = false; break;
        }
        int32_t n = 0;
        uint32_t uv = static_cast<uint32_t>(v), ur = static_cast<uint32_t>(r);
        switch (m.t[op].code) {
        case 20: n = r; break;
        case 21: n = static_cast<int32_t>(uv * ur); break;
        case 22: n = REFdiv(v, r); break;
        case 23: n = static_cast<int32_t>(uv + ur); break;
        case 24: n = static_cast<int32_t>(uv - ur); break;
        case 25: n = REFmod(v, r); break;
        case 26: n = static_cast<int32_t>(uv << (ur & 31)); break;
        case 27: n = v >> (ur & 31); break;
        case 28: n = v & r; break;
        case 29: n = v | r; break;
        case 30: n = v ^ r; break;
        case 31: n = v; break;
        case 32: n = static_cast<int32_t>(uv + 1); break;
        case 33: n = static_cast<int32_t>(uv - 1); break;
        }
        switch (kind) {
        case 40: s.work[i1 & 1023] = n; break;
        case 41: s.setFlag(i1, n); break;
        case 42: s.peek32[{i1, j1}] = n; break;
        case 45: m.memberRef(i1) = n; break;
        case 46: s.field32[{i1, j1}] = n; break;
        }
        if (kind == 40 || kind == 41 || kind == 42 || kind == 45 || kind == 46) s.member[7] = n;
        result = r;
        ok = ok && m.ok;
    }
    if (okOut) *okOut = ok && m.ok;
    return result;
}
