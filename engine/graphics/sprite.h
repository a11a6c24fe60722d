// sprite.h - the ScriptThread record a script thread and its sprite share: its 65 members and the
// thread and drawing-mode bits of member 0. The script engine runs the program members (0..31), the
// compositor draws from the sprite members (32..64).
#pragma once
#include <cstdint>

inline constexpr int THR_MEMBERS = 65;

// Member indices: scripts read and write members by these numbers, so they are part of the script interface.
enum ThreadMember : int {
    MEM_flags = 0, MEM_prev = 1, MEM_next = 2, MEM_freeNext = 3, MEM_runPriority = 4, MEM_slot = 5,
    MEM_waitCount = 6, MEM_result = 7, MEM_pc = 8, MEM_loopCount = 9, MEM_loopPc = 10, MEM_callDepth = 11,
    MEM_retPc = 12,      // 12..19
    MEM_retSlot = 20,    // 20..27
    MEM_animePc = 28, MEM_animeWait = 29, MEM_animeLoopCount = 30, MEM_animeLoopPc = 31,
    MEM_x = 32, MEM_y = 33, MEM_drawPriority = 34, MEM_cell = 35, MEM_effect1 = 36, MEM_effect2 = 37,
    MEM_colorKey = 38, MEM_cell2 = 39,
    MEM_clipLeft = 40, MEM_clipTop = 41, MEM_clipRight = 42, MEM_clipBottom = 43,
    MEM_waveSkip = 44, MEM_waveStep = 45, MEM_waveAmplitude = 46, MEM_wavePhase = 47,
    MEM_shadowFlags = 48, MEM_shadowX = 49, MEM_shadowY = 50, MEM_shadowDrawPriority = 51, MEM_shadowCell = 52,
    MEM_shadowEffect1 = 53, MEM_shadowEffect2 = 54, MEM_shadowColorKey = 55, MEM_shadowCell2 = 56,
    // 57..60 are free for scripts; the engine never touches them.
    MEM_shadowWaveSkip = 61, MEM_shadowWaveStep = 62, MEM_shadowWaveAmplitude = 63, MEM_shadowWavePhase = 64,
};

// Bits of member `flags`.
inline constexpr uint32_t THR_ENDED   = 1u << 31;
inline constexpr uint32_t THR_PAUSED  = 1u << 30;
inline constexpr uint32_t THR_VISIBLE = 1u << 29;
inline constexpr uint32_t THR_ANIME   = 1u << 28;
inline constexpr uint32_t THR_KILL    = 1u << 27;
inline constexpr uint32_t SPR_REDRAW       = 1u << 22;
inline constexpr uint32_t SPR_WAVE_COLUMNS = 1u << 21;
inline constexpr uint32_t SPR_WAVE_ROWS    = 1u << 20;
inline constexpr uint32_t SPR_CROSS_FADE   = 1u << 19;
inline constexpr uint32_t SPR_FADE         = 1u << 18;
inline constexpr uint32_t SPR_COLOR_KEY    = 1u << 17;
inline constexpr uint32_t SPR_CONST_ALPHA  = 1u << 16;
inline constexpr uint32_t SPR_ALPHA        = 1u << 15;
inline constexpr uint32_t SPR_ALPHA_SCALED = 1u << 14;

// One script thread and sprite. Members are signed 32-bit; flag words are read as uint32_t.
struct ScriptThread {
    int32_t m[THR_MEMBERS];
};

inline uint32_t THRflags(const ScriptThread* t) { return static_cast<uint32_t>(t->m[MEM_flags]); }
