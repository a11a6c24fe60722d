// layouts.h - the show's layout tables and the fill of a scene's picture list (opcode SetWaveVolume).
#pragma once
#include <cstdint>

extern const int32_t SHOWbackgroundLayouts[15];
extern const int32_t SHOWcharacterTable[48];

// What a fill works on, handed in by the opcode: the script engine's 1024 work variables (the list
// goes to work[100..111], a scene's background to work[200]) and its random source.
struct ShowScriptVariables {
    int32_t* work;
    uint32_t (*random)(uint32_t n);
};
void SHOWfillPictureList(int32_t layout, const ShowScriptVariables& variables);
