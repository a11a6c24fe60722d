// thread.h - the script engine's view of the ScriptThread record: pool and group sizes, group flag bits.
#pragma once
#include <cstdint>
#include "engine/graphics/sprite.h"

inline constexpr int THR_POOL_SIZE = 1024;
inline constexpr int THR_GROUPS = 10;

// Bits of a group's flags word.
inline constexpr uint32_t GRP_PAUSED  = 1u << 30;
inline constexpr uint32_t GRP_VISIBLE = 1u << 29;
inline constexpr uint32_t GRP_PASS1   = 1u << 26;
