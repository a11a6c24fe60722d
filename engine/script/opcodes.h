// opcodes.h - the SC3 instruction set: one enum row per opcode, one info table checked against it.
#pragma once
#include <cstdint>

// One row per opcode: its operands, in the order they follow the opcode byte, then its effect.
// Operand kinds:  E  an expression ended by its 0 byte,  L  an unsigned 16-bit label number looked
// up in the running thread's slot,  B  one unsigned byte. An instruction goes on with the next one
// unless its row says it yields; a waiting instruction re-runs whole (operands evaluated again) in
// each slice it waits. "no behaviour": scripts must not contain it; the thread that meets one stops.
enum Opcode : uint8_t {
    OP_Debug = 0x00,            // - | break into an attached debugger; nothing without one
    OP_CreateThread = 0x01,     // E group, E slot, L label | thread at label of slot, runs a slice at once; result = it
    OP_KillThread = 0x02,       // E thread | free that thread at once
    OP_End = 0x03,              // - | flags = THR_KILL only: hidden now, freed next step; yields, pc stays
    OP_GameExit = 0x04,         // - | yield; nothing else
    OP_Reset = 0x05,            // - | yield; nothing else
    OP_ScriptLoad = 0x06,       // E slot, L name | file "script/<name>" into slot; threads keep their pc
    OP_Wait = 0x07,             // E count | yield in count slices, go on in slice count + 1; 0 never yields
    OP_Halt = 0x08,             // - | yield with pc on this instruction, for good
    OP_Jump = 0x09,             // L | pc = label address of L
    OP_JumpTable = 0x0A,        // E index, L table | jump to the label numbered by 16-bit entry index at L
    OP_GetLabelAdr = 0x0B,      // L | result = label address of L
    OP_Branch = 0x0C,           // B expected, E condition, L | jump when (condition != 0) == (expected != 0)
    OP_Call = 0x0D,             // L | push (address after, slot), jump to L; at depth 8 report, go on
    OP_JumpFar = 0x0E,          // E slot, L | jump to label L of slot; slot = that slot
    OP_CallFar = 0x0F,          // E slot, L | Call into label L of slot; slot = that slot
    OP_Return = 0x10,           // - | pop pc and slot; on an empty stack report, end the main program
    OP_Loop = 0x11,             // L, E count | ends a body at L: runs it count times (once for 0)
    OP_FlagOnJump = 0x12,       // B expected, E flag, L | jump to L when flag[flag] == expected
    OP_FlagOnWait = 0x13,       // B expected, E flag | wait (pc stays, yield) while flag[flag] == expected
    OP_SetFlag = 0x14,          // E flag | flag[flag] = 1
    OP_ResetFlag = 0x15,        // E flag | flag[flag] = 0
    OP_CopyFlag = 0x16,         // E source, E destination | flag[destination] = flag[source]
    OP_KeyOnJump = 0x17,        // B expected, E mask, E selector, L | jump when (key & mask != 0) == expected
    OP_KeyWait = 0x18,          // E mask, E selector | wait while key & mask is 0 (keys are 0: for good)
    OP_KeyWaitTimer = 0x19,     // E, E, E | operands evaluated, nothing else
    OP_MemberWrite = 0x1A,      // E index, E value | member[index] of the running thread = value
    OP_ThreadControl = 0x1B,    // E group, E op | 0 kill, 1 pause, 2 resume, 3 hide, 4 show, 5/6 pass 1 on/off
    OP_GetSelfPointer = 0x1C,   // - | result = the running thread's reference
    OP_SetMousePos = 0x1D,      // E, E | operands evaluated, nothing else
    OP_SetSetMouseClip = 0x1E,  // E, E, E, E | operands evaluated, nothing else
    OP_MouseClipEnable = 0x1F,  // E | operand evaluated, nothing else
    OP_SaveOpen = 0x20,         // E | operand evaluated, nothing else
    OP_SaveFlag = 0x21,         // E, E | operands evaluated, nothing else
    OP_SaveWork = 0x22,         // E, E | operands evaluated, nothing else
    OP_SaveClose = 0x23,        // - | nothing
    OP_LoadData = 0x24,         // E | operand evaluated, nothing else
    OP_SaveTime = 0x25,         // E | operand evaluated, nothing else
    OP_CopyData = 0x26,         // E, E | operands evaluated, nothing else
    OP_SetAnime = 0x27,         // L | animePc = label address of L (THR_ANIME untouched)
    OP_Anime = 0x28,            // E cell, E delay | cell = cell; animeWait = delay; yields
    OP_LoadPic = 0x29,          // E surface, L name, E kind, L layout | "graph/<name>" into surface, then layout
    OP_CreateSurf = 0x2A,       // E surface, E w, E h, E kind, L layout | new zeroed surface, then layout
    OP_ReleaseSurf = 0x2B,      // E surface | release the surface
    OP_SurfFill = 0x2C,         // E surface, E colour 0xRRGGBB | fill the whole surface with the colour
    OP_SetSurfInfo = 0x2D,      // E surface, E kind, L layout | kind 1 grid, 2 Rect table, else unchanged
    OP_DupliSurf = 0x2E,        // no behaviour
    OP_SetColorKey = 0x2F,      // no behaviour
    OP_MoveSprite = 0x30,       // E, E | waveSkip, waveStep = random -10..10, not both in -5..5
    OP_DrawSkip = 0x31,         // E | operand evaluated, nothing else
    OP_SetFilter = 0x32,        // no behaviour
    OP_RedrawSprite = 0x33,     // - | flags |= SPR_REDRAW: the next change detection marks the sprite
    OP_FadePalette = 0x34,      // no behaviour
    OP_SetCollRect = 0x35,      // no behaviour
    OP_SetCollChara = 0x36,     // no behaviour
    OP_ChkCollPos = 0x37,       // no behaviour
    OP_ChkCollSprite = 0x38,    // no behaviour
    OP_ChkCollGroup = 0x39,     // no behaviour
    OP_SetAlphaKey = 0x3A,      // no behaviour
    OP_SetAlpha = 0x3B,         // no behaviour
    OP_UpdateWait = 0x3C,       // no behaviour
    OP_Update = 0x3D,           // no behaviour
    OP_DefTextSpeed = 0x3E,     // no behaviour
    OP_PlayWave = 0x3F,         // no behaviour
    OP_StopWave = 0x40,         // no behaviour
    OP_SetWaveVolume = 0x41,    // E layout | the show's picture list from its layout tables
    OP_LoadWave = 0x42,         // no behaviour
    OP_StrPlayWave = 0x43,      // no behaviour
    OP_StopWaveAll = 0x44,      // no behaviour
    OP_PlayMidi = 0x45,         // no behaviour
    OP_StopMidi = 0x46,         // - | one screen-transition step: kind work[4], step work[5]
    OP_SetMidiVolume = 0x47,    // no behaviour
    OP_LoadRandomCGfile = 0x48, // E surface, E kind, L layout | picture work[3] (alpha if !work[6]), layout
    OP_Unnamed49 = 0x49,        // no behaviour
    OP_COUNT = 0x4A,
};

inline constexpr uint8_t OP_STATEMENT = 0xFE;  // an expression statement follows
inline constexpr uint8_t OP_ENDBYTE = 0xFF;    // the main program ends

struct OpcodeInfo {
    uint8_t code;
    const char* name;      // the script-visible name
    const char* operands;  // kinds in order: "E", "L", "B"; empty for none
    bool behaviour;        // false: the opcode has no behaviour and no defined operands
};

inline constexpr OpcodeInfo OPinfo[OP_COUNT] = {
    {0x00, "Debug", "", true},           {0x01, "CreateThread", "EEL", true},
    {0x02, "KillThread", "E", true},     {0x03, "End", "", true},
    {0x04, "GameExit", "", true},        {0x05, "Reset", "", true},
    {0x06, "ScriptLoad", "EL", true},    {0x07, "Wait", "E", true},
    {0x08, "Halt", "", true},            {0x09, "Jump", "L", true},
    {0x0A, "JumpTable", "EL", true},     {0x0B, "GetLabelAdr", "L", true},
    {0x0C, "Branch", "BEL", true},       {0x0D, "Call", "L", true},
    {0x0E, "JumpFar", "EL", true},       {0x0F, "CallFar", "EL", true},
    {0x10, "Return", "", true},          {0x11, "Loop", "LE", true},
    {0x12, "FlagOnJump", "BEL", true},   {0x13, "FlagOnWait", "BE", true},
    {0x14, "SetFlag", "E", true},        {0x15, "ResetFlag", "E", true},
    {0x16, "CopyFlag", "EE", true},      {0x17, "KeyOnJump", "BEEL", true},
    {0x18, "KeyWait", "EE", true},       {0x19, "KeyWaitTimer", "EEE", true},
    {0x1A, "MemberWrite", "EE", true},   {0x1B, "ThreadControl", "EE", true},
    {0x1C, "GetSelfPointer", "", true},  {0x1D, "SetMousePos", "EE", true},
    {0x1E, "SetSetMouseClip", "EEEE", true}, {0x1F, "MouseClipEnable", "E", true},
    {0x20, "SaveOpen", "E", true},       {0x21, "SaveFlag", "EE", true},
    {0x22, "SaveWork", "EE", true},      {0x23, "SaveClose", "", true},
    {0x24, "LoadData", "E", true},       {0x25, "SaveTime", "E", true},
    {0x26, "CopyData", "EE", true},      {0x27, "SetAnime", "L", true},
    {0x28, "Anime", "EE", true},         {0x29, "LoadPic", "ELEL", true},
    {0x2A, "CreateSurf", "EEEEL", true}, {0x2B, "ReleaseSurf", "E", true},
    {0x2C, "SurfFill", "EE", true},      {0x2D, "SetSurfInfo", "EEL", true},
    {0x2E, "DupliSurf", "", false},      {0x2F, "SetColorKey", "", false},
    {0x30, "MoveSprite", "EE", true},    {0x31, "DrawSkip", "E", true},
    {0x32, "SetFilter", "", false},      {0x33, "RedrawSprite", "", true},
    {0x34, "FadePalette", "", false},    {0x35, "SetCollRect", "", false},
    {0x36, "SetCollChara", "", false},   {0x37, "ChkCollPos", "", false},
    {0x38, "ChkCollSprite", "", false},  {0x39, "ChkCollGroup", "", false},
    {0x3A, "SetAlphaKey", "", false},    {0x3B, "SetAlpha", "", false},
    {0x3C, "UpdateWait", "", false},     {0x3D, "Update", "", false},
    {0x3E, "DefTextSpeed", "", false},   {0x3F, "PlayWave", "", false},
    {0x40, "StopWave", "", false},       {0x41, "SetWaveVolume", "E", true},
    {0x42, "LoadWave", "", false},       {0x43, "StrPlayWave", "", false},
    {0x44, "StopWaveAll", "", false},    {0x45, "PlayMidi", "", false},
    {0x46, "StopMidi", "", true},        {0x47, "SetMidiVolume", "", false},
    {0x48, "LoadRandomCGfile", "EEL", true}, {0x49, "", "", false},
};

consteval bool OPinfoMatchesEnum() {
    for (int i = 0; i < OP_COUNT; ++i)
        if (OPinfo[i].code != i) return false;
    return true;
}
static_assert(OPinfoMatchesEnum(), "OPinfo rows must follow the Opcode enum order");
static_assert(OPinfo[OP_LoadRandomCGfile].code == 0x48 && OPinfo[OP_StopMidi].code == 0x46);

// Expression operator codes (priority-numbered tokens; see the evaluator).
enum ExprOperator : uint8_t {
    EX_MUL = 1, EX_DIV = 2, EX_ADD = 3, EX_SUB = 4, EX_MOD = 5, EX_SHL = 6, EX_SAR = 7,
    EX_AND = 8, EX_XOR = 9, EX_OR = 10, EX_NOT = 11,
    EX_EQ = 12, EX_NE = 13, EX_LE = 14, EX_GE = 15, EX_LT = 16, EX_GT = 17,
    EX_ASSIGN = 20, EX_MUL_ASSIGN = 21, EX_DIV_ASSIGN = 22, EX_ADD_ASSIGN = 23, EX_SUB_ASSIGN = 24,
    EX_MOD_ASSIGN = 25, EX_SHL_ASSIGN = 26, EX_SAR_ASSIGN = 27, EX_AND_ASSIGN = 28, EX_OR_ASSIGN = 29,
    EX_XOR_ASSIGN = 30, EX_KEEP_ASSIGN = 31, EX_INC = 32, EX_DEC = 33,
    EX_WORK = 40, EX_FLAG = 41, EX_READ32 = 42, EX_LABEL = 43, EX_FARLABEL = 44, EX_MEMBER = 45,
    EX_READ_MEMBER = 46, EX_KEYA = 47, EX_KEYB = 48, EX_POINTER = 49, EX_UNDEFINED = 50, EX_RANDOM = 51,
};
